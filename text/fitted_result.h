// How a result box shows a result text wider than itself: the exponent of
// a real result is what a reader cannot guess, so the significand's middle
// digits give way instead, and the box's text itself stays whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace combcalc {

// The text drawn in `available` pixels for the result text `text`, whose
// drawn width `width` measures: the text itself where it fits, or has no
// exponent or no digit to spare; otherwise the longest text of its first digit, the decimal
// separator and as many leading and trailing digits of the significand as
// fit, "…" between them, and the exponent whole. With one pixel a
// character, 14 pixels turn "1.23794530690014E3066" into
// "1.237…014E3066"; where not even "1.…E3066" fits, that is drawn.
std::string FittedResultText(std::string_view text, int available,
                             const std::function<int(std::string_view)>& width);

}  // namespace combcalc
