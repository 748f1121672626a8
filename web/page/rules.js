// The end of page-rules.js, after the rules compiled from web/page_rules.cpp:
// the page's calls of them, as self.COMBCALC_RULES. The compiled code is
// plain JavaScript, ready as soon as this script has run.
//
// shownErrorText(message): what the error box shows of a message.
// accessibleLanguage(uiLanguages, spoken): the language of what assistive
// technology hears for the browser's languages, most wanted first, and the
// languages the page has texts in.
self.COMBCALC_RULES = (() => {
  "use strict";

  const module = {print() {}, printErr() {}};
  CombcalcPageRules(module);

  // The texts one after the other in the module's buffer, each in UTF-16
  // units as the page's strings are.
  function write(texts) {
    const units = texts.reduce((sum, text) => sum + text.length, 0);
    let at = module._CombcalcRulesBuffer(units) / 2;
    // Read the heap only now: the call may have grown the memory.
    const heap = module.HEAPU16;
    for (const text of texts) {
      for (let i = 0; i < text.length; ++i) heap[at + i] = text.charCodeAt(i);
      at += text.length;
    }
    return units;
  }

  function read(units) {
    const at = module._CombcalcRulesAnswer() / 2;
    return String.fromCharCode(...module.HEAPU16.subarray(at, at + units));
  }

  const ended = list => Array.from(list, text => String(text) + "\0");

  return {
    shownErrorText(message) {
      return read(module._CombcalcShownErrorText(write([String(message)])));
    },
    accessibleLanguage(uiLanguages, spoken) {
      write([...ended(uiLanguages), ...ended(spoken)]);
      return read(module._CombcalcAccessibleLanguage(uiLanguages.length, spoken.length));
    },
  };
})();
