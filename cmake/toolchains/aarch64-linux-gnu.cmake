# Cross build for arm64 (aarch64) Linux with Debian's g++-aarch64-linux-gnu
# and the arm64 libraries of Debian's multiarch (dpkg --add-architecture
# arm64; qt6-base-dev:arm64, libgtest-dev:arm64, ...). moc and the other Qt
# tools run on the build machine, from the amd64 qt6-base-dev-tools. Tests
# run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(COMBCALC_TARGET_TRIPLET aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${COMBCALC_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${COMBCALC_TARGET_TRIPLET}-g++)

# Libraries and CMake packages of the target come from its multiarch
# directories; programs (moc, rcc, pkg-config wrappers) from the build
# machine.
set(CMAKE_LIBRARY_ARCHITECTURE ${COMBCALC_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${COMBCALC_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_PREFIX_PATH /usr/lib/${COMBCALC_TARGET_TRIPLET}/cmake)

set(QT_HOST_PATH /usr CACHE PATH "Qt tools of the build machine")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
    "CMake packages of the build machine's Qt tools")

set(ENV{PKG_CONFIG_LIBDIR}
    "/usr/lib/${COMBCALC_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig")

# qemu-aarch64-static finds the target's loader and libraries under -L.
# A thread started under qemu-user hangs on this system: with
# COMBCALC_UNDER_EMULATOR in the programs' environment (-E), the window
# tests that wait for one skip themselves (tests/window/window_fixture.h).
find_program(COMBCALC_QEMU_AARCH64 qemu-aarch64-static)
if(COMBCALC_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${COMBCALC_QEMU_AARCH64} -L /usr/${COMBCALC_TARGET_TRIPLET}
      -E COMBCALC_UNDER_EMULATOR=1)
endif()

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
