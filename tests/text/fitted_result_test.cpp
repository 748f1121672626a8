/*
 * Checks how a result too wide for its box is shortened: digits are taken out of the middle of the
 * fraction and replaced by an ellipsis, and the exponent stays. The width comes from a measuring
 * function passed in, here one that counts characters, so the expected texts depend on no font.
 */
#include "text/fitted_result.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace combcalc {
namespace {

// One pixel a character (the ellipsis one, though it is three bytes).
int Characters(std::string_view text) {
  int count = 0;
  for (const char c : text) {
    // UTF-8 continuation bytes have 10 as their top bits and are skipped, so the ellipsis, E2 80
    // A6, counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

struct FitCase {
  const char* name;
  const char* text;
  int available;
  const char* shown;
};

class FittedResultTest : public testing::TestWithParam<FitCase> {};

TEST_P(FittedResultTest, KeepsTheExponentInSight) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FittedResultText(c.text, c.available, Characters), c.shown);
}

// In NegativeExponent, 12 places less "8.", the ellipsis and "E-17" leave 5 digits: 3 in front and
// 2 behind. Where even the shortest form is too wide, it is shown all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittedResultTest,
    testing::Values(FitCase{"FitsAsItIs", "1.23794530690014E3066", 21, "1.23794530690014E3066"},
                    FitCase{"OneTooMany", "1.23794530690014E3066", 20, "1.237945…690014E3066"},
                    FitCase{"LeadingDigitsGetTheOddOne", "1.23794530690014E3066", 14,
                            "1.237…014E3066"},
                    FitCase{"NegativeExponent", "8.95014631192902E-17", 12, "8.950…02E-17"},
                    FitCase{"Negative", "-2.43290200817664E18", 12, "-2.432…64E18"},
                    FitCase{"CommaSeparator", "1,23794530690014E3066", 14, "1,237…014E3066"},
                    // A separator of two bytes (the Arabic one) stays whole.
                    FitCase{"WideSeparator",
                            "1\xD9\xAB"
                            "23794530690014E3066",
                            14,
                            "1\xD9\xAB"
                            "237…014E3066"},
                    FitCase{"NotEvenTheShortest", "1.23794530690014E3066", 3, "1.…E3066"},
                    FitCase{"NoFractionDigits", "1E20", 3, "1E20"},
                    // Without an exponent, the box scrolls as every box does.
                    FitCase{"NoExponent", "0.0166666666666667", 5, "0.0166666666666667"},
                    FitCase{"Integer", "1000000000000000000", 5, "1000000000000000000"}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(FittedResultTest, TheLongestFittingCandidateIsTaken) {
  const std::string text = "7.18127510544688E116";
  // The shortest form, "7.…E116", takes 7 places and the whole text 20, so from 8 on each further
  // place must bring back one digit.
  for (int available = 8; available <= 20; ++available) {
    const std::string shown = FittedResultText(text, available, Characters);
    EXPECT_LE(Characters(shown), available) << available;
    EXPECT_TRUE(shown.ends_with("E116")) << shown;
    if (available < 20) {
      EXPECT_EQ(Characters(shown), available) << shown;
    }
  }
}

}  // namespace
}  // namespace combcalc
