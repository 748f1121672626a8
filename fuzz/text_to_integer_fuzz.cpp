// TextToInputInteger on arbitrary bytes: the value, or the conversion error
// with the complete text in its message, exactly as the plain reading of the
// input form says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/errors.h"
#include "fuzz/fuzz_check.h"
#include "tests/oracle/text_oracle.h"
#include "text/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace combcalc;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto expected = oracle::ReadInputInteger(text);
  try {
    const InputInteger value = TextToInputInteger(text);
    if (!expected) fuzzing::Fail(fuzzing::Shown(text) + " accepted as " + std::to_string(value));
    if (value != *expected) {
      fuzzing::Fail(fuzzing::Shown(text) + " read as " + std::to_string(value) + ", not " +
                    std::to_string(*expected));
    }
  } catch (const EConvertError& error) {
    if (expected)
      fuzzing::Fail(fuzzing::Shown(text) + " rejected; it is " + std::to_string(*expected));
    if (error.Message() != oracle::NotAnIntegerMessage(text)) {
      fuzzing::Fail(fuzzing::Shown(text) + " gives the message " + fuzzing::Shown(error.Message()));
    }
  }
  return 0;
}
