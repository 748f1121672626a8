#include "definition/accessible_texts.h"

#include <initializer_list>
#include <utility>

#include "definition/main_window_definition.h"

namespace combcalc {

namespace {
// QString::arg with several arguments: %1 takes the first, %2 the second,
// in one pass.
std::string Arg(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        static_cast<std::size_t>(pattern[i + 1] - '1') < arguments.size()) {
      out += arguments.begin()[pattern[i + 1] - '1'];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}
}  // namespace

std::vector<ControlAccessibleText> AccessibleTextsOf(const TranslateText& translate) {
  const AccessibleTextTemplates& texts = AccessibleTexts();
  std::vector<ControlAccessibleText> out;
  // A control the block does not have (the k box of the block of n alone)
  // gets no texts.
  const auto add = [&](std::string_view control, std::string name, std::string description) {
    if (!control.empty()) out.push_back({control, std::move(name), std::move(description)});
  };
  for (const BlockDefinition& block : BlockDefinitions()) {
    const std::string quantity = translate(block.quantity);
    const std::string meaning = translate(block.meaning);
    const std::string labelDescription = Arg(translate(texts.labelDescription), {meaning});
    // A label's name holds its caption and the block's quantity; all of a
    // block's labels share one description.
    const auto label = [&](const LabelDefinition& l, std::string_view nameTemplate,
                           std::string_view caption) {
      add(l.name, Arg(translate(nameTemplate), {caption, quantity}), labelDescription);
    };
    label(block.letter, texts.letterName, block.letter.text);
    label(block.index, texts.indexName, block.index.text);
    label(block.upperIndex, texts.upperIndexName, block.upperIndex.text);
    // The bar label says what it draws, not its "_".
    label(block.bar, texts.barName, block.letter.text);
    add(block.kBox, Arg(translate(texts.kBoxName), {quantity}),
        Arg(translate(texts.kBoxDescription), {meaning}));
    add(block.nBox, Arg(translate(texts.nBoxName), {quantity}),
        Arg(translate(texts.nBoxDescription), {meaning}));
    add(block.resultBox, Arg(translate(texts.resultBoxName), {quantity}),
        Arg(translate(texts.resultBoxDescription), {meaning}));
    add(block.button, Arg(translate(texts.buttonName), {kButtonCaption, quantity}),
        Arg(translate(texts.buttonDescription), {meaning}));
  }
  for (const PanelDefinition& panel : PanelDefinitions()) {
    // The corner's name says "n\k" in words and has no %1.
    add(panel.name, Arg(translate(panel.accessibleName), {panel.caption}),
        translate(panel.accessibleDescription));
  }
  return out;
}

}  // namespace combcalc
