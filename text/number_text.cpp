#include "text/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/errors.h"
#include "text/decimal_separator.h"

namespace combcalc {

namespace {

#include "text/powers_of_ten.inc"

[[noreturn]] void RaiseNotAnInteger(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 32);
  message.append("'").append(text).append("' is not a valid integer value");
  throw EConvertError(std::move(message));
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// |v| * 10^power by the fixed three-factor scaling; dividing for negative
// powers keeps every factor an exact-or-nearest positive power of ten.
ExtendedReal ScaleByPowerOfTen(ExtendedReal magnitude, int power) {
  if (power == 0) return magnitude;
  const unsigned steps = static_cast<unsigned>(power < 0 ? -power : power);
  const unsigned q = (steps / 32) % 16;
  const unsigned r = steps / 512;
  ExtendedReal s = magnitude;
  if (power > 0) {
    s *= kPowersP[steps % 32];
    if (q != 0) s *= kPowersQ[q];
    if (r != 0) s *= kPowersR[r];
  } else {
    s /= kPowersP[steps % 32];
    if (q != 0) s /= kPowersQ[q];
    if (r != 0) s /= kPowersR[r];
  }
  return s;
}

// The 18 raw digits of |v| as an integer in [10^17, 10^18), and the decimal
// exponent E with |v| ~ 0.d * 10^E.
std::uint64_t RawDigits(ExtendedReal magnitude, int binaryExponent, int& exponent) {
  constexpr ExtendedReal kTenPow17 = 100'000'000'000'000'000LL;
  constexpr ExtendedReal kTenPow18 = 1'000'000'000'000'000'000LL;
  // floor(e * log10(2)) + 1 with log10(2) ~ 19728 / 65536; >> floors
  // negative products too.
  exponent = ((binaryExponent * 19728) >> 16) + 1;
  ExtendedReal s = RoundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent));
  while (s >= kTenPow18) {
    s = RoundToInteger(s / 10.0L);
    ++exponent;
  }
  if (s < kTenPow17) {
    // Below 2^-680 the estimate can be one too high (just above 2^-681, for
    // instance). Scaling once more from |v| with the corrected exponent gives
    // the digits the estimate would have given had it been right.
    --exponent;
    s = RoundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent));
    while (s >= kTenPow18) {
      s = RoundToInteger(s / 10.0L);
      ++exponent;
    }
  }
  return TruncateToUint64(s);
}

}  // namespace

InputInteger TextToInputInteger(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  bool hexadecimal = false;
  if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
    hexadecimal = true;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == '0' &&
             (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    hexadecimal = true;
    pos += 2;
  }
  if (pos == text.size()) RaiseNotAnInteger(text);

  // Leading zeros do not count towards the limits; the magnitude is capped
  // just above the largest accepted value so it cannot overflow.
  std::uint64_t magnitude = 0;
  if (hexadecimal) {
    for (; pos < text.size(); ++pos) {
      const int digit = HexDigitValue(text[pos]);
      if (digit < 0) RaiseNotAnInteger(text);
      magnitude = magnitude * 16 + static_cast<unsigned>(digit);
      if (magnitude > 0xFFFFFFFFULL) RaiseNotAnInteger(text);
    }
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0U - bits;
    return static_cast<InputInteger>(bits);
  }
  const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') RaiseNotAnInteger(text);
    magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    if (magnitude > limit) RaiseNotAnInteger(text);
  }
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
  return static_cast<InputInteger>(bits);
}

std::string ExactIntegerToText(ExactInteger value) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

DecimalForm ToDecimalForm(ExtendedReal value) {
  const std::uint64_t significand = ExtendedSignificand(value);
  const std::uint16_t signAndExponent = ExtendedSignAndExponent(value);
  const bool signBit = (signAndExponent & 0x8000U) != 0;
  const int storedExponent = signAndExponent & 0x7FFF;

  DecimalForm form;
  if (storedExponent == 0) return form;  // zero of either sign, denormals
  const bool integerBit = (significand >> 63) != 0;
  if (storedExponent == 0x7FFF) {
    if (integerBit && (significand << 1) == 0) {
      form.kind = DecimalForm::Kind::kInfinite;
      form.negative = signBit;
    } else {
      form.kind = DecimalForm::Kind::kNotANumber;
    }
    return form;
  }
  if (!integerBit) {
    // An unnormal: the unit rejects it as an invalid operand.
    form.kind = DecimalForm::Kind::kNotANumber;
    return form;
  }
  form.negative = signBit;

  int exponent = 0;
  const std::uint64_t raw = RawDigits(Abs(value), storedExponent - 16383, exponent);
  // Half up by the 16th digit alone; digits 17 and 18 never matter.
  std::uint64_t leading = raw / 1000;
  if ((raw / 100) % 10 >= 5) ++leading;
  if (leading == 1'000'000'000'000'000ULL) {
    leading = 1;
    ++exponent;
  }
  while (leading % 10 == 0) leading /= 10;
  form.digits = ExactIntegerToText(static_cast<ExactInteger>(leading));
  form.exponent = exponent;
  return form;
}

std::string ExtendedRealToText(ExtendedReal value, std::string_view decimalSeparator) {
  return DecimalFormToText(ToDecimalForm(value), decimalSeparator);
}

std::string DecimalFormToText(const DecimalForm& form, std::string_view decimalSeparator) {
  switch (form.kind) {
    case DecimalForm::Kind::kNotANumber:
      return "NAN";
    case DecimalForm::Kind::kInfinite:
      return form.negative ? "-INF" : "INF";
    case DecimalForm::Kind::kFinite:
      break;
  }
  if (form.digits.empty()) return "0";

  const std::string& d = form.digits;
  const int e = form.exponent;
  std::string text = form.negative ? "-" : "";
  if (e >= -3 && e <= 15) {
    if (e >= 1) {
      const auto whole = static_cast<std::size_t>(e);
      text.append(d, 0, std::min(whole, d.size()));
      if (d.size() < whole) text.append(whole - d.size(), '0');
      if (d.size() > whole) text.append(decimalSeparator).append(d, whole);
    } else {
      text.append("0").append(decimalSeparator).append(static_cast<std::size_t>(-e), '0').append(d);
    }
  } else {
    text.push_back(d.front());
    if (d.size() > 1) text.append(decimalSeparator).append(d, 1);
    text.append("E").append(ExactIntegerToText(e - 1));
  }
  return text;
}

std::string ExtendedRealToText(ExtendedReal value) {
  return ExtendedRealToText(value, DecimalSeparator());
}

std::string DecimalFormToText(const DecimalForm& form) {
  return DecimalFormToText(form, DecimalSeparator());
}

}  // namespace combcalc
