// What assistive technology hears for each control of the window: its
// accessible name and description, composed from the definition tables'
// templates in one language. No toolkit: the caller hands in its
// translation of a table text (the Qt window QCoreApplication::translate,
// the page writer its .ts translations), and both front ends take the
// composed texts as they stand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/translatable.h"

namespace combcalc {

struct ControlAccessibleText {
  std::string_view control;  // the control's object name
  std::string name;
  std::string description;
};

// Every control the tables define, block by block (letter, index, upper
// index, bar, k box, n box, result box, OK button), then the header
// panels. Each %N of a template takes its argument once, so an argument
// that holds "%2" stays as it is. With the source texts, the A block's
// button gives {"Button2", "OK: размещения", "Вычисляет результат. Число
// размещений из n по k: ..."}.
// The texts are translated in the context kAccessibleTextContext.
std::vector<ControlAccessibleText> AccessibleTextsOf(const Translator& translator);

}  // namespace combcalc
