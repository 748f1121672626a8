// The rules the page applies on its own thread, compiled to JavaScript
// (page-rules.js): what the error box shows of a message and the language
// of what assistive technology hears. The page needs both also where the
// browser refuses WebAssembly or starts no worker, and the accessible
// texts follow a change of the browser's languages at once, so they run
// neither in the workers nor as WebAssembly. Texts go in and out as UTF-16
// in one buffer, as the page's strings are; the answer stays there until
// the next call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "definition/accessible_language_rule.h"
#include "text/shown_error_ends.h"

namespace {

std::u16string& Buffer() {
  static std::u16string buffer;
  return buffer;
}

// Language tags are ASCII; any other unit stands for itself as a byte that
// no tag holds, so it never matches.
std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (const char16_t unit : text) narrow += unit < 0x80 ? static_cast<char>(unit) : '\x80';
  return narrow;
}

// The first `count` texts at the start of the buffer, each ended by a NUL.
std::vector<std::string> Texts(std::u16string_view& rest, std::size_t count) {
  std::vector<std::string> texts;
  for (; count > 0; --count) {
    const std::size_t end = rest.find(u'\0');
    texts.push_back(Narrow(rest.substr(0, end)));
    rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
  }
  return texts;
}

}  // namespace

extern "C" {

// Room for `units` UTF-16 units of input; its address, valid until the
// next call.
EMSCRIPTEN_KEEPALIVE char16_t* CombcalcRulesBuffer(std::size_t units) {
  Buffer().resize(units);
  return Buffer().data();
}

// The answer of the last call, at the start of the buffer.
EMSCRIPTEN_KEEPALIVE const char16_t* CombcalcRulesAnswer() {
  return Buffer().data();
}

// What the error box shows of the message in the buffer's first `units`
// units (ShownErrorEnds); returns its length in units.
EMSCRIPTEN_KEEPALIVE std::size_t CombcalcShownErrorText(std::size_t units) {
  Buffer() = combcalc::ShownErrorEnds(std::u16string_view(Buffer()).substr(0, units));
  return Buffer().size();
}

// The accessible language (ChooseAccessibleLanguage) for the browser's
// `uiCount` languages, most wanted first, and the `spokenCount` languages
// the page has texts in after them; returns its length in units.
EMSCRIPTEN_KEEPALIVE std::size_t CombcalcAccessibleLanguage(std::size_t uiCount,
                                                            std::size_t spokenCount) {
  std::u16string_view rest = Buffer();
  const std::vector<std::string> uiLanguages = Texts(rest, uiCount);
  const std::vector<std::string> spoken = Texts(rest, spokenCount);
  const std::string language = combcalc::ChooseAccessibleLanguage(uiLanguages, spoken);
  Buffer().assign(language.begin(), language.end());
  return Buffer().size();
}

}  // extern "C"
