// The text conversions against second readings of their rules:
// ExtendedRealToText against the two-stage rounding replayed on the MPFR
// model and the exact decimal value from GMP, over the whole exponent range;
// TextToInputInteger against a plain reading of the input form on generated
// texts.
#include "tests/oracle/text_oracle.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "engine/arithmetic_mode.h"
#include "engine/errors.h"
#include "tests/oracle/sample.h"
#include "tests/oracle/x87_model.h"
#include "text/number_text.h"

namespace combcalc::oracle {
namespace {

// The bits are taken as given, with no normalizing, so a caller can build patterns with a clear
// integer bit as well as proper values.
ExtendedReal WithBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  ExtendedBits bits;
  bits.signAndExponent = signAndExponent;
  bits.significand = significand;
  return FromBits(bits);
}

// The neighbour of a positive normal value away from zero.
ExtendedReal NextAwayFromZero(ExtendedReal value) {
  ExtendedBits bits = BitsOf(value);
  // A significand of all ones wraps to 0, and the next value up is then the smallest significand
  // of the next binade: 3FFE:FFFFFFFFFFFFFFFF steps to 3FFF:8000000000000000, which is 1.0.
  if (++bits.significand == 0) {
    bits.significand = 1ULL << 63;
    ++bits.signAndExponent;
  }
  return FromBits(bits);
}

// The extended real nearest to (digits + offset / 1000) * 10^power.
ExtendedReal NearDecimal(std::uint64_t digits, int offsetThousandths, long power) {
  // 256 bits hold digits * 1000 + offset exactly for 15-digit input, and keep the error of the
  // power of ten far below the last bit of the 64-bit result.
  mpfr_t x;
  mpfr_t scale;
  mpfr_inits2(256, x, scale, nullptr);
  SetUint64(x, digits);
  mpfr_mul_ui(x, x, 1000, MPFR_RNDN);
  if (offsetThousandths >= 0) {
    mpfr_add_ui(x, x, static_cast<unsigned long>(offsetThousandths), MPFR_RNDN);
  } else {
    mpfr_sub_ui(x, x, static_cast<unsigned long>(-offsetThousandths), MPFR_RNDN);
  }
  // The digits were multiplied by 1000 to make the offset an integer, so the power gives those
  // three places back.
  mpfr_set_si(scale, power - 3, MPFR_RNDN);
  mpfr_exp10(scale, scale, MPFR_RNDN);
  mpfr_mul(x, x, scale, MPFR_RNDN);
  // Real holds a 64-bit significand, so this assignment is the step that rounds to the extended
  // format.
  Real nearest;
  mpfr_set(nearest.get(), x, MPFR_RNDN);
  mpfr_clears(x, scale, nullptr);
  return nearest.ToLongDouble();
}

// Each group below aims at one hard region of the conversion. All of them draw from the same
// generator, so a draw added or removed in one group changes the values of the groups after it.
std::vector<ExtendedReal> RealSample() {
  Sample s(20260101);
  std::vector<ExtendedReal> values;
  auto add = [&](ExtendedReal v) { values.push_back(s.Chance(50) ? v : -v); };
  // Every bit pattern of a normal value, uniformly over the exponents.
  for (long i = 0; i < Scaled(60000); ++i) {
    // Stored exponents 1 to 0x7FFE leave out zero, denormals, infinities and NaNs, and the forced
    // top bit makes the pattern a proper normal value.
    add(WithBits(static_cast<std::uint16_t>(s.Between(1, 0x7FFE)), s.Bits() | (1ULL << 63)));
  }
  // Within a few units of the 18th digit of a 15-digit midpoint: where the
  // two roundings and half-up can part from the nearest 15-digit value.
  for (long i = 0; i < Scaled(40000); ++i) {
    const auto digits = static_cast<std::uint64_t>(s.Between(100000000000000LL, 999999999999999LL));
    // The offset counts thousandths of the 15th digit, which are units of the 18th. 500 is the
    // midpoint, so 496 to 504 covers four units on either side.
    const int offset = 500 + static_cast<int>(s.Between(-4, 4));
    // Most values stay at everyday magnitudes. The rest reach out to 10^4900 either way, which
    // still lies inside the normal range that ends near 10^4932.
    const long power = s.Chance(70) ? s.Between(-30, 30) : s.Between(-4900, 4900);
    add(NearDecimal(digits, offset, power - 15));
  }
  // Powers of ten and their neighbours, where the estimate and the
  // division by 10 of step 5 decide the exponent.
  for (long j = -4931; j <= 4931; ++j) {
    ExtendedReal p = NearDecimal(1, 0, j);
    // Three steps down and then six values going up add the power itself, the three values below
    // it and the two above it.
    for (int step = 0; step < 3; ++step) {
      p = NextTowardZero(p);
    }
    for (int step = 0; step < 6; ++step) {
      add(p);
      p = NextAwayFromZero(p);
    }
    // Half a unit above fifteen nines must carry into the next power of ten, while 499 thousandths
    // must keep the nines. The pair therefore brackets the change of exponent.
    add(NearDecimal(999999999999999, 500, j - 15));
    add(NearDecimal(999999999999999, 499, j - 15));
  }
  // Just above powers of two below 2^-680, where the exponent estimate can
  // be one too high.
  for (int e = -16382; e <= -660; ++e) {
    // 16383 is the exponent bias, so -16382 becomes stored exponent 1, the smallest normal one.
    // The loop runs on past 2^-680 to cover both sides of that limit.
    const auto stored = static_cast<std::uint16_t>(e + 16383);
    add(WithBits(stored, 1ULL << 63));
    add(WithBits(stored, (1ULL << 63) | static_cast<std::uint64_t>(s.Between(1, 1 << 20))));
  }
  // Integers, as most counts are.
  for (long i = 0; i < Scaled(20000); ++i) {
    // The random shift spreads the integers over all bit lengths, where unshifted words would
    // nearly all be close to 2^64. Each one converts exactly, as the significand has 64 bits.
    const std::uint64_t bits = s.Bits() >> s.Between(0, 63);
    add(static_cast<ExtendedReal>(bits));
  }
  // Zeros, denormals, infinities, NaNs and the patterns the unit rejects.
  for (long i = 0; i < 2000; ++i) {
    const std::uint64_t significand = s.Bits();
    // These patterns carry their own sign bit and so bypass add. The shift makes small denormals
    // as likely as large ones.
    values.push_back(WithBits(static_cast<std::uint16_t>(s.Chance(50) ? 0 : 0x8000),
                              significand >> s.Between(0, 63)));
    // With this exponent, a significand of just the top bit is an infinity. Other significands
    // with the top bit set are NaNs, and those with it clear are patterns the unit rejects.
    values.push_back(WithBits(static_cast<std::uint16_t>(s.OneOf<int>({0x7FFF, 0xFFFF})),
                              s.Chance(20) ? 1ULL << 63 : significand));
    values.push_back(WithBits(static_cast<std::uint16_t>(s.Between(1, 0xFFFE) & 0xFFFF),
                              significand & ~(1ULL << 63)));
  }
  return values;
}

TEST(RealTextOracleTest, EveryTextIsTheTwoStageRoundingOfTheExactValue) {
  ResetFloatingPointUnit();
  const std::vector<ExtendedReal> values = RealSample();
  RealTextTally tally;
  std::vector<std::string> differences;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The separators take turns so that the layout is tested with a one-byte and a two-byte
    // string. Index 0 gets the comma, 11 the two-byte one, and 77 the comma again because the
    // first test wins.
    const char* separator = i % 7 == 0 ? "," : (i % 11 == 0 ? "\xD9\xAB" : ".");
    const std::string text = ExtendedRealToText(values[i], separator);
    const std::string difference = CheckRealText(values[i], text, separator, &tally);
    // Only the first 12 differences are kept for the report, but every value is still checked and
    // tallied.
    if (!difference.empty() && differences.size() < 12) differences.push_back(difference);
  }
  std::cout << "[ oracle ] ExtendedRealToText: " << tally.texts << " texts compared, "
            << tally.twoStageDiffers << " where the two-stage rounding differs from the nearest, "
            << tally.estimateCorrected << " with the exponent estimate corrected, "
            << tally.unnormals << " unnormal patterns\n";
  RecordProperty("texts_compared", static_cast<int>(tally.texts));
  EXPECT_GT(tally.twoStageDiffers, 0) << "the sample never reaches the midpoint window";
  EXPECT_GT(tally.estimateCorrected, 0) << "the sample never reaches the open case below 2^-680";
  for (const std::string& d : differences) ADD_FAILURE() << d;
}

// The checker itself against the rule's own examples.
TEST(RealTextOracleTest, CheckerKnowsTheRulesExamples) {
  struct Case {
    ExtendedReal value;
    const char* text;
  };
  // 1.2345678901234549999 shows the double rounding: 18 digits give 1.23456789012345500, and half
  // up then gives ...346, though the nearest 15-digit value ends in 345. The values around 1E15
  // and 0.0001 sit on the borders between fixed and scientific notation.
  const Case cases[] = {
      {1.0L, "1"},
      {-0.5L, "-0.5"},
      {1.0L / 3, "0.333333333333333"},
      {2.0L / 3, "0.666666666666667"},
      {1.0L / 60, "0.0166666666666667"},
      {123456789012345.6L, "123456789012346"},
      {999999999999999.4L, "999999999999999"},
      {999999999999999.5L, "1E15"},
      {1234567890123445.0L, "1.23456789012345E15"},
      {1.2345678901234549999L, "1.23456789012346"},
      {2432902008176640000.0L, "2.43290200817664E18"},
      {0x1p63L, "9.22337203685478E18"},
      {-1e20L, "-1E20"},
      {0.00009999999999999999L, "0.0001"},
      {0.0000999999999999999L, "9.99999999999999E-5"},
      {0.0000123L, "1.23E-5"},
      {1e4000L, "1E4000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckRealText(c.value, c.text, "."), "") << c.text;
    // A text one digit off is caught.
    std::string wrong = c.text;
    // The replacement always differs from the old character. For a text with an exponent it alters
    // the exponent, so 1E15 becomes 1E11.
    wrong.back() = wrong.back() == '1' ? '2' : '1';
    EXPECT_NE(CheckRealText(c.value, wrong, "."), "") << wrong;
  }
}

// Texts built from the pieces the rule speaks of, then sometimes damaged.
std::string GeneratedText(Sample& s) {
  static const char* const kBodies[] = {"2147483647",  "2147483648", "2147483649", "4294967295",
                                        "4294967296",  "7FFFFFFF",   "80000000",   "FFFFFFFF",
                                        "100000000",   "ffffffff",   "0",          "1F",
                                        "99999999999", "1.0",        "1e3",        "4 2"};
  // These are std::string and not char pointers because of the NUL entry, which would append
  // nothing as a C string. The index range 0 to 11 used below must match the number of entries.
  static const std::string kOddBytes[] = {
      "\t", "\n", "\r", "\xC2\xA0", "\xD9\xA3", "\xEF\xBC\x91", std::string(1, '\0'),
      ".",  ",",  "_",  "\x7F",     "\xFF"};
  std::string text;
  if (s.Chance(5)) text += kOddBytes[s.Between(0, 11)];
  // The repeated zeros are weights: half of the texts get no leading spaces.
  text.append(static_cast<std::size_t>(s.OneOf<int>({0, 0, 0, 1, 2, 3})), ' ');
  switch (s.Between(0, 9)) {
    case 0:
      text += '-';
      break;
    case 1:
      text += '+';
      break;
    case 2:
      text += s.OneOf<const char*>({"--", "+-", "-+", "- ", "+ "});
      break;
    default:
      break;
  }
  const bool hex = s.Chance(45);
  if (hex)
    text += s.OneOf<const char*>({"$", "x", "X", "0x", "0X", "00x", "0$", "x$", "$x", "0x0x"});
  // Long runs of zeros check that leading zeros do not count toward the size of the number.
  text.append(static_cast<std::size_t>(s.Chance(30) ? s.Between(1, 25) : 0), '0');
  if (s.Chance(25)) {
    // The body is chosen without regard to hex, so hexadecimal digits also turn up without a
    // prefix, where they must be rejected.
    text += kBodies[s.Between(0, 15)];
  } else {
    const char* alphabet = hex ? "0123456789abcdefABCDEFgG" : "0123456789";
    const auto size = static_cast<int>(hex ? 24 : 10);
    // The lengths go past the 8 hexadecimal or 10 decimal digits that 32 bits can need, which
    // gives overflowing texts, and down to 0, which can leave a bare prefix.
    const auto length = s.Between(0, hex ? 10 : 12);
    for (std::int64_t i = 0; i < length; ++i) text += alphabet[s.Between(0, size - 1)];
  }
  if (s.Chance(8)) text += s.Chance(50) ? std::string(" ") : kOddBytes[s.Between(0, 11)];
  if (s.Chance(8) && !text.empty()) {
    const auto at =
        static_cast<std::size_t>(s.Between(0, static_cast<std::int64_t>(text.size()) - 1));
    const auto byte = static_cast<char>(s.Between(0, 255));
    if (s.Chance(50)) {
      text[at] = byte;
    } else {
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
    }
  }
  return text;
}

struct IntegerTally {
  long texts = 0;
  long accepted = 0;
};

// Both readings must agree on accepting the text, on the value and, when both reject it, on the
// exact message. An exception other than EConvertError is not caught here and ends the test.
void CheckIntegerText(const std::string& text, IntegerTally& tally,
                      std::vector<std::string>& differences) {
  ++tally.texts;
  const std::optional<std::int32_t> expected = ReadInputInteger(text);
  std::string difference;
  try {
    const std::int32_t value = TextToInputInteger(text);
    if (!expected) {
      difference = "accepted as " + std::to_string(value) + ", the rule rejects it";
    } else if (value != *expected) {
      difference =
          "read as " + std::to_string(value) + ", the rule gives " + std::to_string(*expected);
    }
  } catch (const EConvertError& error) {
    if (expected) {
      difference = "rejected, the rule gives " + std::to_string(*expected);
    } else if (error.Message() != NotAnIntegerMessage(text)) {
      difference = "message \"" + error.Message() + "\"";
    }
  }
  // This counts what the plain reading accepts, whatever the engine did with the text.
  if (expected) ++tally.accepted;
  if (!difference.empty() && differences.size() < 12) {
    std::string shown;
    for (const char c : text) {
      // Without the unsigned cast, a byte such as 0xC2 could be sign-extended and print as more
      // than two hexadecimal digits.
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F) {
        shown += c;
      } else {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
      }
    }
    differences.push_back("\"" + shown + "\": " + difference);
  }
}

TEST(InputIntegerOracleTest, GeneratedTextsReadAsThePlainReadingSays) {
  Sample s(42424242);
  IntegerTally tally;
  std::vector<std::string> differences;
  for (long i = 0; i < Scaled(300000); ++i) CheckIntegerText(GeneratedText(s), tally, differences);

  // Every text of up to four characters over an alphabet of the pieces.
  const std::string alphabet = {' ', '+', '-', '$', 'x', 'X', '0', '1', '9', 'a', 'F', 'g', '\xC2'};
  std::vector<std::string> texts = {""};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    for (const std::string& t : texts) {
      // texts holds all lengths so far, and only those one character shorter are extended, so no
      // text is built twice. With 13 characters this makes 13 + 169 + 2197 + 28561 texts.
      if (t.size() + 1 != static_cast<std::size_t>(length)) continue;
      for (const char c : alphabet) longer.push_back(t + c);
    }
    for (const std::string& t : longer) CheckIntegerText(t, tally, differences);
    texts.insert(texts.end(), longer.begin(), longer.end());
  }
  CheckIntegerText("", tally, differences);

  // Around the 32-bit boundaries, in every spelling.
  for (std::int64_t v : {0LL, 2147483647LL, 2147483648LL, 4294967295LL, 4294967296LL}) {
    for (std::int64_t d = -3; d <= 3; ++d) {
      const std::int64_t m = v + d;
      // The sign is added as text below, so only magnitudes are wanted here.
      if (m < 0) continue;
      char hexDigits[32];
      std::snprintf(hexDigits, sizeof hexDigits, "%llX", static_cast<unsigned long long>(m));
      for (const char* sign : {"", "+", "-"}) {
        for (const char* prefix : {"", "$", "x", "X", "0x", "0X"}) {
          // Without a prefix the text is decimal, with one it is hexadecimal: 4294967295 is tried
          // as itself and as $FFFFFFFF.
          const std::string body = *prefix == '\0' ? std::to_string(m) : std::string(hexDigits);
          CheckIntegerText(std::string(sign) + prefix + body, tally, differences);
          CheckIntegerText(std::string("  ") + sign + prefix + "000" + body, tally, differences);
        }
      }
    }
  }
  std::cout << "[ oracle ] TextToInputInteger: " << tally.texts << " texts compared, "
            << tally.accepted << " of them integers\n";
  RecordProperty("texts_compared", static_cast<int>(tally.texts));
  // If nearly all texts were rejected, agreement would say little about the values read.
  EXPECT_GT(tally.accepted, tally.texts / 10) << "the generator hardly makes valid texts";
  for (const std::string& d : differences) ADD_FAILURE() << d;
}

TEST(InputIntegerOracleTest, PlainReadingKnowsTheRulesExamples) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // A decimal is limited by its signed value, but a hexadecimal number is a 32-bit pattern that is
  // negated afterwards: -$FFFFFFFF negates -1 to 1, and -$80000000 wraps back to INT32_MIN. An
  // empty value means rejection.
  const Case cases[] = {
      {"  42", 42},
      {"0000000000002147483647", 2147483647},
      {"2147483648", {}},
      {"-2147483648", INT32_MIN},
      {"-$1F", -31},
      {"+$10", 16},
      {"-x1", -1},
      {"$80000000", INT32_MIN},
      {"-$80000000", INT32_MIN},
      {"$0FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"$100000000", {}},
      {"0x", {}},
      {"00x1", {}},
      {"0$1", {}},
      {"$-1", {}},
      {"- 1", {}},
      {"42 ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadInputInteger(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace combcalc::oracle
