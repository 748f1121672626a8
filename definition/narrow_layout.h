// The window in one column, for screens narrower than the window and for
// touch screens up to a tablet's width: the blocks one under another in
// block order, each in its window arrangement (notation, the k and n boxes
// to its right, the OK button and the result box below), with rows tall
// enough to touch and boxes that reach to the screen's right edge. A header
// panel of the objects-into-boxes table stands before the first block in
// block order that it heads; the corner, which heads the whole table,
// before the table's first block. No toolkit: the page writer gives the
// page these places.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "definition/main_window_definition.h"

namespace combcalc {

struct NarrowMetrics {
  static constexpr int kMargin = 8;
  static constexpr int kRow = 44;  // the smallest touch target
  static constexpr int kRowGap = 4;
  static constexpr int kResultGap = 12;
  static constexpr int kBlockGap = 24;
  static constexpr int kPanelGap = 8;
  // Buttons and panels; the boxes keep WindowMetrics::kBoxFontPixels.
  static constexpr int kFontPixels = 16;
  // The widest touch screen that gets the column: a tablet's.
  static constexpr int kWidestTouchColumn = 1024;
};

// Left and top in the column; a control without a width reaches to the
// right edge less `right`; a label's top is its vertical centre (`middle`),
// as its height is its font's.
struct NarrowPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int right = 0;
  int height = 0;
  bool middle = false;
  int fontPixels = 0;
};

struct NarrowLayout {
  // By control name: every label, box, button and panel of the window.
  std::map<std::string, NarrowPlace, std::less<>> places;
  int height = 0;
};

// The k box of the A block: {80, 8, width 0, right 8, height 44}; its OK
// button {8, 112, width 65, height 44}.
NarrowLayout MakeNarrowLayout();

}  // namespace combcalc
