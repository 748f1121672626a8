// Toolkit-free texts in the user's language. COMBCALC_TRANSLATABLE marks a
// text for Qt's translation tools: lupdate, told that this is
// QT_TRANSLATE_NOOP, files the text under the context given, and the front
// end translates it there through a Translator. The text is the Russian
// source, the window's own language. Placeholders are %1, %2, ..., filled
// in after translation, so that a translation may reorder them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#define COMBCALC_TRANSLATABLE(context, text) text

namespace combcalc {

// (context, Russian source) -> the text in the user's language; the source
// where the language has no translation of it.
using Translator = std::function<std::string(std::string_view context, std::string_view source)>;
// The sources themselves.
std::string Untranslated(std::string_view context, std::string_view source);

// The pattern with %1, %2, ... %9 replaced by the arguments in one pass, so
// that an argument holding "%2" stays as it is; a "%" followed by anything
// else, or by a number beyond the arguments, stays. FilledText("%2 (%1)",
// {"a", "%1"}) gives "%1 (a)".
std::string FilledText(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace combcalc
