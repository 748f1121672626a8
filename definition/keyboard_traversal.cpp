/*
 * Moves the focus through KeyboardOrder() by index: Tab skips panels and unusable stops, while
 * arrows step to the direct neighbour.
 */
#include "definition/keyboard_traversal.h"

#include <algorithm>

#include "definition/main_window_definition.h"

namespace combcalc {

namespace {
std::ptrdiff_t Wrapped(std::ptrdiff_t position, std::ptrdiff_t count) {
  // The remainder of a negative position is not positive, so count is added: (-1 % 60 + 60) % 60 =
  // 59.
  return (position % count + count) % count;
}
}  // namespace

std::optional<std::size_t> TabStopAfter(std::optional<std::size_t> from, bool forward,
                                        const std::function<bool(std::size_t)>& usable) {
  const auto order = KeyboardOrder();
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  // Starts one place outside the order, so the first step lands on an end.
  std::ptrdiff_t position = from ? static_cast<std::ptrdiff_t>(*from) : forward ? -1 : count;
  // One round of the order at most: then every stop has been tried.
  for (std::ptrdiff_t step = 0; step < count; ++step) {
    position = Wrapped(forward ? position + 1 : position - 1, count);
    const auto at = static_cast<std::size_t>(position);
    if (order[at].tabStop && (!usable || usable(at))) return at;
  }
  return std::nullopt;
}

bool ArrowKeysMoveFrom(std::size_t position) {
  const KeyboardStop& stop = KeyboardOrder()[position];
  // Stops outside the Tab order are panels here; among the rest only a block's button qualifies.
  if (!stop.tabStop) return true;
  const auto blocks = BlockDefinitions();
  return std::any_of(blocks.begin(), blocks.end(),
                     [&](const BlockDefinition& block) { return block.button == stop.control; });
}

std::size_t ArrowStopAfter(std::size_t from, bool forward) {
  const auto count = static_cast<std::ptrdiff_t>(KeyboardOrder().size());
  return static_cast<std::size_t>(
      Wrapped(static_cast<std::ptrdiff_t>(from) + (forward ? 1 : -1), count));
}

}  // namespace combcalc
