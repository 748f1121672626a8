// The calculator's window in the page: built from the definition tables
// (definition.js), with the desktop window's keyboard order, focus rules,
// click road and error box. The computations run in a Web Worker
// (worker.js), so the page keeps painting while one runs; until it answers
// the page shows the wait cursor and takes no input, as the desktop window
// does.
"use strict";

(() => {
  const definition = self.COMBCALC_WINDOW;

  // --- texts shared with the desktop window's rules ------------------------

  // The application title: the module file's name without its folder and
  // without everything from its first full stop on, every character after
  // the first in lower case ("CombCalc.js" gives "Combcalc").
  function applicationTitleFromFileName(path) {
    let name = path.slice(path.lastIndexOf("/") + 1);
    const stop = name.indexOf(".");
    if (stop >= 0) name = name.slice(0, stop);
    if (name === "") return name;
    const first = name.codePointAt(0) > 0xffff ? 2 : 1;
    return name.slice(0, first) + name.slice(first).toLowerCase();
  }

  // What the error box shows of a message: the whole message while it is
  // short; a very long one keeps its first and last kShownEnds UTF-16 units
  // around a line holding "…" (never splitting a surrogate pair). Long runs
  // without spaces are wrapped by the box's style.
  const kShownEnds = 400;
  function shownErrorText(message) {
    if (message.length <= 2 * kShownEnds + 1) return message;
    const isHigh = unit => unit >= 0xd800 && unit <= 0xdbff;
    const isLow = unit => unit >= 0xdc00 && unit <= 0xdfff;
    let head = kShownEnds;
    if (isHigh(message.charCodeAt(head - 1))) --head;
    let tail = message.length - kShownEnds;
    if (isLow(message.charCodeAt(tail))) ++tail;
    return message.slice(0, head) + "\n\u2026\n" + message.slice(tail);
  }

  // The decimal separator of the browser's language; "." when it has none.
  // The module applies the desktop's rule for items that are not one
  // character.
  function browserDecimalSeparator() {
    try {
      const language = navigator.language || undefined;
      const part = new Intl.NumberFormat(language).formatToParts(1.5).find(p => p.type === "decimal");
      return part ? part.value : ".";
    } catch (error) {
      return ".";
    }
  }

  // --- the window ----------------------------------------------------------

  // The largest text a desktop box holds (QLineEdit's maximum length).
  const kLongestBoxText = 32767;

  const form = document.createElement("div");
  form.id = definition.name;
  form.setAttribute("role", "main");
  form.setAttribute("aria-label", definition.caption);
  // Its name is the caption, which stays in the window's own language.
  form.lang = definition.accessibleLanguageRule.source;
  form.style.setProperty("--form-width", `${definition.width}px`);
  form.style.setProperty("--form-height", `${definition.height}px`);
  form.style.setProperty("--narrow-form-height", `${definition.narrowHeight}px`);
  form.style.setProperty("--font-pixels", `${definition.baseFontPixels}px`);

  const px = value => `${value}px`;
  // The custom properties inherit: every control sets all of its own.
  function place(element, control) {
    const set = (name, value) => element.style.setProperty(name, value);
    set("--left", px(control.left));
    set("--top", px(control.top));
    set("--width", control.width !== undefined ? px(control.width) : "auto");
    set("--height", control.height !== undefined ? px(control.height) : "auto");
    set("--font-pixels", px(control.fontPixels));
    const narrow = control.narrow;
    set("--narrow-left", px(narrow.left));
    set("--narrow-top", px(narrow.top !== undefined ? narrow.top : narrow.middle));
    set("--narrow-width",
        narrow.width !== undefined ? px(narrow.width)
        : narrow.right !== undefined ? `calc(100% - ${narrow.left + narrow.right}px)` : "auto");
    set("--narrow-height", narrow.height !== undefined ? px(narrow.height) : "auto");
    set("--narrow-font-pixels", px(narrow.fontPixels));
  }

  const controls = new Map();
  // In stacking order: every later control lies in front of earlier ones.
  for (const control of definition.controls) {
    let element;
    if (control.kind === "label") {
      element = document.createElement("div");
      element.className = `label ${control.sort}`;
      element.setAttribute("role", "img");
      element.textContent = control.text;
    } else if (control.kind === "box") {
      element = document.createElement("input");
      element.type = "text";
      element.className = control.readOnly ? "box result" : "box";
      element.value = control.text;
      element.readOnly = control.readOnly;
      element.maxLength = kLongestBoxText;
      element.spellcheck = false;
      element.autocomplete = "off";
      element.setAttribute("autocapitalize", "off");
      element.setAttribute("autocorrect", "off");
      // The digit keyboard, which still takes any text the rules read
      // ("-5", "$1F").
      if (!control.readOnly) element.inputMode = "numeric";
    } else if (control.kind === "button") {
      element = document.createElement("button");
      element.type = "button";
      element.className = "button";
      element.textContent = control.text;
    } else {
      element = document.createElement("div");
      element.className = "panel";
      element.setAttribute("role", "heading");
      element.setAttribute("aria-level", "2");
      element.textContent = control.text;
    }
    element.id = control.name;
    place(element, control);
    if (control.tabStop !== undefined) element.tabIndex = control.tabStop ? 0 : -1;
    form.append(element);
    controls.set(control.name, element);
  }
  // Read after the caption's heading.
  document.getElementById("Caption").after(form);

  // What assistive technology hears: the accessible names and descriptions
  // in the language that the desktop window's rule (its table in
  // definition.js) gives for the browser's languages: the first of them
  // that the window speaks, else the foreign language ("de-DE, en-US" and
  // "de-DE, fr-FR" give English, "ru, en" Russian). The captions stay as
  // they are in every language.
  function accessibleLanguage(uiLanguages) {
    const rule = definition.accessibleLanguageRule;
    let namesALanguage = false;
    for (const uiLanguage of uiLanguages) {
      let end = uiLanguage.length;
      for (const c of rule.subtagEnds) {
        const at = uiLanguage.indexOf(c);
        if (at >= 0 && at < end) end = at;
      }
      const language = uiLanguage.slice(0, end).toLowerCase();
      if (definition.accessibleLanguages.includes(language)) return language;
      namesALanguage = namesALanguage || !rule.noLanguage.includes(language);
    }
    const speaksForeign = definition.accessibleLanguages.includes(rule.foreign);
    return namesALanguage && speaksForeign ? rule.foreign : rule.source;
  }

  const announcement = document.getElementById("ResultAnnouncement");

  // Each text is marked with its own language: the accessible texts with
  // the chosen one, the caption (the window's name and title) with the
  // window's own, the error box with English.
  function applyAccessibleTexts() {
    const languages = navigator.languages && navigator.languages.length > 0 ? navigator.languages : [navigator.language || ""];
    const language = accessibleLanguage(languages);
    for (const control of definition.controls) {
      const element = controls.get(control.name);
      element.setAttribute("aria-label", control.accessibleName[language]);
      element.setAttribute("aria-description", control.accessibleDescription[language]);
      element.lang = language;
    }
    announcement.lang = language;
    document.documentElement.lang = language;
    document.documentElement.dataset.accessibleLanguage = language;
  }
  applyAccessibleTexts();

  const keyboardOrder = definition.keyboardOrder.map(stop => ({
    element: controls.get(stop.control),
    tabStop: stop.tabStop,
  }));

  // --- focus and keys --------------------------------------------------------

  // Focus from the keyboard selects a box's whole text; a click into a box
  // places the caret, as the browser does by itself.
  function focusFromKeyboard(element) {
    element.focus();
    if (element instanceof HTMLInputElement) element.select();
  }

  function positionOf(element) {
    return keyboardOrder.findIndex(stop => stop.element === element);
  }

  // Tab and Shift+Tab: the next tab stop, wrapping at both ends; from
  // outside the order forwards starts at the first stop and backwards at
  // the last.
  function moveByTab(from, forward) {
    const count = keyboardOrder.length;
    let position = positionOf(from);
    if (position < 0) position = forward ? -1 : count;
    for (let step = 0; step < count; ++step) {
      position = (((forward ? position + 1 : position - 1) % count) + count) % count;
      if (keyboardOrder[position].tabStop) {
        focusFromKeyboard(keyboardOrder[position].element);
        return;
      }
    }
  }

  // The arrow keys on an OK button or a header panel: the neighbour in the
  // whole order, panels included.
  function moveByArrow(from, forward) {
    const count = keyboardOrder.length;
    const position = positionOf(from);
    if (position < 0) return;
    focusFromKeyboard(keyboardOrder[(((position + (forward ? 1 : -1)) % count) + count) % count].element);
  }

  const kArrows = {ArrowRight: true, ArrowDown: true, ArrowLeft: false, ArrowUp: false};

  let busy = false;
  const errorBox = document.getElementById("ErrorBox");
  const errorBoxOk = document.getElementById("ErrorBoxOK");

  function swallow(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
  }

  document.addEventListener(
    "keydown",
    event => {
      if (busy) {
        swallow(event);
        return;
      }
      if (errorBox.open) {
        // One button: Tab stays on it; Enter, Space and Esc close the box.
        if (event.key === "Tab") {
          event.preventDefault();
          errorBoxOk.focus();
        }
        return;
      }
      if (event.altKey || event.metaKey) return;
      const focused = document.activeElement;
      if (event.key === "Tab" && !event.ctrlKey) {
        event.preventDefault();
        moveByTab(focused, !event.shiftKey);
      } else if (event.key in kArrows && (focused.classList.contains("button") || focused.classList.contains("panel"))) {
        event.preventDefault();
        moveByArrow(focused, kArrows[event.key]);
      }
    },
    true,
  );
  // While a computation runs nothing reaches the window.
  for (const type of ["keypress", "keyup", "beforeinput", "paste", "cut", "drop", "mousedown", "click", "dblclick", "wheel", "contextmenu"]) {
    document.addEventListener(
      type,
      event => {
        if (busy) swallow(event);
      },
      {capture: true, passive: false},
    );
  }
  // The window's surface, its labels and panels take no focus from the
  // mouse: a click there leaves the focus where it was.
  form.addEventListener("mousedown", event => {
    if (!(event.target instanceof HTMLInputElement) && !(event.target instanceof HTMLButtonElement)) {
      event.preventDefault();
    }
  });

  // --- the error box ---------------------------------------------------------

  let applicationTitle = applicationTitleFromFileName("combcalc.js");
  let focusBeforeErrorBox = null;

  // The message goes in as text, never as markup.
  function showErrorBox(message) {
    focusBeforeErrorBox = document.activeElement;
    document.getElementById("ErrorBoxTitle").textContent = applicationTitle;
    document.getElementById("ErrorBoxText").textContent = shownErrorText(message);
    errorBox.showModal();
    errorBoxOk.focus();
  }

  errorBoxOk.addEventListener("click", () => errorBox.close());
  errorBox.addEventListener("close", () => {
    const focused = focusBeforeErrorBox;
    focusBeforeErrorBox = null;
    // Back where it was, without selecting anything anew.
    if (focused && focused !== document.body && document.contains(focused)) focused.focus();
  });

  // --- the computations ----------------------------------------------------

  let worker = null;
  let nextRequest = 1;
  let pending = null;

  function setBusy(value) {
    busy = value;
    document.documentElement.classList.toggle("busy", value);
    document.getElementById("Busy").hidden = !value;
    form.setAttribute("aria-busy", value ? "true" : "false");
  }

  // The live region speaks only a change: a result equal to the last one
  // is put in afresh after the region has been empty for a moment.
  let announcementTimer = 0;
  function announce(text) {
    clearTimeout(announcementTimer);
    if (announcement.textContent !== text) {
      announcement.textContent = text;
      return;
    }
    announcement.textContent = "";
    announcementTimer = setTimeout(() => {
      announcement.textContent = text;
    }, 100);
  }

  function finishClick(ok, text) {
    const click = pending;
    pending = null;
    setBusy(false);
    if (ok) {
      const resultBox = controls.get(click.block.resultBox);
      resultBox.value = text;
      // The beginning of a long result shows, as in the desktop window.
      resultBox.setSelectionRange(0, 0);
      resultBox.scrollLeft = 0;
      announce(text);
    } else {
      showErrorBox(text);
    }
    document.dispatchEvent(
      new CustomEvent("combcalc:answered", {detail: {ok, milliseconds: performance.now() - click.started}}),
    );
  }

  const ready = {worker: false, fonts: false};
  function markReadyPart(part) {
    ready[part] = true;
    if (ready.worker && ready.fonts && document.documentElement.dataset.ready !== "true") {
      document.documentElement.dataset.ready = "true";
      performance.mark("combcalc:ready");
    }
  }

  function startWorker() {
    worker = new Worker("worker.js");
    worker.onmessage = event => {
      const message = event.data;
      if (message.type === "ready") {
        applicationTitle = applicationTitleFromFileName(message.moduleFile);
        markReadyPart("worker");
      } else if (message.type === "answer") {
        if (pending && message.id === pending.id) finishClick(message.ok, message.text);
      } else if (message.type === "failed") {
        restartAfterFailure(message.text);
      }
    };
    worker.onerror = event => {
      event.preventDefault();
      restartAfterFailure(event.message || "Unknown error.");
    };
    worker.postMessage({type: "start", separator: browserDecimalSeparator()});
  }

  // The module broke down (out of memory, say): the click ends with the
  // error box, and a fresh worker takes the next one.
  function restartAfterFailure(text) {
    worker.terminate();
    startWorker();
    if (pending) finishClick(false, text);
  }

  function click(block) {
    if (busy) return;
    // Both texts as they stand now; the module converts the k text first.
    const kText = block.kBox ? controls.get(block.kBox).value : "";
    const nText = controls.get(block.nBox).value;
    pending = {id: nextRequest++, block, started: performance.now()};
    setBusy(true);
    worker.postMessage({type: "click", id: pending.id, routine: block.routine, kText, nText});
  }

  for (const block of definition.blocks) {
    controls.get(block.button).addEventListener("click", () => click(block));
  }

  // Later results take a changed language's separator, results already
  // shown keep theirs; the accessible texts follow the language at once.
  window.addEventListener("languagechange", () => {
    worker.postMessage({type: "start", separator: browserDecimalSeparator()});
    applyAccessibleTexts();
  });

  startWorker();
  document.fonts.ready.then(() => markReadyPart("fonts"));

  // Offline after one visit: service-worker.js keeps every file of the
  // site, as one build. Browsers give service workers only to pages served
  // over http(s).
  if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("service-worker.js", {updateViaCache: "none"}).catch(error => {
        console.warn(`combcalc works online only: ${error}`);
      });
    });
  }

  // No control is named for the first focus: the first tab stop gets it,
  // with its text selected.
  focusFromKeyboard(keyboardOrder.find(stop => stop.tabStop).element);
})();
