// The accessible texts both front ends take from the definition tables:
// one entry for each control there is, the translation applied to every
// template and argument, each marker filled once.
#include "definition/accessible_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "definition/main_window_definition.h"

namespace combcalc {
namespace {

// Finds one control's texts by a linear search. The reference points into texts, so the vector
// must outlive it; each test here keeps its vector in a local variable. A missing control throws
// with its name, which ends the test with a readable failure instead of a read past the end.
const ControlAccessibleText& Of(const std::vector<ControlAccessibleText>& texts,
                                std::string_view control) {
  for (const ControlAccessibleText& text : texts) {
    if (text.control == control) return text;
  }
  throw std::runtime_error("no accessible texts for " + std::string(control));
}

// Builds the expected names from the keyboard order, which gives boxes, buttons and panels, and
// from the labels of each block, which take no focus and so are not in that order.
TEST(AccessibleTextsOfTest, EveryControlOnceAndNoControlThatIsNotThere) {
  const std::vector<ControlAccessibleText> texts = AccessibleTextsOf(Untranslated);
  std::set<std::string_view> expected;
  for (const KeyboardStop& stop : KeyboardOrder()) expected.insert(stop.control);
  for (const BlockDefinition& b : BlockDefinitions()) {
    for (const LabelDefinition* l : {&b.letter, &b.index, &b.upperIndex, &b.bar}) {
      // A block that lacks a label, such as an upper index, leaves the name empty; an empty name
      // in the expected set would match no control.
      if (!l->name.empty()) expected.insert(l->name);
    }
  }
  std::set<std::string_view> got;
  for (const ControlAccessibleText& text : texts) {
    // The set swallows a repeated control, so the comparison below could not notice it; the result
    // of insert does.
    EXPECT_TRUE(got.insert(text.control).second) << text.control << " twice";
    EXPECT_FALSE(text.name.empty()) << text.control;
    EXPECT_FALSE(text.description.empty()) << text.control;
  }
  EXPECT_EQ(got, expected);
  // The boxes are three for each of 14 blocks less the k box that the block of n alone lacks: 42 -
  // 1 = 41.
  EXPECT_EQ(texts.size(), 103u);  // 43 labels, 41 boxes, 14 buttons, 5 panels
}

// With the translation that changes nothing, names are compared whole and descriptions only by
// their beginning, so the later wording of a description can change without touching this table.
TEST(AccessibleTextsOfTest, SourceTextsComposeAsTheWindowSpeaksThem) {
  const std::vector<ControlAccessibleText> texts = AccessibleTextsOf(Untranslated);
  struct Case {
    std::string_view control;
    std::string_view name;
    std::string_view descriptionStart;
  };
  for (const Case& c : {
           Case{"Button2", "OK: размещения", "Вычисляет результат. Число размещений из n по k"},
           Case{"Edit17", "n: беспорядки", "Целое число n. Число беспорядков"},
           Case{"Label4", "черта над буквой A: размещения с повторениями", "Часть обозначения. "},
           Case{"Label25", "верхний индекс *k: различимые предметы, различимые ящики, без пустых",
                "Часть обозначения. "},
           Case{"Panel4", "НЕ РА, неразличимые предметы: строка блоков T и W", "Заголовок строки"},
           Case{"Panel5", "угол таблицы: по строкам предметы n, по столбцам ящики k", "Таблица"},
       }) {
    const ControlAccessibleText& text = Of(texts, c.control);
    EXPECT_EQ(text.name, c.name) << c.control;
    EXPECT_TRUE(text.description.starts_with(c.descriptionStart))
        << c.control << ": " << text.description;
  }
}

// A translation may reorder the markers, and an argument that holds a
// marker of its own is not filled again.
TEST(AccessibleTextsOfTest, TranslationsReorderMarkersAndArgumentsStayAsTheyAre) {
  const AccessibleTextTemplates& templates = AccessibleTexts();
  const std::string_view quantity = BlockDefinitions()[0].quantity;
  const auto translate = [&](std::string_view /*context*/, std::string_view source) -> std::string {
    // Swaps the order of the two arguments: %1 is the button's caption, %2 the quantity.
    if (source == templates.buttonName) return "%2 (%1)";
    // The translated quantity carries markers itself. Filling %2 and then searching the whole
    // result for %1 would put OK inside the quantity; the expected name keeps x%2%1y as it is.
    if (source == quantity) return "x%2%1y";
    return std::string(source);
  };
  const std::vector<ControlAccessibleText> texts = AccessibleTextsOf(translate);
  EXPECT_EQ(Of(texts, BlockDefinitions()[0].button).name, "x%2%1y (OK)");
  EXPECT_EQ(Of(texts, BlockDefinitions()[0].nBox).name, "n: x%2%1y");
  // The second block's quantity is not translated here, yet its button still takes the reordered
  // template.
  EXPECT_EQ(Of(texts, BlockDefinitions()[1].button).name, "размещения с повторениями (OK)");
}

}  // namespace
}  // namespace combcalc
