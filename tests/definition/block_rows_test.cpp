#include <gtest/gtest.h>

#include <array>

#include "definition/main_window_definition.h"
#include "engine/routine_table.h"

namespace combcalc {
namespace {

// Each routine has its block, and each block its routine: a row left at
// the default RoutineId, or two rows for one routine, would leave a routine
// out of the window and the page.
TEST(BlockRowsTest, EveryRoutineHasExactlyOneBlock) {
  std::array<int, kRoutineCount> blocks{};
  for (const BlockDefinition& block : BlockDefinitions()) {
    ASSERT_LT(IndexOf(block.routine), kRoutineCount) << block.button << " names no routine";
    ++blocks[IndexOf(block.routine)];
  }
  for (const CountingRoutine& routine : AllCountingRoutines()) {
    EXPECT_EQ(blocks[IndexOf(routine.id)], 1) << routine.name;
  }
}

}  // namespace
}  // namespace combcalc
