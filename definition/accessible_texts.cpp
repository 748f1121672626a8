#include "definition/accessible_texts.h"

#include <utility>

#include "definition/main_window_definition.h"

namespace combcalc {

std::vector<ControlAccessibleText> AccessibleTextsOf(const Translator& translator) {
  const auto translate = [&translator](std::string_view source) {
    return translator(kAccessibleTextContext, source);
  };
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
    const std::string labelDescription = FilledText(translate(texts.labelDescription), {meaning});
    // A label's name holds its caption and the block's quantity; all of a
    // block's labels share one description.
    const auto label = [&](const LabelDefinition& l, std::string_view nameTemplate,
                           std::string_view caption) {
      add(l.name, FilledText(translate(nameTemplate), {caption, quantity}), labelDescription);
    };
    label(block.letter, texts.letterName, block.letter.text);
    label(block.index, texts.indexName, block.index.text);
    label(block.upperIndex, texts.upperIndexName, block.upperIndex.text);
    // The bar label says what it draws, not its "_".
    label(block.bar, texts.barName, block.letter.text);
    add(block.kBox, FilledText(translate(texts.kBoxName), {quantity}),
        FilledText(translate(texts.kBoxDescription), {meaning}));
    add(block.nBox, FilledText(translate(texts.nBoxName), {quantity}),
        FilledText(translate(texts.nBoxDescription), {meaning}));
    add(block.resultBox, FilledText(translate(texts.resultBoxName), {quantity}),
        FilledText(translate(texts.resultBoxDescription), {meaning}));
    add(block.button, FilledText(translate(texts.buttonName), {kButtonCaption, quantity}),
        FilledText(translate(texts.buttonDescription), {meaning}));
  }
  for (const PanelDefinition& panel : PanelDefinitions()) {
    // The corner's name says "n\k" in words and has no %1.
    add(panel.name, FilledText(translate(panel.accessibleName), {panel.caption}),
        translate(panel.accessibleDescription));
  }
  return out;
}

}  // namespace combcalc
