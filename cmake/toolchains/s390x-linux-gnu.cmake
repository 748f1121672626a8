# Cross build for s390x (IBM Z, big-endian) Linux with Debian's
# g++-s390x-linux-gnu and its own C and C++ libraries: the Qt-free targets
# only (COMBCALC_QT off), since multiarch cannot install s390x packages beside
# this Debian 12's libc6. GMP and MPFR come from the sysroot that
# "tools/install-deps.sh s390x" unpacks; GoogleTest is built from its
# sources. Tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(COMBCALC_TARGET_TRIPLET s390x-linux-gnu)

set(CMAKE_C_COMPILER ${COMBCALC_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${COMBCALC_TARGET_TRIPLET}-g++)

set(COMBCALC_QT OFF CACHE BOOL "No Qt for this target")
set(COMBCALC_SYSROOT /opt/combcalc-sysroot/s390x CACHE PATH
    "The target's GMP and MPFR, unpacked by tools/install-deps.sh s390x")

set(CMAKE_LIBRARY_ARCHITECTURE ${COMBCALC_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${COMBCALC_TARGET_TRIPLET} ${COMBCALC_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and puts the sysroot before
# their paths.
set(ENV{PKG_CONFIG_LIBDIR} "${COMBCALC_SYSROOT}/usr/lib/${COMBCALC_TARGET_TRIPLET}/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${COMBCALC_SYSROOT}")
# gmp.h sits in the multiarch folder, which only a native compiler searches.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${COMBCALC_SYSROOT}/usr/include/${COMBCALC_TARGET_TRIPLET}")

# qemu-s390x-static finds the target's loader and C library under -L; the
# build tree's run paths name the sysroot's libraries.
find_program(COMBCALC_QEMU qemu-s390x-static)
if(COMBCALC_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${COMBCALC_QEMU} -L /usr/${COMBCALC_TARGET_TRIPLET})
endif()

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE s390x)
