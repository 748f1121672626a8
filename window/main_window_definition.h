// The main window as data: the blocks in block order with their controls,
// routines and places, the header panels and the keyboard order. The window
// is built by walking these tables; every position and size is in logical
// pixels of the client area.
#pragma once

#include <span>
#include <string_view>

namespace combcalc {

struct Place {
  int left;
  int top;
};

struct Extent {
  int width;
  int height;
};

struct LabelDefinition {
  std::string_view name;  // empty: the block has no such label
  std::string_view text;
  Place at;
};

struct BlockDefinition {
  std::string_view button;
  std::string_view clickHandler;
  std::string_view routine;
  std::string_view quantity;  // what the block counts, for accessible names
  std::string_view kBox;      // empty for the block of n alone
  std::string_view nBox;
  std::string_view resultBox;
  std::string_view initialResult;
  Place buttonAt;
  Place kBoxAt;  // unused when kBox is empty
  Place nBoxAt;
  Place resultBoxAt;
  LabelDefinition letter;
  LabelDefinition index;
  LabelDefinition upperIndex;
  LabelDefinition bar;
};

// In block order, which is also the creation and stacking order.
std::span<const BlockDefinition> BlockDefinitions();

struct PanelDefinition {
  std::string_view name;
  std::string_view caption;
  Place at;
  Extent size;
  std::string_view heads;  // what the panel heads, for accessible names
};

// The header panels of the objects-into-boxes table, Panel1 to Panel5. All
// five are drawn with the same one-pixel sunken frame.
std::span<const PanelDefinition> PanelDefinitions();

struct KeyboardStop {
  std::string_view control;
  bool tabStop;  // false: reached by the arrow keys only
};

// Position i is the control's TabOrder: the blocks in block order, within a
// block k box, n box, result box, OK button; then the header panels.
std::span<const KeyboardStop> KeyboardOrder();

struct WindowMetrics {
  static constexpr Extent kClient{792, 580};
  static constexpr Extent kBox{161, 28};
  static constexpr Extent kButton{65, 41};
  static constexpr int kBoxFontPixels = 16;
  static constexpr int kBaseFontPixels = 11;
  static constexpr int kLetterFontPixels = 32;
  static constexpr int kIndexFontPixels = 19;
};

inline constexpr std::string_view kDesignFontFamily = "MS Sans Serif";
inline constexpr std::string_view kWindowCaption = "Калькулятор для зеблонки";

}  // namespace combcalc
