// The one reader of compiler and target macros. Every other file tests the
// COMBCALC_* conditions defined here (each 0 or 1, tested with #if) or uses
// its two inlining attributes.
#pragma once

// The processor is x86, 32 or 64 bits: it has the x87 unit, and may have a
// vector unit with AVX2 and FMA (VectorUnitHasAvx2AndFma).
#if defined(__x86_64__) || defined(__i386__)
#define COMBCALC_X86 1
#else
#define COMBCALC_X86 0
#endif

// The engine's extended real is the x87 unit's long double, unless the
// build asks for the software type (COMBCALC_SOFT_EXTENDED); everywhere
// else it is SoftExtended.
#if COMBCALC_X86 && !defined(COMBCALC_SOFT_EXTENDED)
#define COMBCALC_X87_EXTENDED 1
#else
#define COMBCALC_X87_EXTENDED 0
#endif

// The partition tables' AVX2 loops are built (the engine's table and the
// exact counts' residues): 64-bit x86 beside the x87 unit's type.
#if COMBCALC_X87_EXTENDED && defined(__x86_64__)
#define COMBCALC_PARTITION_AVX2 1
#else
#define COMBCALC_PARTITION_AVX2 0
#endif

// The compiler has 128-bit integers and the build does not ask for the
// 64-bit-halves arithmetic of compilers without them
// (COMBCALC_SOFT_EXTENDED_NO_INT128).
#if defined(__SIZEOF_INT128__) && !defined(COMBCALC_SOFT_EXTENDED_NO_INT128)
#define COMBCALC_INT128 1
#else
#define COMBCALC_INT128 0
#endif

// The compiler has IEEE binary128 as __float128.
#if defined(__SIZEOF_FLOAT128__)
#define COMBCALC_FLOAT128 1
#else
#define COMBCALC_FLOAT128 0
#endif

// GCC itself, not the compilers that also define __GNUC__ (Clang): for
// GCC's own warnings.
#if defined(__GNUC__) && !defined(__clang__)
#define COMBCALC_GCC 1
#else
#define COMBCALC_GCC 0
#endif

// The C library has POSIX's interfaces (unistd.h, sys/stat.h, pthreads and
// signals such as SIGPIPE): Linux and the other Unix systems, emscripten's
// included.
#if defined(__unix__) || defined(__APPLE__)
#define COMBCALC_POSIX 1
#else
#define COMBCALC_POSIX 0
#endif

// The kernel is Linux, which tells which CPUs the process may run on
// (sched_getaffinity).
#if defined(__linux__)
#define COMBCALC_LINUX 1
#else
#define COMBCALC_LINUX 0
#endif

// The target is Windows (mingw-w64): its own interfaces (windows.h) for
// the user's regional settings, and a C library whose standard streams
// translate line ends unless set to binary.
#if defined(_WIN32)
#define COMBCALC_WINDOWS 1
#else
#define COMBCALC_WINDOWS 0
#endif

// Inlining forced either way, where the compiler takes such attributes.
#if defined(__GNUC__)
#define COMBCALC_NOINLINE [[gnu::noinline]]
#define COMBCALC_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define COMBCALC_NOINLINE
#define COMBCALC_ALWAYS_INLINE inline
#endif

namespace combcalc {

#if COMBCALC_X86
// Whether the processor's vector unit has AVX2 and FMA, asked once: the
// one CPU check, for every vector path.
inline bool VectorUnitHasAvx2AndFma() {
  static const bool present =
      __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
  return present;
}
#endif

}  // namespace combcalc
