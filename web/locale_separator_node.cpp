// The user's decimal separator for combcalc-cli.js under Node: the locale
// named by LC_ALL, LC_NUMERIC or LANG, the first that is set, as the desktop
// build's Qt reads it, with the separator that the JavaScript engine's
// Intl.NumberFormat gives for that locale. "C", "POSIX" and names Intl does
// not know give ".".
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "text/decimal_separator.h"
#include "text/locale_separator.h"

namespace {

// A UTF-8 string from malloc that the caller frees.
// clang-format off
EM_JS(char*, LocaleDecimalItem, (), {
  let item = ".";
  try {
    const env = (typeof process === "object" && process.env) || {};
    const name = [env.LC_ALL, env.LC_NUMERIC, env.LANG].find(value => value) || "C";
    const language = name.split(/[.@]/)[0].split("_").join("-");
    if (language !== "C" && language !== "POSIX") {
      const found = Intl.NumberFormat.supportedLocalesOf([language]);
      if (found.length > 0) {
        const part = new Intl.NumberFormat(found[0]).formatToParts(1.5)
                         .find(p => p.type === "decimal");
        if (part) item = part.value;
      }
    }
  } catch (e) {
    item = ".";
  }
  const bytes = lengthBytesUTF8(item) + 1;
  const text = _malloc(bytes);
  stringToUTF8(item, text, bytes);
  return text;
});
// clang-format on

}  // namespace

namespace combcalc {

std::string ReadLocaleDecimalSeparator() {
  const std::unique_ptr<char, decltype(&std::free)> item(LocaleDecimalItem(), &std::free);
  return SeparatorFromLocaleItem(item.get());
}

void UpdateDecimalSeparatorFromLocale() {
  SetDecimalSeparator(ReadLocaleDecimalSeparator());
}

}  // namespace combcalc
