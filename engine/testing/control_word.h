// Test-only entry point of the arithmetic mode (arithmetic_mode.h): the
// tests read back what the engine loaded into the x87 unit. No product
// path reads the control word.
#pragma once

#include <cstdint>

#include "engine/numeric_types.h"

namespace combcalc {

#if COMBCALC_X87_EXTENDED
// The control word the x87 unit holds now (reserved bit 6 reads as 1).
std::uint16_t CurrentControlWord();
#endif

}  // namespace combcalc
