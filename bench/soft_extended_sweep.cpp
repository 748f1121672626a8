// The long random sweep of SoftExtended against the x87 unit: for each of
// the four steps, PAIRS operand pairs (default 10^8) from the same source as
// the unit test, on every core. Prints the pairs compared and mismatched per
// step, the first mismatches in full, and exits with status 1 on any
// mismatch (2 where there is no x87 unit to compare with).
//
//   soft_extended_sweep [PAIRS [THREADS [SEED]]]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/soft_extended_check.h"

#if COMBCALC_X86

namespace {

using combcalc::SoftExtended;
using namespace combcalc::soft_check;

// The pairs come in fixed chunks, each from its own seed, so the set of
// pairs does not depend on the number of threads.
constexpr std::int64_t kChunk = 1 << 20;
constexpr int kShownMismatches = 10;

struct StepTally {
  std::atomic<std::int64_t> nextChunk{0};
  std::atomic<std::int64_t> compared{0};
  std::atomic<std::int64_t> mismatched{0};
};

std::mutex printing;

void Report(Step step, SoftExtended a, SoftExtended b, const Outcome& unit, const Outcome& soft) {
  const std::lock_guard<std::mutex> lock(printing);
  std::cout << "  mismatch: " << StepName(step) << ' ';
  PrintBits(std::cout, a.SignAndExponent(), a.Significand());
  std::cout << ", ";
  PrintBits(std::cout, b.SignAndExponent(), b.Significand());
  std::cout << ": unit " << unit << ", software " << soft << '\n';
}

void Sweep(Step step, std::int64_t pairs, std::uint64_t seed, StepTally* tally) {
  const std::int64_t chunks = (pairs + kChunk - 1) / kChunk;
  for (std::int64_t chunk = tally->nextChunk++; chunk < chunks; chunk = tally->nextChunk++) {
    OperandSource source(seed ^ (static_cast<std::uint64_t>(step) << 56) ^
                         (static_cast<std::uint64_t>(chunk) * 0x9E3779B97F4A7C15ULL));
    const std::int64_t count = std::min(kChunk, pairs - chunk * kChunk);
    std::int64_t mismatched = 0;
    for (std::int64_t i = 0; i < count; ++i) {
      SoftExtended a;
      SoftExtended b;
      source.Pair(step, &a, &b);
      const Outcome unit = x87::Do(step, a, b);
      const Outcome soft = InSoftware(step, a, b);
      if (unit == soft) continue;
      ++mismatched;
      if (tally->mismatched + mismatched <= kShownMismatches) Report(step, a, b, unit, soft);
    }
    tally->compared += count;
    tally->mismatched += mismatched;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t pairs = argc > 1 ? std::stoll(argv[1]) : 100000000;
  const unsigned hardware = std::max(1U, std::thread::hardware_concurrency());
  const unsigned threads = argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : hardware;
  const std::uint64_t seed = argc > 3 ? std::stoull(argv[3]) : 20261224;
  std::cout << "SoftExtended against the x87 unit: " << pairs << " pairs per step, " << threads
            << " threads, seed " << seed << '\n';
  bool clean = true;
  const auto start = std::chrono::steady_clock::now();
  for (const Step step : kSteps) {
    StepTally tally;
    const auto stepStart = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(Sweep, step, pairs, seed, &tally);
    for (std::thread& worker : workers) worker.join();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - stepStart;
    std::cout << StepName(step) << ": " << tally.compared << " compared, " << tally.mismatched
              << " mismatched (" << seconds.count() << " s)" << std::endl;
    clean = clean && tally.mismatched == 0 && tally.compared == pairs;
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::cout << (clean ? "no mismatches" : "MISMATCHES") << " in " << seconds.count() << " s\n";
  return clean ? EXIT_SUCCESS : EXIT_FAILURE;
}

#else

#include <iostream>

int main() {
  std::cout << "soft_extended_sweep compares with the x87 unit, which this host does not have\n";
  return 2;
}

#endif
