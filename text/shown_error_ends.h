// What an error box keeps of a very long message: the message itself while
// it is at most 2 * kShownEnds + 1 UTF-16 units long; otherwise its first
// and last kShownEnds units around a line holding "…", neither cut
// splitting a surrogate pair, so that the box still ends in the message's
// own ending. In UTF-16 units, as the toolkit's strings and the page's
// count. The Qt error box and the page's (web/page_rules.cpp) apply it.
// 900 x "7" gives 400 x "7" + "\n…\n" + 400 x "7".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace combcalc {

inline constexpr std::ptrdiff_t kShownEnds = 400;
inline constexpr std::u16string_view kShownCut = u"\n\u2026\n";

std::u16string ShownErrorEnds(std::u16string_view message);

}  // namespace combcalc
