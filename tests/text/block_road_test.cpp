/*
 * Checks the road from two input texts to a result text, with the order of conversion and the
 * state left after a fault, and the rule that ends a message with a period.
 */
#include "text/block_road.h"

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/routine_table.h"
#include "tests/support/routines.h"

namespace combcalc {
namespace {

TEST(BlockRoadTest, ConvertsByResultKind) {
  EXPECT_EQ(ComputeResultText(Routine("IntPower"), "63", "-2"), "-9223372036854775808");
  // The k text comes first: k = 2 and n = 5 give 5 * 4 = 20.
  EXPECT_EQ(ComputeResultText(Routine("Arrangements"), "2", "5"), "20");
  EXPECT_EQ(ComputeResultText(Routine("Combinations"), "-5", "-3"), "0.5");
  EXPECT_EQ(ComputeResultText(Routine("Combinations"), "$1F", "  100"), "6.63246383068634E25");
}

TEST(BlockRoadTest, KTextIsConvertedBeforeTheNText) {
  try {
    // Both texts are bad, so the name in the message tells which was read first.
    ComputeResultText(Routine("Combinations"), "abc", "xyz");
    FAIL();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'abc' is not a valid integer value");
  }
}

TEST(BlockRoadTest, AnEarlierFaultLeavesNoTrace) {
  EXPECT_THROW(ComputeResultText(Routine("Combinations"), "1", "1755"), EOverflow);
  EXPECT_EQ(ComputeResultText(Routine("Combinations"), "14", "28"), "40116600");
  EXPECT_THROW(ComputeResultText(Routine("IntPower"), "19", "10"), EIntOverflow);
  EXPECT_EQ(ComputeResultText(Routine("IntPower"), "18", "10"), "1000000000000000000");
}

TEST(MessageWithPeriodTest, AppendsAPeriodAfterCharactersAboveIt) {
  EXPECT_EQ(MessageWithPeriod("Stack overflow"), "Stack overflow.");
  EXPECT_EQ(MessageWithPeriod("Integer overflow"), "Integer overflow.");
  EXPECT_EQ(MessageWithPeriod("'' is not a valid integer value"),
            "'' is not a valid integer value.");
  EXPECT_EQ(MessageWithPeriod("done."), "done.");
  EXPECT_EQ(MessageWithPeriod("dash-"), "dash-");
  EXPECT_EQ(MessageWithPeriod("comma,"), "comma,");
  // The point is 0x2E: "-" and "," lie below it and get no period, "/" (0x2F) does. The last byte
  // of "я", 0x8F, must not count as negative.
  EXPECT_EQ(MessageWithPeriod("slash/"), "slash/.");
  EXPECT_EQ(MessageWithPeriod("ends in я"), "ends in я.");
  EXPECT_EQ(MessageWithPeriod(""), "");
}

}  // namespace
}  // namespace combcalc
