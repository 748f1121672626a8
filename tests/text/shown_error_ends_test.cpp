// The head and tail that an error box keeps of a very long message, on the
// lengths around the cut and with surrogate pairs astride either cut.
#include "text/shown_error_ends.h"

#include <gtest/gtest.h>

#include <string>

namespace combcalc {
namespace {

const auto kEnds = static_cast<std::size_t>(kShownEnds);

std::u16string Cut(std::u16string_view head, std::u16string_view tail) {
  return std::u16string(head) + std::u16string(kShownCut) + std::u16string(tail);
}

TEST(ShownErrorEndsTest, MessagesUpToTwiceTheEndsAndOneStayWhole) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, 2 * kEnds, 2 * kEnds + 1}) {
    const std::u16string message(size, u'7');
    EXPECT_EQ(ShownErrorEnds(message), message) << size;
  }
}

TEST(ShownErrorEndsTest, LongerMessagesKeepBothEndsAroundTheCutLine) {
  std::u16string message = u"'" + std::u16string(2 * kEnds, u'7') + u"' is not";
  EXPECT_EQ(ShownErrorEnds(message),
            Cut(message.substr(0, kEnds), message.substr(message.size() - kEnds)));
  const std::u16string justOver(2 * kEnds + 2, u'8');
  EXPECT_EQ(ShownErrorEnds(justOver),
            Cut(std::u16string(kEnds, u'8'), std::u16string(kEnds, u'8')));
}

// U+1F600 is the pair D83D DE00: the head ends before a pair whose high
// half would be its last unit, the tail starts after a low half that would
// be its first.
TEST(ShownErrorEndsTest, NeitherCutSplitsASurrogatePair) {
  const std::u16string pair = u"\U0001F600";
  const std::u16string message = std::u16string(kEnds - 1, u'a') + pair + std::u16string(10, u'b') +
                                 pair + std::u16string(kEnds - 1, u'c');
  EXPECT_EQ(ShownErrorEnds(message),
            Cut(std::u16string(kEnds - 1, u'a'), std::u16string(kEnds - 1, u'c')));
}

}  // namespace
}  // namespace combcalc
