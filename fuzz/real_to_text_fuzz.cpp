// ExtendedRealToText on every 80-bit pattern: the input's first ten bytes
// are the value (shorter inputs are padded with zeros). The text must be the
// two-stage rounding of the exact value, laid out with the separator, and
// the separator must be the only thing that differs between separators.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/arithmetic_mode.h"
#include "fuzz/fuzz_check.h"
#include "tests/oracle/text_oracle.h"
#include "tests/oracle/x87_model.h"
#include "text/number_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  combcalc::ResetFloatingPointUnit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace combcalc;
  std::array<std::uint8_t, 10> bytes{};
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  oracle::ExtendedBits bits;
  std::memcpy(&bits.significand, bytes.data(), 8);
  std::memcpy(&bits.signAndExponent, bytes.data() + 8, 2);
  const ExtendedReal value = oracle::FromBits(bits);

  const std::string text = ExtendedRealToText(value, ".");
  const std::string problem = oracle::CheckRealText(value, text, ".");
  if (!problem.empty()) fuzzing::Fail(problem);
  std::string withComma = ExtendedRealToText(value, ",");
  std::replace(withComma.begin(), withComma.end(), ',', '.');
  if (withComma != text) fuzzing::Fail("with \",\": " + fuzzing::Shown(withComma) + " vs " + text);
  return 0;
}
