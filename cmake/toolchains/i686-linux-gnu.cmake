# Build for 32-bit x86 (i386) Linux with Debian's g++-i686-linux-gnu and the
# i386 libraries of Debian's multiarch (dpkg --add-architecture i386;
# qt6-base-dev:i386, libgtest-dev:i386, ...). moc and the other Qt tools run
# from the amd64 qt6-base-dev-tools. An x86-64 kernel runs the programs
# itself, so the tests need no emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(COMBCALC_TARGET_TRIPLET i686-linux-gnu)

set(CMAKE_C_COMPILER ${COMBCALC_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${COMBCALC_TARGET_TRIPLET}-g++)

# Libraries and CMake packages of the target come from its multiarch
# directories; programs (moc, rcc, pkg-config wrappers) from the build
# machine.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/${COMBCALC_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_PREFIX_PATH /usr/lib/i386-linux-gnu/cmake)

set(QT_HOST_PATH /usr CACHE PATH "Qt tools of the build machine")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
    "CMake packages of the build machine's Qt tools")

set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
