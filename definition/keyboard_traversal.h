// Where the keys take the focus in the keyboard order (KeyboardOrder()).
// No toolkit: the Qt window moves by it, and the page writer gives the page
// each stop's neighbours. Positions are indices into KeyboardOrder().
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace combcalc {

// Tab and Shift+Tab: the next tab stop forwards or backwards that `usable`
// allows, wrapping at both ends; from outside the order (no `from`),
// forwards starts at the first stop and backwards at the last. Nothing when
// no stop qualifies. From the k box of the A block backwards: the last OK
// button; from a header panel forwards: the k box of the A block.
std::optional<std::size_t> TabStopAfter(std::optional<std::size_t> from, bool forward,
                                        const std::function<bool(std::size_t)>& usable = {});

// Whether the arrow keys move the focus from this stop: from an OK button
// or a header panel; a box keeps them for its caret.
bool ArrowKeysMoveFrom(std::size_t position);

// The arrow keys where they move the focus: the neighbour in the whole
// order, panels included, wrapping at both ends.
std::size_t ArrowStopAfter(std::size_t from, bool forward);

}  // namespace combcalc
