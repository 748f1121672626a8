// The main window as data: the blocks in block order with their controls,
// routines and places. The window is built by walking these tables.
#pragma once

#include <span>
#include <string_view>

namespace combcalc {

struct Place {
  int left;
  int top;
};

struct LabelDefinition {
  std::string_view name;  // empty: the block has no such label
  std::string_view text;
  Place at;
};

struct BlockDefinition {
  std::string_view button;
  std::string_view routine;
  std::string_view quantity;  // what the block counts, for accessible names
  std::string_view kBox;      // empty for the block of n alone
  std::string_view nBox;
  std::string_view resultBox;
  std::string_view initialResult;
  Place buttonAt;
  Place kBoxAt;
  Place nBoxAt;
  Place resultBoxAt;
  LabelDefinition letter;
  LabelDefinition index;
  LabelDefinition upperIndex;
  LabelDefinition bar;
};

// In block order, which is also the creation, stacking and keyboard order.
std::span<const BlockDefinition> BlockDefinitions();

struct WindowMetrics {
  static constexpr int kClientWidth = 792;
  static constexpr int kClientHeight = 580;
  static constexpr int kBoxWidth = 161;
  static constexpr int kBoxHeight = 28;
  static constexpr int kBoxFontPixels = 16;
  static constexpr int kButtonWidth = 65;
  static constexpr int kButtonHeight = 41;
  static constexpr int kBaseFontPixels = 11;
  static constexpr int kLetterFontPixels = 32;
  static constexpr int kIndexFontPixels = 19;
};

inline constexpr std::string_view kWindowCaption = "Калькулятор для зеблонки";

}  // namespace combcalc
