/*
 * Checks which locale items are taken as the decimal separator, and that the number conversion
 * follows the current one.
 */
#include "text/decimal_separator.h"

#include <gtest/gtest.h>

#include "text/number_text.h"

namespace combcalc {
namespace {

TEST(DecimalSeparatorTest, OneCharacterItemsAreTakenOthersFallBackToPoint) {
  EXPECT_EQ(SeparatorFromLocaleItem(","), ",");
  EXPECT_EQ(SeparatorFromLocaleItem("."), ".");
  EXPECT_EQ(SeparatorFromLocaleItem("٫"), "٫");  // two bytes, one character
  EXPECT_EQ(SeparatorFromLocaleItem(""), ".");
  EXPECT_EQ(SeparatorFromLocaleItem(",,"), ".");
  EXPECT_EQ(SeparatorFromLocaleItem("\xD9"), ".");       // cut-off sequence
  EXPECT_EQ(SeparatorFromLocaleItem("\xAB"), ".");       // stray continuation byte
  EXPECT_EQ(SeparatorFromLocaleItem("a\xCC\x81"), ".");  // two code points
}

TEST(DecimalSeparatorTest, CurrentSeparatorIsUsedByTheConversion) {
  // Needs the point to be current at the start, so no earlier test may leave another separator
  // behind.
  EXPECT_EQ(DecimalSeparator(), ".");
  SetDecimalSeparator(",");
  EXPECT_EQ(ExtendedRealToText(0.5L), "0,5");
  // The separator outlives the test, so the point is put back.
  SetDecimalSeparator(".");
  EXPECT_EQ(ExtendedRealToText(0.5L), "0.5");
}

}  // namespace
}  // namespace combcalc
