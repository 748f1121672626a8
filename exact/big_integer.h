// A GMP integer that frees itself, and the few conversions that GMP's
// unsigned long (32 bits on WebAssembly) does not cover.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <string>

#include "exact/gmp_memory.h"

namespace combcalc::exact_detail {

class Big {
 public:
  Big() { mpz_init(v_); }
  explicit Big(unsigned long value) { mpz_init_set_ui(v_, value); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
  Big(Big&& other) noexcept {
    mpz_init(v_);
    mpz_swap(v_, other.v_);
  }
  Big& operator=(Big&& other) noexcept {
    mpz_swap(v_, other.v_);
    return *this;
  }
  // After a failed allocation its limbs may be a block GMP already freed;
  // the failed scope frees what is left.
  ~Big() {
    if (!GmpMemoryScopeFailed()) mpz_clear(v_);
  }

  mpz_ptr get() { return v_; }
  mpz_srcptr get() const { return v_; }

 private:
  mpz_t v_;
};

inline void SetU64(mpz_ptr out, std::uint64_t value) {
  mpz_import(out, 1, -1, sizeof value, 0, 0, &value);
}

inline std::string DecimalDigits(mpz_srcptr value) {
  std::string text(mpz_sizeinbase(value, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, value);
  text.resize(text.find('\0'));
  return text;
}

}  // namespace combcalc::exact_detail
