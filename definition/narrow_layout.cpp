#include "definition/narrow_layout.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace combcalc {

static_assert(WindowMetrics::kBoxFontPixels >= 16, "mobile browsers zoom into smaller boxes");
static_assert(WindowMetrics::kButton.width >= NarrowMetrics::kRow);

namespace {

// Whether a header panel heads a block: a column head (wider than high)
// the blocks below it whose OK button starts within its width, a row head
// those to its right whose button starts within its height.
bool Heads(const PanelDefinition& panel, const BlockDefinition& block) {
  const Place at = block.buttonAt;
  if (panel.size.width > panel.size.height) {
    return at.top >= panel.at.top + panel.size.height && at.left >= panel.at.left &&
           at.left < panel.at.left + panel.size.width;
  }
  return at.left >= panel.at.left + panel.size.width && at.top >= panel.at.top &&
         at.top < panel.at.top + panel.size.height;
}

// The table holds the blocks that both a column and a row head.
bool InTable(const BlockDefinition& block) {
  bool column = false;
  bool row = false;
  for (const PanelDefinition& p : PanelDefinitions()) {
    if (!Heads(p, block)) continue;
    (p.size.width > p.size.height ? column : row) = true;
  }
  return column && row;
}

// The index of the first block in the table that a panel heads, or -1.
int FirstHeadedBlock(const PanelDefinition& panel) {
  const auto blocks = BlockDefinitions();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (InTable(blocks[i]) && Heads(panel, blocks[i])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

NarrowLayout MakeNarrowLayout() {
  using M = NarrowMetrics;
  const auto blocks = BlockDefinitions();
  const auto panels = PanelDefinitions();
  // The panels before each block, in the window's reading order.
  std::vector<std::pair<int, const PanelDefinition*>> headed;
  int tableStart = static_cast<int>(blocks.size());
  for (const PanelDefinition& p : panels) {
    const int first = FirstHeadedBlock(p);
    if (first >= 0) tableStart = std::min(tableStart, first);
    headed.emplace_back(first, &p);
  }
  for (auto& [first, panel] : headed) {
    if (first < 0) first = tableStart;
  }
  std::stable_sort(headed.begin(), headed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second->at.top != b.second->at.top) return a.second->at.top < b.second->at.top;
    return a.second->at.left < b.second->at.left;
  });

  NarrowLayout layout;
  int y = M::kMargin;
  std::size_t nextPanel = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockDefinition& b = blocks[i];
    if (i > 0) y += M::kBlockGap;
    for (; nextPanel < headed.size() && headed[nextPanel].first == static_cast<int>(i);
         ++nextPanel) {
      layout.places[std::string(headed[nextPanel].second->name)] =
          NarrowPlace{M::kMargin, y, 0, M::kMargin, M::kRow, false, M::kFontPixels};
      y += M::kRow + M::kPanelGap;
    }
    // Across, the block keeps the window's offsets from its OK button.
    const auto across = [&](Place at) { return M::kMargin + at.left - b.buttonAt.left; };
    const bool hasK = !b.kBox.empty();
    const int kTop = y;
    const int nTop = hasK ? y + M::kRow + M::kRowGap : y;
    const int resultTop = nTop + M::kRow + M::kResultGap;
    const auto box = [&](std::string_view name, Place at, int top) {
      layout.places[std::string(name)] = NarrowPlace{
          across(at), top, 0, M::kMargin, M::kRow, false, WindowMetrics::kBoxFontPixels};
    };
    if (hasK) box(b.kBox, b.kBoxAt, kTop);
    box(b.nBox, b.nBoxAt, nTop);
    box(b.resultBox, b.resultBoxAt, resultTop);
    layout.places[std::string(b.button)] =
        NarrowPlace{across(b.buttonAt), resultTop, WindowMetrics::kButton.width, 0, M::kRow, false,
                    M::kFontPixels};
    const auto label = [&](const LabelDefinition& l, int middle, int fontPixels) {
      if (!l.name.empty()) {
        layout.places[std::string(l.name)] =
            NarrowPlace{across(l.at), middle, 0, 0, 0, true, fontPixels};
      }
    };
    const int letterMiddle = (kTop + nTop + M::kRow) / 2;
    label(b.letter, letterMiddle, WindowMetrics::kLetterFontPixels);
    label(b.upperIndex, kTop + M::kRow / 2, WindowMetrics::kIndexFontPixels);
    label(b.index, nTop + M::kRow / 2, WindowMetrics::kIndexFontPixels);
    // The bar keeps its height over the letter, which it partly covers.
    label(b.bar, letterMiddle + b.bar.at.top - b.letter.at.top, WindowMetrics::kLetterFontPixels);
    y = resultTop + M::kRow;
  }
  layout.height = y + M::kMargin;
  return layout;
}

}  // namespace combcalc
