// The one-column layout of the window: named places that show each rule,
// then what must hold for every control.
#include "definition/narrow_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "definition/main_window_definition.h"

namespace combcalc {
namespace {

// The font sizes come from the window's own metrics, so a change there moves the expected values
// along with the layout.
constexpr int kBox = WindowMetrics::kBoxFontPixels;
constexpr int kLetter = WindowMetrics::kLetterFontPixels;
constexpr int kIndex = WindowMetrics::kIndexFontPixels;

// The tops add up from rows 44 high. In the first block the k row starts at 8, the n row at 8 + 44
// + 4 = 56 and the result row at 56 + 44 + 12 = 112; the next block follows at 112 + 44 + 24 =
// 180. A panel takes 44 + 8 = 52, as from Panel5 at 992 to Panel1 at 1044.
TEST(NarrowLayoutTest, PlacesFollowTheColumnRules) {
  struct Case {
    std::string_view rule;
    std::string_view control;
    // The numbers are left, top, width, right and height. A width of 0 means the control stretches
    // to the right inset. With middle set, top is the vertical centre instead: the k row's is 8 +
    // 22 = 30, the n row's 56 + 22 = 78, and the letter sits halfway at 54.
    NarrowPlace place;
  };
  const NarrowLayout layout = MakeNarrowLayout();
  for (const Case& c : {
           Case{
               "the first block's k box below the margin", "Edit4", {80, 8, 0, 8, 44, false, kBox}},
           Case{"the n box a row below the k box", "Edit5", {80, 56, 0, 8, 44, false, kBox}},
           Case{"the result box below the n box", "Edit6", {80, 112, 0, 8, 44, false, kBox}},
           Case{"the OK button beside the result box", "Button2", {8, 112, 65, 0, 44, false, 16}},
           Case{"the next block after the gap", "Edit1", {80, 180, 0, 8, 44, false, kBox}},
           Case{"the block of n alone starts with its n box",
                "Edit17",
                {80, 868, 0, 8, 44, false, kBox}},
           Case{"its result box follows the n box", "Edit18", {80, 924, 0, 8, 44, false, kBox}},
           Case{"the corner before the table's first block",
                "Panel5",
                {8, 992, 0, 8, 44, false, 16}},
           Case{
               "the column heads of that block after it", "Panel1", {8, 1044, 0, 8, 44, false, 16}},
           Case{"the row head of that block last", "Panel3", {8, 1096, 0, 8, 44, false, 16}},
           Case{"the table's first block after its panels",
                "Edit16",
                {80, 1148, 0, 8, 44, false, kBox}},
           Case{
               "a panel before the first block it heads", "Panel4", {8, 1492, 0, 8, 44, false, 16}},
           Case{"a column head before the first block it heads",
                "Panel2",
                {8, 1888, 0, 8, 44, false, 16}},
           Case{"the letter between the k and n rows", "Label5", {40, 54, 0, 0, 0, true, kLetter}},
           Case{"the index at the n row's middle", "Label6", {64, 78, 0, 0, 0, true, kIndex}},
           Case{"the upper index at the k row's middle", "Label7", {64, 30, 0, 0, 0, true, kIndex}},
           Case{"the bar keeps its height over the letter",
                "Label4",
                {40, 194, 0, 0, 0, true, kLetter}},
           Case{"a block without an upper index keeps its letter",
                "Label18",
                {40, 890, 0, 0, 0, true, kLetter}},
       }) {
    SCOPED_TRACE(std::string(c.rule) + ": " + std::string(c.control));
    const auto found = layout.places.find(c.control);
    // Ends the test at a missing control, since the next line reads through the iterator.
    ASSERT_NE(found, layout.places.end());
    const NarrowPlace& p = found->second;
    EXPECT_EQ(p.left, c.place.left);
    EXPECT_EQ(p.top, c.place.top);
    EXPECT_EQ(p.width, c.place.width);
    EXPECT_EQ(p.right, c.place.right);
    EXPECT_EQ(p.height, c.place.height);
    EXPECT_EQ(p.middle, c.place.middle);
    EXPECT_EQ(p.fontPixels, c.place.fontPixels);
  }
  // The last block starts at 2456, so its result row ends at 2456 + 104 + 44 = 2604, and the
  // margin of 8 closes the page.
  EXPECT_EQ(layout.height, 2612);
}

// A control's rectangle on a phone of the given width.
struct Rect {
  int left, top, right, bottom;
};

// Resolves a stretching width against the screen: at 320 pixels Edit4 is 320 - 8 - 80 = 232 wide
// and ends at 312. This holds only for places whose top is a real top edge, so the labels placed
// by their middle are not passed here.
Rect On(const NarrowPlace& p, int screenWidth) {
  const int width = p.width > 0 ? p.width : screenWidth - p.right - p.left;
  return {p.left, p.top, p.left + width, p.top + p.height};
}

TEST(NarrowLayoutTest, EveryControlHasAPlaceAndNoTwoTouchTargetsOverlap) {
  const NarrowLayout layout = MakeNarrowLayout();
  std::vector<std::string_view> targets;
  std::size_t labels = 0;
  for (const BlockDefinition& b : BlockDefinitions()) {
    for (const std::string_view name : {b.kBox, b.nBox, b.resultBox, b.button}) {
      // The block of n alone has no k box and leaves that name empty.
      if (!name.empty()) targets.push_back(name);
    }
    for (const LabelDefinition* l : {&b.letter, &b.index, &b.upperIndex, &b.bar}) {
      if (l->name.empty()) continue;
      // Labels are counted and looked up but kept out of the overlap check, because they take no
      // touch and their places have no height.
      ++labels;
      EXPECT_TRUE(layout.places.contains(l->name)) << l->name;
    }
  }
  for (const PanelDefinition& p : PanelDefinitions()) targets.push_back(p.name);
  // Together with the lookups of each name, the equal size shows that the layout holds no place
  // for a control that does not exist.
  EXPECT_EQ(layout.places.size(), targets.size() + labels);
  constexpr int kPhoneWidth = 320;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(targets[i]);
    ASSERT_TRUE(layout.places.contains(targets[i]));
    const NarrowPlace& p = layout.places.find(targets[i])->second;
    const Rect a = On(p, kPhoneWidth);
    EXPECT_GE(p.height, NarrowMetrics::kRow);
    EXPECT_LE(a.right, kPhoneWidth - NarrowMetrics::kMargin);
    EXPECT_LE(a.bottom, layout.height - NarrowMetrics::kMargin);
    // Starting after i compares each pair once and no control with itself.
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const Rect b = On(layout.places.find(targets[j])->second, kPhoneWidth);
      // Two rectangles overlap only if they do so in both directions. The strict comparisons let
      // edges meet: Button2 ends at 73 and Edit6 starts at 80 in the same row, which passes.
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          << "overlaps " << targets[j];
    }
  }
}

}  // namespace
}  // namespace combcalc
