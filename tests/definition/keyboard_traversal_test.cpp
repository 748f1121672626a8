// Where Tab, Shift+Tab and the arrow keys take the focus, named by control
// as both front ends see it.
#include "definition/keyboard_traversal.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "definition/main_window_definition.h"

namespace combcalc {
namespace {

std::size_t At(std::string_view control) {
  const auto order = KeyboardOrder();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i].control == control) return i;
  }
  throw std::runtime_error("no stop " + std::string(control));
}

std::string_view Named(std::optional<std::size_t> position) {
  return position ? KeyboardOrder()[*position].control : "(none)";
}

TEST(KeyboardTraversalTest, TabWalksTheTabStopsAndWrapsAtBothEnds) {
  struct Case {
    std::string_view from;  // empty: from outside the order
    bool forward;
    std::string_view to;
  };
  for (const Case& c : {
           Case{"Edit4", true, "Edit5"},
           Case{"Button2", true, "Edit1"},
           Case{"Edit4", false, "Button14"},
           Case{"Button14", true, "Edit4"},
           Case{"Edit15", true, "Button5"},
           Case{"Button5", true, "Edit17"},  // the block of n alone has no k box
           Case{"Panel3", true, "Edit4"},
           Case{"Panel3", false, "Button14"},
           Case{"", true, "Edit4"},
           Case{"", false, "Button14"},
       }) {
    const std::optional<std::size_t> from =
        c.from.empty() ? std::nullopt : std::optional<std::size_t>(At(c.from));
    EXPECT_EQ(Named(TabStopAfter(from, c.forward)), c.to)
        << c.from << (c.forward ? " forwards" : " backwards");
  }
}

TEST(KeyboardTraversalTest, TabPassesOverStopsThatCannotTakeTheFocus) {
  const auto notEdit5 = [](std::size_t at) { return KeyboardOrder()[at].control != "Edit5"; };
  EXPECT_EQ(Named(TabStopAfter(At("Edit4"), true, notEdit5)), "Edit6");
  EXPECT_EQ(Named(TabStopAfter(At("Edit6"), false, notEdit5)), "Edit4");
  const auto none = [](std::size_t) { return false; };
  EXPECT_EQ(TabStopAfter(At("Edit4"), true, none), std::nullopt);
}

TEST(KeyboardTraversalTest, ArrowsWalkTheWholeOrderPanelsIncluded) {
  EXPECT_EQ(Named(ArrowStopAfter(At("Button2"), true)), "Edit1");
  EXPECT_EQ(Named(ArrowStopAfter(At("Button14"), true)), "Panel1");
  EXPECT_EQ(Named(ArrowStopAfter(At("Panel5"), true)), "Edit4");
  EXPECT_EQ(Named(ArrowStopAfter(At("Edit4"), false)), "Panel5");
  EXPECT_EQ(Named(ArrowStopAfter(At("Panel1"), false)), "Button14");
}

// Every OK button and header panel hands the arrow keys on; every box,
// the one-box block's and the read-only result boxes included, keeps them.
TEST(KeyboardTraversalTest, ArrowsMoveOnlyFromButtonsAndPanels) {
  int moving = 0;
  for (std::size_t i = 0; i < KeyboardOrder().size(); ++i) {
    const std::string_view control = KeyboardOrder()[i].control;
    const bool box = control.starts_with("Edit");
    EXPECT_NE(ArrowKeysMoveFrom(i), box) << control;
    if (ArrowKeysMoveFrom(i)) ++moving;
  }
  EXPECT_EQ(moving, 14 + 5);
}

}  // namespace
}  // namespace combcalc
