// page-rules.js under Node: the page's calls of the rules hand every UTF-16
// unit to the C++ side and back (pairs, lone halves, NUL), whatever the
// length, and the language lists reach it as the lists they are.
//
//   node page_rules_test.js PAGE_RULES_JS
"use strict";

const assert = require("node:assert/strict");

globalThis.self = globalThis;
require(require("node:path").resolve(process.argv[2]));
const rules = self.COMBCALC_RULES;

const kEnds = 400;
const cut = "\n\u2026\n";
const pair = "\u{1F600}";

const messages = [
  // [name, message, shown]
  ["short, with NUL and lone halves", "a\0b\uD800c\uDC00", "a\0b\uD800c\uDC00"],
  ["a pair astride either cut", "a".repeat(kEnds - 1) + pair + "b".repeat(10) + pair + "c".repeat(kEnds - 1),
   "a".repeat(kEnds - 1) + cut + "c".repeat(kEnds - 1)],
  ["longer than the box's longest text", "7".repeat(40000) + "\0end",
   "7".repeat(kEnds) + cut + "7".repeat(kEnds - 4) + "\0end"],
];
for (const [name, message, shown] of messages) {
  assert.equal(rules.shownErrorText(message), shown, name);
}

const spoken = ["en", "ru"];
const languages = [
  // [name, browser languages, spoken, chosen]
  ["an empty entry names no language", ["", "de-DE", "en-US"], spoken, "en"],
  ["none at all", [], spoken, "ru"],
  ["the foreign language only where the page speaks it", ["fr"], ["ru"], "ru"],
  ["a tag outside ASCII names a language", ["\u0440\u0443"], spoken, "en"],
  ["each entry read on its own", ["C", "ru-RU"], spoken, "ru"],
];
for (const [name, uiLanguages, languagesSpoken, chosen] of languages) {
  assert.equal(rules.accessibleLanguage(uiLanguages, languagesSpoken), chosen, name);
}
// A long message before leaves nothing behind for the next call.
rules.shownErrorText("x".repeat(50000));
assert.equal(rules.accessibleLanguage(["en"], spoken), "en");
console.log(`page_rules_test: ${messages.length + languages.length + 1} cases passed`);
