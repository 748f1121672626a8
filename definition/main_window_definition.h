// The main window as data: the blocks in block order with their controls,
// routines and places, the header panels and the keyboard order, and what
// assistive technology says about each control. The window is built by
// walking these tables; every position and size is in logical pixels of the
// client area. The tables need no toolkit.
#pragma once

#include <span>
#include <string_view>

// The texts for assistive technology are marked COMBCALC_TRANSLATABLE.
#include "engine/routine_table.h"
#include "text/translatable.h"

namespace combcalc {

// The translation context of every COMBCALC_TRANSLATABLE text below.
inline constexpr char kAccessibleTextContext[] = "Form1";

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
  RoutineId routine = RoutineId::kCount;
  // Translatable: what the block counts, a few words for the accessible
  // names of its controls ("размещения с повторениями"), and a sentence for
  // their descriptions.
  std::string_view quantity;
  std::string_view meaning;
  std::string_view kBox;  // empty for the block of n alone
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
  // Translatable: the accessible name, with %1 for the caption (the corner
  // "n\k" is said in words instead), and the accessible description.
  std::string_view accessibleName;
  std::string_view accessibleDescription;
};

// The header panels of the objects-into-boxes table, Panel1 to Panel5. All
// five are drawn with the same one-pixel sunken frame.
std::span<const PanelDefinition> PanelDefinitions();

// The accessible names and descriptions of a block's controls, each with %1
// for the block's quantity or meaning. A control that shows a caption has its
// caption as %1 and the quantity as %2, so that its name holds what is seen:
// "OK: размещения с повторениями". All translatable.
struct AccessibleTextTemplates {
  std::string_view letterName;      // %1 letter, %2 quantity
  std::string_view indexName;       // %1 "n", %2 quantity
  std::string_view upperIndexName;  // %1 "k" or "*k", %2 quantity
  std::string_view barName;         // %1 the letter under the bar, %2 quantity
  std::string_view labelDescription;
  std::string_view kBoxName;
  std::string_view kBoxDescription;
  std::string_view nBoxName;
  std::string_view nBoxDescription;
  std::string_view resultBoxName;
  std::string_view resultBoxDescription;
  std::string_view buttonName;  // %1 "OK", %2 quantity
  std::string_view buttonDescription;
};

const AccessibleTextTemplates& AccessibleTexts();

struct KeyboardStop {
  std::string_view control;
  bool tabStop;  // false: reached by the arrow keys only
};

// Position i is the control's TabOrder: the blocks in block order, within a
// block k box, n box, result box, OK button; then the header panels. The
// definition's build holds the table to this rule.
std::span<const KeyboardStop> KeyboardOrder();

struct WindowMetrics {
  static constexpr Extent kClient{792, 580};
  static constexpr Extent kBox{161, 28};
  static constexpr Extent kButton{65, 41};
  static constexpr int kBoxFontPixels = 16;
  static constexpr int kBaseFontPixels = 11;
  static constexpr int kLetterFontPixels = 32;
  static constexpr int kIndexFontPixels = 19;
  // The longest text a box takes, in UTF-16 units: Qt's own limit of a line
  // edit, which the page's boxes keep too.
  static constexpr int kLongestBoxText = 32767;
};

inline constexpr std::string_view kButtonCaption = "OK";
inline constexpr std::string_view kInputBoxInitialText = "0";
inline constexpr std::string_view kDesignFontFamily = "MS Sans Serif";
inline constexpr std::string_view kWindowCaption = "Калькулятор для зеблонки";

}  // namespace combcalc
