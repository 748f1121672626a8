// What assistive technology hears: the accessible names and descriptions
// (window-texts.js) in the language that the desktop window's rule
// (page-rules.js) gives for the browser's languages, and the live region
// that speaks a new result. The window is drawn before these texts come.
"use strict";

(() => {
  const page = self.COMBCALC_PAGE;
  const {definition, controls} = page;

  // The texts join the tables that the window was built from, so that
  // the page holds one definition of each control.
  const texts = self.COMBCALC_WINDOW_TEXTS;
  for (const control of definition.controls) Object.assign(control, texts.controls[control.name]);
  for (const [key, value] of Object.entries(texts)) {
    if (key !== "controls") definition[key] = value;
  }

  // The desktop window's rules that the page applies on its own thread,
  // compiled from the same C++ (page-rules.js).
  page.rules = self.COMBCALC_RULES;

  const announcement = document.getElementById("ResultAnnouncement");

  // The captions stay as they are in every language.
  page.currentAccessibleLanguage = () => {
    const languages = navigator.languages && navigator.languages.length > 0 ? navigator.languages : [navigator.language || ""];
    return page.rules.accessibleLanguage(languages, definition.accessibleLanguages);
  };

  // Each text is marked with its own language: the accessible texts with
  // the chosen one, the caption (the window's name and title) with the
  // window's own, the error box with English. A part of the controls at a
  // time, each part a task of its own, where the page may wait for them:
  // every changed language restyles its control.
  const kControlsPerTask = 32;
  // A newer language stops the parts still to come of an older one.
  let applying = 0;
  function applyAccessibleTexts(inParts) {
    const language = page.currentAccessibleLanguage();
    const generation = ++applying;
    const apply = from => {
      if (generation !== applying) return;
      const to = inParts ? Math.min(from + kControlsPerTask, definition.controls.length) : definition.controls.length;
      for (const control of definition.controls.slice(from, to)) {
        const element = controls.get(control.name);
        element.setAttribute("aria-label", control.accessibleName[language]);
        element.setAttribute("aria-description", page.resultDescriptions.get(control.name) ?? control.accessibleDescription[language]);
        element.lang = language;
      }
      if (to < definition.controls.length) {
        setTimeout(() => apply(to));
        return;
      }
      announcement.lang = language;
      document.documentElement.lang = language;
      document.documentElement.dataset.accessibleLanguage = language;
      page.markReadyPart("texts");
    };
    apply(0);
  }
  applyAccessibleTexts(true);

  // The accessible texts follow a changed language at once.
  window.addEventListener("languagechange", () => applyAccessibleTexts(false));

  // The live region speaks only a change: a result equal to the last one
  // is put in afresh after the region has been empty for a moment.
  let announcementTimer = 0;
  page.announce = text => {
    clearTimeout(announcementTimer);
    if (announcement.textContent !== text) {
      announcement.textContent = text;
      return;
    }
    announcement.textContent = "";
    announcementTimer = setTimeout(() => {
      announcement.textContent = text;
    }, 100);
  };
})();
