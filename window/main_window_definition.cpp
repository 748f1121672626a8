/*
 * Holds the calculator blocks as one constant table that the window walks to create its controls,
 * so row order decides creation order. In each row the n box starts 24 pixels below a k box 28
 * high, as with tops 160 and 136, so the two overlap by four.
 */
#include "window/main_window_definition.h"

#include <array>

namespace combcalc {

namespace {
// clang-format off
constexpr auto kBlocks = std::to_array<BlockDefinition>({
    {"Button2", "Arrangements", "arrangements", "Edit4", "Edit5", "Edit6", "1",
     {8, 192}, {80, 136}, {80, 160}, {80, 200},
     {"Label5", "A", {40, 144}}, {"Label6", "n", {64, 160}}, {"Label7", "k", {64, 136}}, {}},
    {"Button1", "IntPower", "arrangements with repetition", "Edit1", "Edit2", "Edit3", "1",
     {8, 72}, {80, 16}, {80, 40}, {80, 80},
     {"Label1", "A", {40, 24}}, {"Label2", "n", {64, 40}}, {"Label3", "k", {64, 16}},
     {"Label4", "_", {40, -8}}},
    {"Button3", "Combinations", "combinations", "Edit7", "Edit8", "Edit9", "1",
     {8, 432}, {80, 376}, {80, 400}, {80, 440},
     {"Label8", "C", {40, 384}}, {"Label9", "n", {64, 400}}, {"Label10", "k", {64, 376}}, {}},
});
// clang-format on
}  // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const BlockDefinition> BlockDefinitions() { return kBlocks; }

}  // namespace combcalc
