# Cross build for 64-bit RISC-V Linux with Debian's g++-riscv64-linux-gnu
# and its own C and C++ libraries: the Qt-free targets only (COMBCALC_QT
# off). Debian 12 has no riscv64 archive, so there is no MPFR for the
# target (no oracle tests) and GMP comes from Debian's GMP source, built for
# the target by tools/gmp-from-source.sh and named by COMBCALC_GMP_ROOT.
# GoogleTest is built from its sources. Tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(COMBCALC_TARGET_TRIPLET riscv64-linux-gnu)

set(CMAKE_C_COMPILER ${COMBCALC_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${COMBCALC_TARGET_TRIPLET}-g++)

set(COMBCALC_QT OFF CACHE BOOL "No Qt for this target")
set(COMBCALC_ORACLE OFF CACHE BOOL "No MPFR for this target")

set(CMAKE_LIBRARY_ARCHITECTURE ${COMBCALC_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${COMBCALC_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(COMBCALC_QEMU qemu-riscv64-static)
if(COMBCALC_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${COMBCALC_QEMU} -L /usr/${COMBCALC_TARGET_TRIPLET})
endif()

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE riscv64)
