// An MPFR number that frees itself, beside Big (exact/big_integer.h).
#pragma once

#include <mpfr.h>

#include "exact/gmp_memory.h"

namespace combcalc::exact_detail {

class Real {
 public:
  explicit Real(mpfr_prec_t bits) { mpfr_init2(v_, bits); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;
  // After a failed allocation its limbs may be a block GMP already freed;
  // the failed scope frees what is left.
  ~Real() {
    if (!GmpMemoryScopeFailed()) mpfr_clear(v_);
  }

  mpfr_ptr get() { return v_; }

 private:
  mpfr_t v_;
};

}  // namespace combcalc::exact_detail
