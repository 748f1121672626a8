// Marks a toolkit-free text for Qt's translation tools: lupdate, told that
// this is QT_TRANSLATE_NOOP, files the text under the context given, and
// the front end translates it there. The text is the Russian source, the
// window's own language.
#pragma once

#define COMBCALC_TRANSLATABLE(context, text) text
