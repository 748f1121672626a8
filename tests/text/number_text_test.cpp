/*
 * Checks the conversions between text and numbers: input text to a 32-bit integer, a 64-bit
 * integer to text, and an extended real to text of at most fifteen digits. Tables of cases cover
 * the accepted and refused inputs, the rounding and the choice between fixed and scientific form.
 * The real's text is also tested one stage earlier, at the DecimalForm that ToDecimalForm gives,
 * once for each power of two in the normal range.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/errors.h"
#include "engine/factorial_runs.h"

namespace combcalc {
namespace {

// ---- Text to input integer ------------------------------------------------

struct IntegerTextCase {
  const char* text;
  InputInteger value;
};

// gtest finds this overload by the type of its argument; without it a listing would show the bytes
// of the struct.
void PrintTo(const IntegerTextCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

class AcceptedIntegerTextTest : public testing::TestWithParam<IntegerTextCase> {};

TEST_P(AcceptedIntegerTextTest, Reads) {
  EXPECT_EQ(TextToInputInteger(GetParam().text), GetParam().value) << GetParam().text;
}

// Decimal text must lie between -2147483648 and 2147483647, while hexadecimal text may fill all 32
// bits and is read as their signed value: $FFFFFFFF is -1, and a minus before it gives 1. Negating
// $80000000 gives the same value again. Leading zeros do not count towards the size in either
// form.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedIntegerTextTest,
    testing::Values(
        IntegerTextCase{"0", 0}, IntegerTextCase{"-0", 0}, IntegerTextCase{"+0", 0},
        IntegerTextCase{"  42", 42}, IntegerTextCase{"+7", 7}, IntegerTextCase{"007", 7},
        IntegerTextCase{"0000000000002147483647", 2147483647},
        IntegerTextCase{"-2147483648", std::numeric_limits<InputInteger>::min()},
        IntegerTextCase{"-00000000002147483648", std::numeric_limits<InputInteger>::min()},
        IntegerTextCase{"$1F", 31}, IntegerTextCase{"x1f", 31}, IntegerTextCase{"X1F", 31},
        IntegerTextCase{"0x1F", 31}, IntegerTextCase{"0X1f", 31}, IntegerTextCase{"-$1F", -31},
        IntegerTextCase{"+$10", 16}, IntegerTextCase{"-x1", -1}, IntegerTextCase{"  -0x10", -16},
        IntegerTextCase{"$7FFFFFFF", 2147483647},
        IntegerTextCase{"$80000000", std::numeric_limits<InputInteger>::min()},
        IntegerTextCase{"-$80000000", std::numeric_limits<InputInteger>::min()},
        IntegerTextCase{"$FFFFFFFF", -1}, IntegerTextCase{"$0FFFFFFFF", -1},
        IntegerTextCase{"$000000000000001", 1}, IntegerTextCase{"-$FFFFFFFF", 1}));

// The parameter is a std::string because one case holds a zero byte, at which a plain C string
// would end.
class RejectedIntegerTextTest : public testing::TestWithParam<std::string> {};

TEST_P(RejectedIntegerTextTest, RaisesConvertErrorNamingTheWholeText) {
  const std::string& text = GetParam();
  try {
    const InputInteger value = TextToInputInteger(text);
    ADD_FAILURE() << "accepted '" << text << "' as " << value;
  } catch (const EConvertError& error) {
    // The message quotes the text unchanged, blanks and zero byte included, not just the part
    // where reading stopped.
    EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
  }
}

// Blanks are taken in front only, and neither a tab, a line feed nor a no-break space counts as
// one. $100000000 needs 33 bits. Some literals are split because an escape would otherwise take in
// the digits that follow it, and the length 3 keeps the zero byte inside the string.
INSTANTIATE_TEST_SUITE_P(Cases, RejectedIntegerTextTest,
                         testing::Values("", " ", "+", "-", "$", "x", "0x", "2147483648",
                                         "-2147483649", "99999999999999999999", "$100000000", "42 ",
                                         "\t42", "\n42",
                                         "\xC2\xA0"
                                         "42",
                                         "4 2", "1.0", "1e3", "abc", "--5", "+-1", "- 1", "$-1",
                                         "00x1", "0$1", "$$1", "0xx1", "$G", "١٢",
                                         std::string("4\0"
                                                     "2",
                                                     3),
                                         "1,000", "  ", "x 1", "$ 1"));

// ---- Exact integer to text ------------------------------------------------

TEST(ExactIntegerToTextTest, PlainDecimal) {
  EXPECT_EQ(ExactIntegerToText(0), "0");
  EXPECT_EQ(ExactIntegerToText(-8), "-8");
  EXPECT_EQ(ExactIntegerToText(4611686018427387904), "4611686018427387904");
  EXPECT_EQ(ExactIntegerToText(std::numeric_limits<ExactInteger>::max()), "9223372036854775807");
  // The magnitude of this value does not fit the signed type, so a conversion that simply negated
  // it would overflow.
  EXPECT_EQ(ExactIntegerToText(std::numeric_limits<ExactInteger>::min()), "-9223372036854775808");
}

// ---- Extended real to text ------------------------------------------------

struct RealTextCase {
  const char* name;
  ExtendedReal value;
  const char* text;
};

void PrintTo(const RealTextCase& c, std::ostream* out) {
  *out << c.name;
}

class RealTextTest : public testing::TestWithParam<RealTextCase> {};

// Fixed form runs from 0.0001 up to fifteen digits before the point, scientific form covers the
// rest. The choice falls after rounding: sixteen nines from the fifth decimal on round up to
// 0.0001 and are fixed, while fifteen nines stay 9.99999999999999E-5.
TEST_P(RealTextTest, WritesFifteenDigitGeneralFormat) {
  EXPECT_EQ(ExtendedRealToText(GetParam().value, "."), GetParam().text);
}

// The infinities keep their sign in the text; NaN and zero lose theirs.
const ExtendedReal kInfinity = std::numeric_limits<ExtendedReal>::infinity();

// A tie goes up, not to even: 1234567890123445 ends in 345 after rounding, not 344.
// TwoStageRounding shows that the digits are rounded twice: the tail 49999 first becomes 5, which
// then rounds 345 up to 346, where one rounding would have kept 345. Denormals show as 0, even the
// largest, just below the smallest normal value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealTextTest,
    testing::Values(
        RealTextCase{"Zero", 0.0L, "0"}, RealTextCase{"NegativeZero", -0.0L, "0"},
        RealTextCase{"Denormal", std::numeric_limits<ExtendedReal>::denorm_min(), "0"},
        RealTextCase{"LargestDenormal", std::numeric_limits<ExtendedReal>::min() * (1 - 0x1p-63L),
                     "0"},
        RealTextCase{"One", 1.0L, "1"}, RealTextCase{"MinusOne", -1.0L, "-1"},
        RealTextCase{"Half", 0.5L, "0.5"}, RealTextCase{"MinusHalf", -0.5L, "-0.5"},
        RealTextCase{"TwelveAndAHalf", 12.5L, "12.5"}, RealTextCase{"OneTwenty", 120.0L, "120"},
        RealTextCase{"OneThird", 1.0L / 3, "0.333333333333333"},
        RealTextCase{"TwoThirds", 2.0L / 3, "0.666666666666667"},
        RealTextCase{"OneSixtieth", 1.0L / 60, "0.0166666666666667"},
        RealTextCase{"TenFactorial", 3628800.0L, "3628800"},
        RealTextCase{"TenTo14", 1e14L, "100000000000000"},
        RealTextCase{"RoundsLastFixedDigit", 123456789012345.6L, "123456789012346"},
        RealTextCase{"Largest15Digits", 999999999999999.0L, "999999999999999"},
        RealTextCase{"JustBelowCarry", 999999999999999.4L, "999999999999999"},
        RealTextCase{"CarryIntoScientific", 999999999999999.5L, "1E15"},
        RealTextCase{"TenTo15", 1e15L, "1E15"},
        RealTextCase{"HalfUpNotEven", 1234567890123445.0L, "1.23456789012345E15"},
        RealTextCase{"SixteenDigits", 1234567890123456.0L, "1.23456789012346E15"},
        RealTextCase{"TwoStageRounding", 1.2345678901234549999L, "1.23456789012346"},
        RealTextCase{"TwentyFactorial", 2432902008176640000.0L, "2.43290200817664E18"},
        RealTextCase{"TwoTo63", 0x1p63L, "9.22337203685478E18"},
        RealTextCase{"MinusTenTo20", -1e20L, "-1E20"},
        RealTextCase{"TenToMinus4", 0.0001L, "0.0001"},
        RealTextCase{"SmallFixed", 0.000123L, "0.000123"},
        RealTextCase{"RoundsUpIntoFixed", 0.00009999999999999999L, "0.0001"},
        RealTextCase{"StaysScientific", 0.0000999999999999999L, "9.99999999999999E-5"},
        RealTextCase{"TenToMinus5", 0.00001L, "1E-5"},
        RealTextCase{"SmallScientific", 0.0000123L, "1.23E-5"},
        RealTextCase{"OneOver130Factorial", DivideByRun(1.0L, 130), "1.54634660024008E-220"},
        RealTextCase{"TenTo4000", 1e4000L, "1E4000"},
        RealTextCase{"LargestFinite", std::numeric_limits<ExtendedReal>::max(),
                     "1.18973149535723E4932"},
        RealTextCase{"Infinity", kInfinity, "INF"},
        RealTextCase{"MinusInfinity", -kInfinity, "-INF"},
        RealTextCase{"NotANumber", std::numeric_limits<ExtendedReal>::quiet_NaN(), "NAN"},
        RealTextCase{"NegativeNotANumber", -std::numeric_limits<ExtendedReal>::quiet_NaN(), "NAN"},
        // Below 2^-680 the exponent estimate can be one too high; the text
        // must still start with the value's own digit (exact digits from
        // a decimal expansion of each power of two).
        RealTextCase{"TwoToMinus681", 0x1p-681L, "9.96719495109757E-206"},
        RealTextCase{"TwoToMinus682", 0x1p-682L, "4.98359747554878E-206"},
        RealTextCase{"TwoToMinus1000", 0x1p-1000L, "9.33263618503219E-302"},
        RealTextCase{"TwoToMinus2000", 0x1p-2000L, "8.70980981621722E-603"},
        RealTextCase{"TwoToMinus5000", 0x1p-5000L, "7.07981126104817E-1506"},
        RealTextCase{"TwoToMinus10000", 0x1p-10000L, "5.01237274920645E-3011"},
        RealTextCase{"TwoToMinus14000", 0x1p-14000L, "3.80242541665953E-4215"},
        RealTextCase{"TwoToMinus16000", 0x1p-16000L, "3.3118402219455E-4817"},
        RealTextCase{"TwoToMinus16381", 0x1p-16381L, "6.72420628622419E-4932"},
        RealTextCase{"SmallestNormal", std::numeric_limits<ExtendedReal>::min(),
                     "3.36210314311209E-4932"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole numbers and a single-digit mantissa have no fraction and so no separator, and a separator
// may be longer than one byte.
TEST(RealTextTest, SeparatorAppearsOnlyWhereAFractionIs) {
  EXPECT_EQ(ExtendedRealToText(0.5L, ","), "0,5");
  EXPECT_EQ(ExtendedRealToText(1.0L / 3, ","), "0,333333333333333");
  EXPECT_EQ(ExtendedRealToText(2432902008176640000.0L, ","), "2,43290200817664E18");
  EXPECT_EQ(ExtendedRealToText(120.0L, ","), "120");
  EXPECT_EQ(ExtendedRealToText(1e15L, ","), "1E15");
  EXPECT_EQ(ExtendedRealToText(0.5L, "٫"), "0٫5");
}

// Every power of two in the range starts with its own leading digit and
// exponent: the estimate's error below 2^-680 is corrected everywhere.
TEST(RealTextTest, EveryPowerOfTwoShowsItsTrueDecimalExponent) {
  // These are the exponents of the normal values. Smaller powers are denormal and are shown as
  // zero, so they have no leading digit to check.
  for (int e = -16382; e <= 16383; ++e) {
    const ExtendedReal value = std::ldexp(1.0L, e);
    const DecimalForm form = ToDecimalForm(value);
    // An assertion that stops the test, since front() on the next line needs a digit to be there.
    ASSERT_FALSE(form.digits.empty()) << e;
    ASSERT_NE(form.digits.front(), '0') << e;
    // 0.d * 10^E within a rounding of the true value: log10 agrees.
    const long double log10 = static_cast<long double>(e) * 0.30102999566398119521L;
    const long double mantissa = std::stold("0." + form.digits);
    // For e = 10 the form is 0.1024 * 10^4, and log10(0.1024) + 4 = 3.0103 = 10 * 0.30103. An
    // exponent wrong by one would shift the sum by a whole 1, far outside the tolerance, while
    // rounding to fifteen digits stays well within it.
    ASSERT_NEAR(std::log10(mantissa) + form.exponent, log10, 1e-12L) << e;
    ASSERT_LE(form.digits.size(), 15U);
  }
}

TEST(DecimalFormTest, DropsTrailingZerosAndCarriesOutOfTheFirstDigit) {
  // Fifteen nines and a half round up to 10^15, and the carry needs a new first digit: 0.1 *
  // 10^16.
  DecimalForm form = ToDecimalForm(999999999999999.5L);
  EXPECT_EQ(form.digits, "1");
  EXPECT_EQ(form.exponent, 16);
  // 1250 is 0.125 * 10^4. The sign is kept apart from the digits.
  form = ToDecimalForm(-1250.0L);
  EXPECT_EQ(form.digits, "125");
  EXPECT_EQ(form.exponent, 4);
  EXPECT_TRUE(form.negative);
  // Negative zero loses its sign here already, so its text is plain "0".
  EXPECT_FALSE(ToDecimalForm(-0.0L).negative);
}

}  // namespace
}  // namespace combcalc
