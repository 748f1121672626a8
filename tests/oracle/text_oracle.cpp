/*
 * Predicts how a decimal or hexadecimal integer input is read and how an 80-bit real is printed
 * with up to 15 digits, and checks a given text against the second prediction. CheckRealText sorts
 * out zeros, infinities, NaNs and unnormals by their bits, then derives the digits twice: in
 * rounded extended arithmetic by TwoStageDigits and in exact integers by RoundExactly. LayOut
 * turns the chosen digits into text for the comparison. Both derivations draw on one growing cache
 * of powers of ten that has no lock, so calls belong on one thread.
 */
#include "tests/oracle/text_oracle.h"

#include <gmpxx.h>

#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <vector>

#include "tests/oracle/x87_model.h"

namespace combcalc::oracle {

namespace {

// The exponent must not be negative, as it becomes an index. Callers keep the returned reference
// while later calls may grow the cache; a deque's push_back leaves such references valid, where a
// vector's could move the elements.
const mpz_class& PowerOfTen(long exponent) {
  // Exponents reach about 4950; the cache holds each power once.
  static std::deque<mpz_class> powers;
  while (static_cast<long>(powers.size()) <= exponent) {
    mpz_class next = powers.empty() ? mpz_class(1) : mpz_class(powers.back() * 10);
    powers.push_back(std::move(next));
  }
  return powers[static_cast<std::size_t>(exponent)];
}

// A scaling exponent is split as i + 32 j + 512 k, so at most three table factors reach it. Each
// entry is rounded once from the exact integer, not built up from rounded products.
struct ScalingTables {
  std::vector<Real> p;  // 10^i, i = 0..31
  std::vector<Real> q;  // 10^(32 j), j = 0..15 (0 unused)
  std::vector<Real> r;  // 10^(512 k), k = 0..9 (0 unused)
};

const ScalingTables& Tables() {
  static const ScalingTables tables = [] {
    ScalingTables t;
    for (long i = 0; i < 32; ++i) t.p.push_back(Real::NearestTo(PowerOfTen(i).get_mpz_t()));
    for (long j = 0; j < 16; ++j) t.q.push_back(Real::NearestTo(PowerOfTen(32 * j).get_mpz_t()));
    for (long k = 0; k < 10; ++k) t.r.push_back(Real::NearestTo(PowerOfTen(512 * k).get_mpz_t()));
    return t;
  }();
  return tables;
}

// C++ division truncates toward zero, which is one too high for a negative inexact quotient:
// -19728 / 65536 gives 0, and the floor is -1.
long FloorDiv(long a, long b) {
  const long quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// |v| = significand * 2^binaryScale, exactly.
struct ExactMagnitude {
  mpz_class significand;
  long binaryScale = 0;
};

ExactMagnitude MagnitudeOf(const ExtendedBits& bits) {
  ExactMagnitude m;
  mpz_import(m.significand.get_mpz_t(), 1, 1, sizeof bits.significand, 0, 0, &bits.significand);
  const int stored = bits.StoredExponent();
  // Stored exponent 0 has the same scale as stored exponent 1: 1 - 16383 - 63 = -16445. For 1.0
  // the significand is 2^63 and the scale -63.
  m.binaryScale = stored == 0 ? -16445 : stored - 16383L - 63L;
  return m;
}

// Sign of |v| - 10^j.
int CompareWithPowerOfTen(const ExactMagnitude& m, long j) {
  // Negative powers of two or ten are moved to the other side as factors, so both sides stay
  // integers and the comparison is exact.
  mpz_class left = m.significand;
  mpz_class right = 1;
  if (m.binaryScale >= 0) {
    left <<= static_cast<mp_bitcnt_t>(m.binaryScale);
  } else {
    right <<= static_cast<mp_bitcnt_t>(-m.binaryScale);
  }
  if (j >= 0) {
    right *= PowerOfTen(j);
  } else {
    left *= PowerOfTen(-j);
  }
  return cmp(left, right);
}

DecimalDigits FromInteger(mpz_class value, long exponent, bool negative) {
  // value has 15 digits, or is 10^15 after rounding up.
  if (value == PowerOfTen(15)) {
    // Rounding 999999999999999.5 up gives sixteen digits; 10^14 with the exponent raised by one is
    // the same value in fifteen.
    value = PowerOfTen(14);
    ++exponent;
  }
  std::string digits = value.get_str();
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // The digits stand behind an implied leading point: "15" with exponent 2 is 0.15 * 10^2 = 15.
  return {digits, static_cast<int>(exponent), negative};
}

}  // namespace

// Only leading spaces are skipped; a trailing space fails the digit check. The sign comes before
// the hexadecimal prefix, and a sign or prefix with no digit after it yields nullopt.
std::optional<std::int32_t> ReadInputInteger(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(first);
  bool negative = false;
  if (rest.front() == '-' || rest.front() == '+') {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  bool hexadecimal = false;
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (rest.starts_with(prefix)) {
      hexadecimal = true;
      rest.remove_prefix(prefix.size());
      break;
    }
  }
  if (rest.empty()) return std::nullopt;
  const std::string_view allowed = hexadecimal ? "0123456789abcdefABCDEF" : "0123456789";
  if (rest.find_first_not_of(allowed) != std::string_view::npos) return std::nullopt;
  // Leading zeros go before the length checks below, so they never make a small number look too
  // long; an all-zero string keeps one digit.
  const std::size_t significant = rest.find_first_not_of('0');
  rest = significant == std::string_view::npos ? std::string_view("0") : rest.substr(significant);

  if (hexadecimal) {
    if (rest.size() > 8) return std::nullopt;
    std::uint32_t bits = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), bits, 16);
    // Hexadecimal input is a 32-bit pattern, negated modulo 2^32: FFFFFFFF reads as -1, and
    // -FFFFFFFF as 1.
    if (negative) bits = ~bits + 1U;
    return static_cast<std::int32_t>(bits);
  }
  // Compare digit strings of equal length: no arithmetic can overflow.
  const std::string_view limit = negative ? "2147483648" : "2147483647";
  if (rest.size() > limit.size() || (rest.size() == limit.size() && rest > limit)) {
    return std::nullopt;
  }
  // 64 bits hold 2147483648, the magnitude of the lowest value, before it is negated.
  std::int64_t magnitude = 0;
  std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string NotAnIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The cast keeps bytes from 0x80 up above the limit where char is signed. A final full stop is
  // 0x2E itself and gets no second one.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E) text += '.';
  return text;
}

std::optional<DecimalDigits> TwoStageDigits(ExtendedReal value) {
  const ExtendedBits bits = BitsOf(value);
  const long e = bits.StoredExponent() - 16383L;
  // 19728 / 65536 is slightly below log10(2), so this is an estimate from the binary exponent
  // alone. For 10, e = 3 gives exponent 1, and the check against 1e18 below corrects it to 2.
  long exponent = FloorDiv(e * 19728, 65536) + 1;
  const long power = 18 - exponent;
  const ScalingTables& t = Tables();

  ExtendedBits magnitudeBits = bits;
  magnitudeBits.signAndExponent &= 0x7FFF;
  Real s = Real::FromLongDouble(FromBits(magnitudeBits));
  const long steps = power < 0 ? -power : power;
  // For the smallest normal exponent, e = -16382, power is 4949 = 21 + 32 * 10 + 512 * 9, which
  // uses the last entry of r. Each product or quotient rounds, so the order of the factors is part
  // of the result.
  const auto p = static_cast<std::size_t>(steps % 32);
  const auto q = static_cast<std::size_t>((steps / 32) % 16);
  const auto r = static_cast<std::size_t>(steps / 512);
  if (power > 0) {
    s = Mul(s, t.p[p]);
    if (q != 0) s = Mul(s, t.q[q]);
    if (r != 0) s = Mul(s, t.r[r]);
  } else if (power < 0) {
    s = Div(s, t.p[p]);
    if (q != 0) s = Div(s, t.q[q]);
    if (r != 0) s = Div(s, t.r[r]);
  }
  s = RoundToInteger(s);
  // 1e18 and 1e17 are exact doubles; an unsigned long may have 32 bits.
  if (mpfr_cmp_d(s.get(), 1e18) >= 0) {
    s = RoundToInteger(Div(s, Real(10)));
    ++exponent;
  }
  // Fewer than 18 digits means that the estimated exponent was too high; the caller then falls
  // back on the exact digits.
  if (mpfr_cmp_d(s.get(), 1e17) < 0) return std::nullopt;
  const std::uint64_t raw = GetUint64(s.get());

  std::uint64_t leading = raw / 1000;  // the first 15 digits
  // This second rounding looks only at the 16th digit of an already rounded integer:
  // 123456789012345678 has 6 there and becomes 123456789012346.
  const std::uint64_t sixteenth = (raw / 100) % 10;
  if (sixteenth >= 5) ++leading;
  mpz_class leadingDigits;
  mpz_import(leadingDigits.get_mpz_t(), 1, 1, sizeof leading, 0, 0, &leading);
  return FromInteger(leadingDigits, exponent, bits.Negative());
}

// The value must be finite and non-zero: with a zero significand the loop that lowers the exponent
// would not end.
ExactRounding RoundExactly(ExtendedReal value) {
  const ExtendedBits bits = BitsOf(value);
  const ExactMagnitude m = MagnitudeOf(bits);
  // The true decimal exponent: 10^(E-1) <= |v| < 10^E.
  const long e = bits.StoredExponent() - 16383L;
  long exponent = static_cast<long>(std::floor(static_cast<double>(e) * 0.30102999566398120)) + 1;
  while (CompareWithPowerOfTen(m, exponent - 1) < 0) --exponent;
  while (CompareWithPowerOfTen(m, exponent) >= 0) ++exponent;

  // |v| * 10^(15 - E) = numerator / denominator, between 10^14 and 10^15.
  mpz_class numerator = m.significand;
  mpz_class denominator = 1;
  if (m.binaryScale >= 0) {
    numerator <<= static_cast<mp_bitcnt_t>(m.binaryScale);
  } else {
    denominator <<= static_cast<mp_bitcnt_t>(-m.binaryScale);
  }
  // For 10 the exponent is 2, so the factor 10^13 brings the quotient to 10^14, the lowest value
  // with fifteen digits.
  if (exponent <= 15) {
    numerator *= PowerOfTen(15 - exponent);
  } else {
    denominator *= PowerOfTen(exponent - 15);
  }
  mpz_class whole;
  mpz_class remainder;
  mpz_fdiv_qr(whole.get_mpz_t(), remainder.get_mpz_t(), numerator.get_mpz_t(),
              denominator.get_mpz_t());
  const mpz_class twice = remainder * 2;
  const bool up = twice >= denominator;  // an exact half goes up, as half-up does
  mpz_class distance = twice - denominator;
  distance = abs(distance);

  ExactRounding rounding;
  rounding.nearest = FromInteger(up ? mpz_class(whole + 1) : whole, exponent, bits.Negative());
  // |fraction - 1/2| <= 1/1000: one unit of the 18th digit either way.
  if (distance * 1000 <= denominator * 2) {
    // The alternative is the neighbour on the other side of the midpoint. A fraction of 0.4995
    // rounds down but lies within the window, so the next integer up is kept as well.
    rounding.alternative =
        FromInteger(up ? whole : mpz_class(whole + 1), exponent, bits.Negative());
  }
  return rounding;
}

// Exponents -3 to 15 use plain notation: "5" with exponent -3 gives 0.0005, with -4 it gives 5E-5.
// Zero returns before the sign is added, so it has none.
std::string LayOut(const DecimalDigits& form, std::string_view separator) {
  if (form.digits.empty()) return "0";
  const std::string& d = form.digits;
  const int e = form.exponent;
  std::string text = form.negative ? "-" : "";
  if (-3 <= e && e <= 15) {
    if (e >= 1) {
      const auto wholeDigits = static_cast<std::size_t>(e);
      if (d.size() <= wholeDigits) {
        text += d + std::string(wholeDigits - d.size(), '0');
      } else {
        text += d.substr(0, wholeDigits);
        text += separator;
        text += d.substr(wholeDigits);
      }
    } else {
      text += "0";
      text += separator;
      text += std::string(static_cast<std::size_t>(-e), '0') + d;
    }
  } else {
    text += d.substr(0, 1);
    if (d.size() > 1) {
      text += separator;
      text += d.substr(1);
    }
    text += "E" + std::to_string(e - 1);
  }
  return text;
}

// Returns an empty string when the text is accepted, otherwise a description of the mismatch. A
// null tally is allowed.
std::string CheckRealText(ExtendedReal value, std::string_view text, std::string_view separator,
                          RealTextTally* tally) {
  RealTextTally ignored;
  RealTextTally& count = tally != nullptr ? *tally : ignored;
  ++count.texts;
  const ExtendedBits bits = BitsOf(value);
  const std::string shown = "value " + DescribeBits(bits) + ": text \"" + std::string(text) + "\"";
  const int stored = bits.StoredExponent();
  const bool integerBit = (bits.significand >> 63) != 0;
  std::string expected;
  // Denormals share this stored exponent with zero and are expected as "0" too, without a sign.
  if (stored == 0) {
    expected = "0";
  } else if (stored == 0x7FFF) {
    const bool infinite = integerBit && (bits.significand << 1) == 0;
    expected = infinite ? (bits.Negative() ? "-INF" : "INF") : "NAN";
  } else if (!integerBit) {
    // For a normal exponent without the integer bit only the length of the text is checked, not
    // its digits.
    ++count.unnormals;
    if (text.empty() || text.size() > 23) return shown + " has a length outside 1..23";
    return "";
  } else {
    const ExactRounding exact = RoundExactly(value);
    if (const auto twoStage = TwoStageDigits(value)) {
      if (*twoStage != exact.nearest) {
        // Rounding twice may land on the other side of a midpoint. That is accepted only if the
        // exact rounding offers the same digits as its alternative, and the text must then follow
        // the two-stage digits.
        ++count.twoStageDiffers;
        if (!exact.alternative || *twoStage != *exact.alternative) {
          return shown + ": the two-stage digits " + twoStage->digits + "E" +
                 std::to_string(twoStage->exponent) + " stray beyond the midpoint window of " +
                 exact.nearest.digits + "E" + std::to_string(exact.nearest.exponent);
        }
      }
      expected = LayOut(*twoStage, separator);
    } else {
      // With no two-stage digits to decide a near-midpoint case, either exact neighbour is
      // accepted.
      ++count.estimateCorrected;
      expected = LayOut(exact.nearest, separator);
      if (exact.alternative && text == LayOut(*exact.alternative, separator)) return "";
    }
  }
  if (text != expected) return shown + ", expected \"" + expected + "\"";
  return "";
}

}  // namespace combcalc::oracle
