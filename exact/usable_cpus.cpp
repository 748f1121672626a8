#include "exact/usable_cpus.h"

#include <algorithm>
#include <thread>

#include "engine/platform.h"

#if COMBCALC_LINUX
#include <sched.h>
#endif

namespace combcalc::exact_detail {

unsigned UsableCpus() {
#if COMBCALC_LINUX
  // A mask too small for the machine's CPUs (over 1024) fails; the
  // machine's count stands in for it then.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  }
#endif
  return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace combcalc::exact_detail
