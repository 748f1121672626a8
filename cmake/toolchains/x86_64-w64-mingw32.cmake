# Cross build for Windows x64 with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix:
# GCC's posix thread model, which std::thread needs). The libraries come
# from COMBCALC_WINDOWS_LIBRARIES, the folder where tools/windows.sh keeps
# GMP (gmp/), MPFR (mpfr/) and qtbase (qt/) built for Windows; moc and the
# other Qt tools run on the build machine, from the amd64 qt6-base-dev-tools
# of the same Qt version. Tests run under wine. The same file, without
# COMBCALC_WINDOWS_LIBRARIES, builds qtbase itself (tools/qt-for-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(COMBCALC_TARGET_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${COMBCALC_TARGET_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${COMBCALC_TARGET_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${COMBCALC_TARGET_TRIPLET}-windres)

# Only Windows libraries: the build machine's own (GoogleTest's package
# among them) would be found otherwise.
set(CMAKE_FIND_ROOT_PATH /usr/${COMBCALC_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wine runs threads as Windows does, so the partition counts spread over
# the cores here, unlike the cross builds tested under qemu-user.
set(COMBCALC_EXACT_THREADS ON CACHE BOOL "Let the partition counts use several threads")

set(QT_HOST_PATH /usr CACHE PATH "Qt tools of the build machine")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
    "CMake packages of the build machine's Qt tools")

# No pkg-config file of the build machine describes a Windows library. The
# test projects of try_compile read this file again, in the same process
# and its environment, so they get the libraries' folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COMBCALC_WINDOWS_LIBRARIES)
set(ENV{PKG_CONFIG_LIBDIR} "")
# The folder where a program finds its DLLs under wine: Qt's, where
# tools/qt-for-windows.sh puts GCC's own runtime (libstdc++, libgcc,
# winpthread) too; without it, that runtime's folder.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE combcalc_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(combcalc_dll_folder "${combcalc_libstdcxx}" DIRECTORY)
if(COMBCALC_WINDOWS_LIBRARIES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${COMBCALC_WINDOWS_LIBRARIES}/qt ${COMBCALC_WINDOWS_LIBRARIES}/gmp
       ${COMBCALC_WINDOWS_LIBRARIES}/mpfr)
  set(CMAKE_PREFIX_PATH ${COMBCALC_WINDOWS_LIBRARIES}/qt)
  set(COMBCALC_GMP_ROOT ${COMBCALC_WINDOWS_LIBRARIES}/gmp CACHE PATH "GMP built for Windows")
  set(ENV{PKG_CONFIG_LIBDIR}
      "${COMBCALC_WINDOWS_LIBRARIES}/mpfr/lib/pkgconfig:${COMBCALC_WINDOWS_LIBRARIES}/gmp/lib/pkgconfig")
  set(combcalc_dll_folder ${COMBCALC_WINDOWS_LIBRARIES}/qt/bin)
endif()

# wine runs the tests (drive Z: is the build machine's root); WINEDEBUG=-all
# keeps wine's own notes out of the tests' output, which some tests compare.
find_program(COMBCALC_WINE wine)
if(COMBCALC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all "WINEPATH=Z:${combcalc_dll_folder}" ${COMBCALC_WINE})
endif()
