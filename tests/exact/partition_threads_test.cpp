// The partition count's workers: refused thread starts, a worker's
// exception, and the CPUs the process may use.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <thread>

#include "engine/platform.h"
#include "exact/partition_counts.h"
#include "exact/usable_cpus.h"

#if COMBCALC_LINUX
#include <sched.h>
#endif

namespace combcalc::exact_detail {
namespace {

constexpr unsigned kNoFailure = std::numeric_limits<unsigned>::max();

mpz_class OneThreadCount(std::int64_t n, std::int64_t k) {
  mpz_class count;
  PartitionsAtMostByResidues(count.get_mpz_t(), n, k, 1);
  return count;
}

// Which thread counted each group, as the workers report it.
class GroupLog {
 public:
  void Record(std::size_t group) {
    const std::lock_guard lock(mutex_);
    ++timesCounted_[group];
    threads_.insert(std::this_thread::get_id());
  }
  std::map<std::size_t, int> TimesCounted() const { return timesCounted_; }
  std::size_t Threads() const { return threads_.size(); }

 private:
  std::mutex mutex_;
  std::map<std::size_t, int> timesCounted_;
  std::set<std::thread::id> threads_;
};

struct StartCase {
  std::int64_t n;
  std::int64_t k;
  unsigned failingStart;
};

class RefusedStartTest : public testing::TestWithParam<StartCase> {};

// Six workers asked for, the start of the given thread refused: the
// workers that run count every group once, and the count is the one
// thread's.
TEST_P(RefusedStartTest, FewerWorkersCountEveryGroupOnce) {
  const StartCase c = GetParam();
  GroupLog log;
  PartitionThreadFaults faults;
  faults.failingStart = c.failingStart;
  faults.beforeGroup = [&log](std::size_t group) { log.Record(group); };
  mpz_class count;
  PartitionsAtMostByResidues(count.get_mpz_t(), c.n, c.k, 6, faults);

  EXPECT_EQ(count, OneThreadCount(c.n, c.k));
  const std::map<std::size_t, int> counted = log.TimesCounted();
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(counted.rbegin()->first + 1, counted.size()) << "a group was skipped";
  for (const auto& [group, times] : counted) EXPECT_EQ(times, 1) << group;
  if (c.failingStart != kNoFailure) {
    EXPECT_LE(log.Threads(), c.failingStart + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, RefusedStartTest,
                         testing::Values(StartCase{50000, 200, 0}, StartCase{50000, 200, 1},
                                         StartCase{50000, 200, 3},
                                         StartCase{50000, 200, kNoFailure},
                                         StartCase{20000, 20000, 0}, StartCase{20000, 20000, 2},
                                         StartCase{20000, 20000, kNoFailure},
                                         StartCase{30000, 40, 1}));

TEST(RefusedStartTest, KnownCountWhateverStartsFail) {
  for (const unsigned failingStart : {0U, 1U, kNoFailure}) {
    PartitionThreadFaults faults;
    faults.failingStart = failingStart;
    mpz_class count;
    PartitionsAtMostByResidues(count.get_mpz_t(), 1000, 1000, 4, faults);
    EXPECT_EQ(count, mpz_class("24061467864032622473692149727991")) << failingStart;
  }
}

TEST(WorkerFailureTest, TheCallingThreadsBadAllocReachesTheCaller) {
  PartitionThreadFaults faults;
  const std::thread::id caller = std::this_thread::get_id();
  faults.beforeGroup = [caller](std::size_t) {
    if (std::this_thread::get_id() == caller) throw std::bad_alloc();
  };
  mpz_class count;
  EXPECT_THROW(PartitionsAtMostByResidues(count.get_mpz_t(), 50000, 200, 4, faults), std::bad_alloc);
}

// One group's failure among groups that succeed on the other workers.
TEST(WorkerFailureTest, OneGroupsBadAllocFailsTheCount) {
  PartitionThreadFaults faults;
  faults.beforeGroup = [](std::size_t group) {
    if (group == 0) throw std::bad_alloc();
  };
  mpz_class count;
  EXPECT_THROW(PartitionsAtMostByResidues(count.get_mpz_t(), 50000, 200, 4, faults), std::bad_alloc);
}

#ifdef COMBCALC_EXACT_THREADS
// The calling thread holds back until a thread of its own has met the
// failure, so that the exception surely crosses from another thread.
TEST(WorkerFailureTest, AnotherThreadsBadAllocReachesTheCaller) {
  PartitionThreadFaults faults;
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> thrown{false};
  faults.beforeGroup = [caller, &thrown](std::size_t) {
    if (std::this_thread::get_id() != caller) {
      thrown = true;
      throw std::bad_alloc();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!thrown && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  };
  mpz_class count;
  EXPECT_THROW(PartitionsAtMostByResidues(count.get_mpz_t(), 50000, 200, 4, faults), std::bad_alloc);
  EXPECT_TRUE(thrown);
}
#endif

#if COMBCALC_LINUX
// Runs body with the process's threads bound to the first `cpus` CPUs of
// its mask, and puts the mask back.
template <class Body>
void OnCpus(int cpus, Body body) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t some;
  CPU_ZERO(&some);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &some);
      ++taken;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
  body();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

TEST(UsableCpusTest, FollowsTheAffinityMask) {
  OnCpus(1, [] { EXPECT_EQ(UsableCpus(), 1U); });
  if (UsableCpus() >= 2) {
    OnCpus(2, [] { EXPECT_EQ(UsableCpus(), 2U); });
  }
}

TEST(UsableCpusTest, OneCpuLeavesTheCountOnTheCallingThread) {
  OnCpus(1, [] {
    GroupLog log;
    PartitionThreadFaults faults;
    faults.beforeGroup = [&log](std::size_t group) { log.Record(group); };
    mpz_class count;
    PartitionsAtMostByResidues(count.get_mpz_t(), 50000, 200, 0, faults);
    EXPECT_EQ(log.Threads(), 1U);
  });
}
#endif

}  // namespace
}  // namespace combcalc::exact_detail
