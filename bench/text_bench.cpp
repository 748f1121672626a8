/*
 * Times turning an ExtendedReal into text and reading an integer from text, with the benchmark
 * library.
 */
#include <benchmark/benchmark.h>

#include "text/number_text.h"

namespace {

void BM_ExtendedRealToText(benchmark::State& state) {
  combcalc::ExtendedReal value = 1.2345678901234549999L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(combcalc::ExtendedRealToText(value, "."));
    // Each pass gets a slightly larger value, so the digits vary.
    value *= 1.0001L;
  }
}
BENCHMARK(BM_ExtendedRealToText);

void BM_TextToInputInteger(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(combcalc::TextToInputInteger("  -$7FFFFFFF"));
}
BENCHMARK(BM_TextToInputInteger);

}  // namespace
