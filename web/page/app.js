// The calculator's window in the page: built from the definition tables
// (definition.js), with the desktop window's keyboard order and focus
// rules. This script alone runs before the first paint, and it draws what
// that paint shows. The rest of the page follows once the window is on the
// screen, each concern in a script of its own, in this order: the
// accessible texts (window-texts.js and the rules of page-rules.js, in
// accessible.js), the error box (error-box.js), the result boxes' popover
// (popover.js), the computations (computations.js, which starts the Web
// Workers from combcalc.js) and the installable app (installed-app.js).
// They share self.COMBCALC_PAGE.
"use strict";

self.COMBCALC_PAGE = (() => {
  const definition = self.COMBCALC_WINDOW;

  // --- the window ----------------------------------------------------------

  const form = document.createElement("div");
  form.id = definition.name;
  form.setAttribute("role", "main");
  form.setAttribute("aria-label", definition.caption);
  // Its name is the caption, which stays in the window's own language.
  form.lang = definition.accessibleSourceLanguage;
  form.style.setProperty("--form-width", `${definition.width}px`);
  form.style.setProperty("--form-height", `${definition.height}px`);
  form.style.setProperty("--narrow-form-height", `${definition.narrowHeight}px`);
  form.style.setProperty("--font-pixels", `${definition.baseFontPixels}px`);

  const px = value => `${value}px`;
  // The custom properties inherit: every control sets all of its own, in
  // one declaration list, which the browser parses once.
  function place(element, control) {
    const narrow = control.narrow;
    const properties = [
      ["--left", px(control.left)],
      ["--top", px(control.top)],
      ["--width", control.width !== undefined ? px(control.width) : "auto"],
      ["--height", control.height !== undefined ? px(control.height) : "auto"],
      ["--font-pixels", px(control.fontPixels)],
      ["--narrow-left", px(narrow.left)],
      ["--narrow-top", px(narrow.top !== undefined ? narrow.top : narrow.middle)],
      ["--narrow-width",
       narrow.width !== undefined ? px(narrow.width)
       : narrow.right !== undefined ? `calc(100% - ${narrow.left + narrow.right}px)` : "auto"],
      ["--narrow-height", narrow.height !== undefined ? px(narrow.height) : "auto"],
      ["--narrow-font-pixels", px(narrow.fontPixels)],
    ];
    element.style.cssText = properties.map(([name, value]) => `${name}: ${value}`).join("; ");
  }

  function createControl(control) {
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
      element.maxLength = definition.longestBoxText;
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
    return element;
  }

  // In stacking order: every later control lies in front of earlier ones.
  // They are made a part at a time, each part a task of its own, so that
  // the page's thread answers in between; the window goes on the page
  // whole, after its last control.
  const controls = new Map();
  const kControlsPerTask = 32;
  const built = new Promise(resolve => {
    const build = from => {
      const to = Math.min(from + kControlsPerTask, definition.controls.length);
      for (const control of definition.controls.slice(from, to)) {
        const element = createControl(control);
        form.append(element);
        controls.set(control.name, element);
      }
      if (to < definition.controls.length) {
        setTimeout(() => build(to));
        return;
      }
      // Read after the caption's heading.
      document.getElementById("Caption").after(form);
      resolve();
    };
    build(0);
  });

  // --- focus and keys --------------------------------------------------------

  // Focus from the keyboard selects a box's whole text; a click into a box
  // places the caret, as the browser does by itself.
  function focusFromKeyboard(element) {
    element.focus();
    if (element instanceof HTMLInputElement) element.select();
  }

  // Where Tab, Shift+Tab and the arrow keys go from each stop is the
  // desktop window's rule, written out in definition.js.
  const stops = new Map(definition.keyboardOrder.map(stop => [stop.control, stop]));
  const stopOf = element => (element && controls.get(element.id) === element ? stops.get(element.id) : undefined);

  function moveByTab(from, forward) {
    const stop = stopOf(from);
    const to = stop ? stop.tab : definition.keyboardEntry;
    focusFromKeyboard(controls.get(forward ? to.forward : to.backward));
  }

  // The arrow keys, where the stop hands them on (an OK button or a header
  // panel); whether it did.
  function moveByArrow(from, forward) {
    const stop = stopOf(from);
    if (!stop || !stop.arrow) return false;
    focusFromKeyboard(controls.get(forward ? stop.arrow.forward : stop.arrow.backward));
    return true;
  }

  const kArrows = {ArrowRight: true, ArrowDown: true, ArrowLeft: false, ArrowUp: false};

  const errorBox = document.getElementById("ErrorBox");
  const errorBoxOk = document.getElementById("ErrorBoxOK");

  // Shared by the page's scripts; the later ones add their own parts.
  const page = {
    definition,
    form,
    controls,
    errorBox,
    focusFromKeyboard,
    moveByTab,
    // Whether a computation runs, during which nothing reaches the window.
    busy: false,
    // The texts a result box describes itself with after a click, in
    // place of the tables' description, as the desktop window's
    // accessible description follows its tooltip.
    resultDescriptions: new Map(),
    // Every digit of the exact count that each result box's description
    // gives, as its worker sent them: the description shows only some.
    resultDigits: new Map(),
    // Settled once every control is on the page.
    built,
  };

  function swallow(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
  }

  document.addEventListener(
    "keydown",
    event => {
      if (page.busy) {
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
      } else if (event.key in kArrows && moveByArrow(focused, kArrows[event.key])) {
        event.preventDefault();
      }
    },
    true,
  );
  // While a computation runs nothing reaches the window.
  for (const type of ["keypress", "keyup", "beforeinput", "paste", "cut", "drop", "mousedown", "click", "dblclick", "wheel", "contextmenu"]) {
    document.addEventListener(
      type,
      event => {
        if (page.busy) swallow(event);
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

  // A press of an OK button before the computations' script is there is
  // kept for it, the latest one only, as a press while one runs is refused.
  page.pressedEarly = null;
  built.then(() => {
    for (const block of definition.blocks) {
      controls.get(block.button).addEventListener("click", () => {
        if (page.click) page.click(block);
        else page.pressedEarly = block;
      });
    }
  });

  // --- the page's readiness ----------------------------------------------------

  // The page is ready once a worker has its module, the font is in place
  // and the accessible texts are applied.
  const ready = {worker: false, fonts: false, texts: false};
  page.markReadyPart = part => {
    ready[part] = true;
    if (Object.values(ready).every(Boolean) && document.documentElement.dataset.ready !== "true") {
      document.documentElement.dataset.ready = "true";
      performance.mark("combcalc:ready");
    }
  };

  // What follows the first paint starts once the window is on the screen,
  // so that the paint shares the line with nothing it does not draw; a
  // hidden page, or a browser that reports no paint, waits for it no
  // longer than kLongestPaint.
  const kLongestPaint = 1000;
  page.painted = new Promise(resolve => {
    setTimeout(resolve, document.hidden ? 0 : kLongestPaint);
    try {
      new PerformanceObserver(list => {
        if (list.getEntriesByName("first-contentful-paint").length > 0) resolve();
      }).observe({type: "paint", buffered: true});
    } catch (error) {
      resolve();
    }
  });

  // A script of the site, run in the order of the calls. A page opened
  // from disk may fetch no file, but it may load scripts.
  page.loadScript = src =>
    new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.async = false;
      script.onload = () => resolve();
      script.onerror = () => reject(new Error(`${src} did not load`));
      document.head.append(script);
    });

  // The bytes of a base64 text, without a call per character: with one,
  // the font's bytes took longer than the window's construction.
  page.bytesOf = base64 => {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  };

  // The font comes as bytes with the page's scripts (dejavu-sans.js): a page
  // opened from disk may fetch no font file. It is added in a task of its
  // own, between two parts of the window, which goes on the page after it.
  setTimeout(() => {
    const font = new FontFace("combcalc DejaVu Sans", page.bytesOf(self.COMBCALC_FONT));
    document.fonts.add(font);
    font.load().then(
      () => page.markReadyPart("fonts"),
      () => page.markReadyPart("fonts"),
    );
  });

  Promise.all([built, page.painted]).then(() => {
    for (const script of ["page-rules.js", "window-texts.js", "accessible.js", "error-box.js", "popover.js",
                          "computations.js", "installed-app.js"]) {
      page.loadScript(script).catch(error => console.warn(`combcalc: ${error.message}`));
    }
  });

  // No control is named for the first focus: the first tab stop gets it,
  // with its text selected. It waits for the first paint, in a task of its
  // own, since a focus lays the page out at once; a focus that the user
  // has already moved stays where it is.
  Promise.all([built, page.painted]).then(() => setTimeout(() => {
    if (document.activeElement === document.body) focusFromKeyboard(controls.get(definition.keyboardEntry.forward));
  }));
  return page;
})();
