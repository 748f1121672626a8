// The calculator's window in the page: built from the definition tables
// (definition.js), with the desktop window's keyboard order, focus rules,
// click road and error box. The computations run in Web Workers started
// from the worker's code in combcalc.js (worker.js and the module's glue),
// each with the WebAssembly module that the page compiles once, so the
// page keeps painting while one runs; until a click is answered the page
// shows the wait cursor and takes no input, as the desktop window does. The
// exact count beside a click follows from a worker of its own and never
// holds up a click.
"use strict";

(() => {
  const definition = self.COMBCALC_WINDOW;

  // The desktop window's rules that the page applies on its own thread,
  // compiled from the same C++ (page-rules.js).
  const rules = self.COMBCALC_RULES;

  // The decimal separator of the browser's language, "" when it has none:
  // the module applies the desktop's rule to items that are not one
  // character.
  function browserDecimalSeparator() {
    try {
      const language = navigator.language || undefined;
      const part = new Intl.NumberFormat(language).formatToParts(1.5).find(p => p.type === "decimal");
      return part ? part.value : "";
    } catch (error) {
      return "";
    }
  }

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
    form.append(element);
    controls.set(control.name, element);
  }
  // Read after the caption's heading.
  document.getElementById("Caption").after(form);

  const announcement = document.getElementById("ResultAnnouncement");

  // What assistive technology hears: the accessible names and descriptions
  // in the language that the desktop window's rule gives for the browser's
  // languages. The captions stay as they are in every language.
  function currentAccessibleLanguage() {
    const languages = navigator.languages && navigator.languages.length > 0 ? navigator.languages : [navigator.language || ""];
    return rules.accessibleLanguage(languages, definition.accessibleLanguages);
  }

  // The texts a result box describes itself with after a click, in place
  // of the tables' description, as the desktop window's accessible
  // description follows its tooltip.
  const resultDescriptions = new Map();
  // Every digit of the exact count that each result box's description
  // gives, as its worker sent them: the description shows only some.
  const resultDigits = new Map();

  // Each text is marked with its own language: the accessible texts with
  // the chosen one, the caption (the window's name and title) with the
  // window's own, the error box with English.
  function applyAccessibleTexts() {
    const language = currentAccessibleLanguage();
    for (const control of definition.controls) {
      const element = controls.get(control.name);
      element.setAttribute("aria-label", control.accessibleName[language]);
      element.setAttribute("aria-description", resultDescriptions.get(control.name) ?? control.accessibleDescription[language]);
      element.lang = language;
    }
    announcement.lang = language;
    document.documentElement.lang = language;
    document.documentElement.dataset.accessibleLanguage = language;
  }
  applyAccessibleTexts();

  // --- focus and keys --------------------------------------------------------

  // Focus from the keyboard selects a box's whole text; a click into a box
  // places the caret, as the browser does by itself.
  function focusFromKeyboard(element) {
    element.focus();
    if (element instanceof HTMLInputElement) element.select();
  }

  // Where Tab, Shift+Tab and the arrow keys go from each stop is the
  // desktop window's rule, written out in definition.js.
  const stops = new Map(definition.keyboardOrder.map(stop => [controls.get(stop.control), stop]));

  function moveByTab(from, forward) {
    const stop = stops.get(from);
    const to = stop ? stop.tab : definition.keyboardEntry;
    focusFromKeyboard(controls.get(forward ? to.forward : to.backward));
  }

  // The arrow keys, where the stop hands them on (an OK button or a header
  // panel); whether it did.
  function moveByArrow(from, forward) {
    const stop = stops.get(from);
    if (!stop || !stop.arrow) return false;
    focusFromKeyboard(controls.get(forward ? stop.arrow.forward : stop.arrow.backward));
    return true;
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

  let focusBeforeErrorBox = null;

  const errorBoxExact = document.getElementById("ErrorBoxExact");
  // The click whose message the error box shows, for its second line.
  let errorBoxClick = null;

  // The message goes in as text, never as markup. Long runs without spaces
  // are wrapped by the box's style.
  function showErrorBox(message, clickId) {
    focusBeforeErrorBox = document.activeElement;
    document.getElementById("ErrorBoxTitle").textContent = definition.applicationTitle;
    document.getElementById("ErrorBoxText").textContent = rules.shownErrorText(message);
    errorBoxExact.textContent = "";
    errorBoxExact.hidden = true;
    errorBoxClick = clickId;
    errorBox.showModal();
    errorBoxOk.focus();
  }

  // The line under the message about the exact count: pending, then the
  // count ("" for none).
  function showErrorBoxExactLine(clickId, line) {
    if (!errorBox.open || errorBoxClick !== clickId) return;
    errorBoxExact.textContent = line;
    errorBoxExact.lang = currentAccessibleLanguage();
    errorBoxExact.hidden = line === "";
  }

  errorBoxOk.addEventListener("click", () => errorBox.close());
  errorBox.addEventListener("close", () => {
    const closed = errorBoxClick;
    errorBoxClick = null;
    // Its line has nowhere to go any more.
    abandonCounts(job => job.id === closed);
    const focused = focusBeforeErrorBox;
    focusBeforeErrorBox = null;
    // Back where it was, without selecting anything anew.
    if (focused && focused !== document.body && document.contains(focused)) focused.focus();
  });

  // --- the result boxes' popover ---------------------------------------------

  // The full result text and the exact count, on hover and on focus, as the
  // desktop window's tooltip, with the button of the window's menu entry
  // that copies every digit of the count; a tap on a touch screen focuses
  // the box. Esc, or a press anywhere else, puts it away; the pointer may
  // move onto it.
  const popover = document.getElementById("ResultPopover");
  const popoverText = document.getElementById("ResultPopoverText");
  const copyButton = document.getElementById("ResultPopoverCopy");
  let popoverBox = null;

  // The controls each block holds, and the block after it: the ones the
  // user reaches next from a result box, which the popover keeps clear of.
  const blockControls = definition.blocks.map(block =>
    [block.kBox, block.nBox, block.button, block.resultBox].filter(Boolean).map(name => controls.get(name)));
  const blockOfResultBox = new Map(definition.blocks.map((block, i) => [controls.get(block.resultBox), i]));
  const reachable = [...controls.values()].filter(e => e instanceof HTMLInputElement || e instanceof HTMLButtonElement);

  function overlaps(a, b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

  // Beside the box's block, below it, or above it, wherever the popover
  // covers least of what the user may reach next (the block's own controls
  // and the next block's count most), within the visible page.
  function placePopover(box) {
    const screenWidth = document.documentElement.clientWidth;
    const screenHeight = document.documentElement.clientHeight;
    const width = popover.offsetWidth;
    const height = popover.offsetHeight;
    const index = blockOfResultBox.get(box);
    const near = new Set([...blockControls[index], ...(blockControls[index + 1] || [])]);
    const rectOf = element => element.getBoundingClientRect();
    const boxRect = rectOf(box);
    const blockRects = blockControls[index].map(rectOf);
    const block = {
      left: Math.min(...blockRects.map(r => r.left)),
      top: Math.min(...blockRects.map(r => r.top)),
      right: Math.max(...blockRects.map(r => r.right)),
      bottom: Math.max(...blockRects.map(r => r.bottom)),
    };
    const clamp = (value, low, high) => Math.max(low, Math.min(value, high));
    const at = (left, top) => {
      const l = clamp(left, 4, screenWidth - width - 4);
      const t = clamp(top, 0, screenHeight - height);
      return {left: l, top: t, right: l + width, bottom: t + height};
    };
    // Right against the box or its block, so that the pointer can move onto it.
    const candidates = [
      at(boxRect.right, boxRect.top),
      at(block.left - width, boxRect.top),
      at(boxRect.left, boxRect.bottom),
      at(boxRect.left, block.top - height),
    ];
    let best = null;
    for (const place of candidates) {
      let cost = 0;
      for (const element of reachable) {
        if (element !== box && overlaps(place, rectOf(element))) cost += near.has(element) ? 100 : 1;
      }
      if (overlaps(place, boxRect)) cost += 1000;
      if (best === null || cost < best.cost) best = {cost, place};
    }
    popover.style.left = `${best.place.left}px`;
    popover.style.top = `${best.place.top}px`;
  }

  function showPopover(box) {
    const text = resultDescriptions.get(box.id);
    if (text === undefined) return;
    const language = currentAccessibleLanguage();
    popoverBox = box;
    popoverText.textContent = text;
    popover.lang = language;
    copyButton.textContent = definition.copyExactValue[language];
    copyButton.disabled = !resultDigits.get(box.id);
    popover.hidden = false;
    // Measured where nothing narrows it: at the page's right edge it would
    // wrap, and then be too narrow once moved.
    const screenWidth = document.documentElement.clientWidth;
    popover.style.maxWidth = `${Math.min(420, screenWidth - 8)}px`;
    popover.style.left = "0px";
    popover.style.top = "0px";
    placePopover(box);
  }

  function hidePopover() {
    popoverBox = null;
    popover.hidden = true;
  }

  function resultBoxDescribed(name, text) {
    resultDescriptions.set(name, text);
    const box = controls.get(name);
    box.setAttribute("aria-description", text);
    if (popoverBox === box) showPopover(box);
  }

  // Only the popover's box and the popover itself keep it up.
  const keepsPopover = element => element !== null && (element === popoverBox || popover.contains(element));
  for (const block of definition.blocks) {
    const box = controls.get(block.resultBox);
    box.addEventListener("mouseenter", () => showPopover(box));
    box.addEventListener("focus", () => showPopover(box));
    box.addEventListener("mouseleave", event => {
      if (!keepsPopover(event.relatedTarget) && document.activeElement !== box) hidePopover();
    });
    box.addEventListener("blur", event => {
      if (!keepsPopover(event.relatedTarget)) hidePopover();
    });
  }
  popover.addEventListener("mouseleave", event => {
    if (popoverBox && !keepsPopover(event.relatedTarget) && !keepsPopover(document.activeElement)) hidePopover();
  });
  copyButton.addEventListener("blur", event => {
    if (popoverBox && !keepsPopover(event.relatedTarget)) hidePopover();
  });
  // A press outside it, by mouse, pen or touch, puts it away; one on it
  // leaves the focus where it was, so that its box keeps it up.
  document.addEventListener(
    "pointerdown",
    event => {
      if (popoverBox && !keepsPopover(event.target)) hidePopover();
    },
    true,
  );
  popover.addEventListener("mousedown", event => event.preventDefault());
  // Esc puts it away, back on its box from the button. Tab from the box
  // goes to the button while it offers a count, and from the button on as
  // from the box.
  // On the window, ahead of the document's keys, which would move the focus
  // by the keyboard order first.
  addEventListener(
    "keydown",
    event => {
      if (popover.hidden || busy || errorBox.open) return;
      const box = popoverBox;
      if (event.key === "Escape") {
        if (document.activeElement === copyButton) box.focus();
        hidePopover();
      } else if (event.key === "Tab" && !event.ctrlKey && !event.altKey && !event.metaKey) {
        if (document.activeElement === box && !event.shiftKey && !copyButton.disabled) {
          event.preventDefault();
          event.stopImmediatePropagation();
          copyButton.focus();
        } else if (document.activeElement === copyButton) {
          event.preventDefault();
          event.stopImmediatePropagation();
          if (event.shiftKey) box.focus();
          else moveByTab(box, true);
        }
      }
    },
    true,
  );

  // Every digit of the count, as the window's menu entry copies them.
  // Where the browser refuses the asynchronous clipboard, the copy command
  // takes them through the copy event below.
  let copying = null;
  function copyDigits(digits) {
    const byCommand = () => {
      copying = digits;
      try {
        document.execCommand("copy");
      } finally {
        copying = null;
      }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(digits).catch(byCommand);
    } else {
      byCommand();
    }
  }
  copyButton.addEventListener("click", () => {
    const digits = popoverBox && resultDigits.get(popoverBox.id);
    if (digits) copyDigits(digits);
  });
  // Ctrl+C while the popover offers a count copies the count, not the
  // box's shown text.
  document.addEventListener("copy", event => {
    const digits =
      copying ?? (popoverBox && keepsPopover(document.activeElement) ? resultDigits.get(popoverBox.id) : null);
    if (!digits) return;
    event.clipboardData.setData("text/plain", digits);
    event.preventDefault();
  });
  // It stays beside its box when the page scrolls or the window changes.
  const followBox = () => {
    if (popoverBox) showPopover(popoverBox);
  };
  addEventListener("scroll", followBox, true);
  addEventListener("resize", followBox);

  // --- the computations ----------------------------------------------------

  let nextRequest = 1;
  let pending = null;
  const kLongestStart = 15000;

  function setBusy(value) {
    busy = value;
    document.documentElement.classList.toggle("busy", value);
    document.getElementById("Busy").hidden = !value;
    form.setAttribute("aria-busy", value ? "true" : "false");
  }

  // The click of each block whose result its result box shows, and whose
  // exact count it takes; an error box leaves the box as it was.
  const latestClick = new Map();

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

  function finishClick(ok, text, pendingDescription, count) {
    const click = pending;
    pending = null;
    setBusy(false);
    if (ok) {
      const resultBox = controls.get(click.block.resultBox);
      resultBox.value = text;
      // The beginning of a long result shows, as in the desktop window.
      resultBox.setSelectionRange(0, 0);
      resultBox.scrollLeft = 0;
      latestClick.set(click.block, click.id);
      resultDigits.delete(click.block.resultBox);
      abandonCounts(job => job.block === click.block);
      if (pendingDescription) resultBoxDescribed(click.block.resultBox, pendingDescription);
      announce(text);
    } else {
      showErrorBox(text, click.id);
      if (pendingDescription) showErrorBoxExactLine(click.id, pendingDescription);
    }
    // The count starts from the click's converted arguments: the click's
    // road is not run again for it.
    if (count) requestExact({id: click.id, block: click.block, started: click.started, ok, text, count});
    else startCounts();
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

  // Where the browser starts no worker (or starts it and then refuses the
  // module), the page says so in the window's language and stays usable.
  const serveNotice = document.getElementById("ServeNotice");
  let computationsRefused = false;
  function refuseComputations() {
    computationsRefused = true;
    serveNotice.textContent = definition.serveFolderNotice[currentAccessibleLanguage()];
    serveNotice.hidden = false;
    if (pending) {
      pending = null;
      setBusy(false);
    }
  }

  // The WebAssembly module, compiled once for all the workers. A served
  // page fetches it as its own file and compiles it while it streams; a
  // page opened from disk may fetch no file, so it alone loads the same
  // bytes as a script (combcalc-wasm.js, base64), which a served page thus
  // never downloads.
  function compileModule() {
    if (/^https?:$/.test(location.protocol)) {
      // A host that serves the file under another type refuses streaming.
      return WebAssembly.compileStreaming(fetch("combcalc.wasm")).catch(() =>
        fetch("combcalc.wasm").then(response => response.arrayBuffer()).then(bytes => WebAssembly.compile(bytes)));
    }
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = "combcalc-wasm.js";
      script.onload = () => resolve(WebAssembly.compile(Uint8Array.from(atob(self.COMBCALC_WASM), c => c.charCodeAt(0))));
      script.onerror = () => reject(new Error("combcalc-wasm.js did not load"));
      document.head.append(script);
    });
  }
  // Its download starts once the window is on the screen, so that the
  // first paint shares the line with nothing that only the computations
  // need; a hidden page, or a browser that reports no paint, waits for it
  // no longer than kLongestPaint.
  const kLongestPaint = 1000;
  const painted = new Promise(resolve => {
    setTimeout(resolve, document.hidden ? 0 : kLongestPaint);
    try {
      new PerformanceObserver(list => {
        if (list.getEntriesByName("first-contentful-paint").length > 0) resolve();
      }).observe({type: "paint", buffered: true});
    } catch (error) {
      resolve();
    }
  });
  const compiledModule = painted.then(compileModule);
  compiledModule.catch(() => refuseComputations());

  // Every worker runs the same code, from a Blob made of combcalc.js's text:
  // the page fetches no script for them, also when it is opened from disk.
  // The script too waits for the first paint, which does not need it.
  let workerUrl = null;
  const workerSourceLoaded = painted.then(() => new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = "combcalc.js";
    script.onload = () => {
      try {
        workerUrl = URL.createObjectURL(new Blob([self.COMBCALC_WORKER_SOURCE], {type: "text/javascript"}));
        resolve();
      } catch (error) {
        reject(error);
      }
    };
    script.onerror = () => reject(new Error("combcalc.js did not load"));
    document.head.append(script);
  }));
  workerSourceLoaded.catch(() => refuseComputations());
  function newComputer() {
    const worker = new Worker(workerUrl);
    compiledModule.then(module => worker.postMessage({type: "module", module}), () => {});
    return worker;
  }

  function startMessage() {
    return {
      type: "start",
      separator: browserDecimalSeparator(),
      translations: definition.translations[currentAccessibleLanguage()] || [],
    };
  }

  // A worker that reports its module ready, restarts when the module breaks
  // down after that, and refuses the page's computations when it never gets
  // so far.
  function startComputer(onMessage, onBreakdown) {
    // Until the workers' code is there, what the page posts waits for the
    // worker that takes it.
    const computer = {worker: null, ready: false, waiting: null};
    const start = () => {
      computer.ready = false;
      if (workerUrl === null) {
        computer.worker = null;
        if (computer.waiting === null) {
          const waiting = [];
          computer.waiting = waiting;
          workerSourceLoaded.then(() => {
            if (computer.waiting !== waiting) return;
            computer.waiting = null;
            start();
            for (const message of waiting) computer.post(message);
          }, () => {});
        }
        return;
      }
      let worker;
      try {
        worker = newComputer();
      } catch (error) {
        computer.worker = null;
        refuseComputations();
        return;
      }
      computer.worker = worker;
      // An event of a worker already replaced, still on its way, is no
      // concern of the one that took over.
      const breakdown = text => {
        if (computer.worker !== worker) return;
        if (!computer.ready) {
          refuseComputations();
          return;
        }
        worker.terminate();
        start();
        onBreakdown(text);
      };
      worker.onmessage = event => {
        if (computer.worker !== worker) return;
        const message = event.data;
        if (message.type === "ready") {
          computer.ready = true;
          onMessage(message);
        } else if (message.type === "failed") {
          breakdown(message.text);
        } else {
          onMessage(message);
        }
      };
      worker.onerror = event => {
        event.preventDefault();
        breakdown(event.message || "Unknown error.");
      };
      worker.postMessage(startMessage());
    };
    computer.restart = () => {
      if (computer.worker) computer.worker.terminate();
      start();
    };
    computer.stop = () => {
      if (computer.worker) computer.worker.terminate();
      computer.worker = null;
      computer.waiting = null;
      computer.ready = false;
    };
    computer.post = message => {
      if (computer.worker) computer.worker.postMessage(message);
      else if (computer.waiting) computer.waiting.push(message);
    };
    start();
    return computer;
  }

  const clicks = startComputer(
    message => {
      if (message.type === "ready") {
        if (computationsRefused) {
          computationsRefused = false;
          serveNotice.hidden = true;
        }
        markReadyPart("worker");
      } else if (message.type === "answer") {
        if (pending && message.id === pending.id) finishClick(message.ok, message.text, message.pending, message.count);
      }
    },
    // The module broke down (out of memory, say): the click ends with the
    // error box, and the fresh worker takes the next one.
    text => {
      if (pending) finishClick(false, text);
    },
  );

  // The exact counts, each on a worker of its own, so that a quick count
  // never waits behind a slow one. A count that nobody waits for any more
  // (a newer result in its block's box, its error box closed) is dropped,
  // also the one under way: the module counts without a break, so its
  // worker is ended. A few idle workers are kept, with their module
  // instantiated, so that a count does not wait for a worker to start.
  const kIdleCounters = 2;
  const waitingCounts = [];
  const counters = [];

  function newCounter() {
    const counter = {job: null, computer: null};
    counter.computer = startComputer(
      message => {
        if (message.type !== "exact" || !counter.job || message.id !== counter.job.id) return;
        const job = counter.job;
        counter.job = null;
        if (job.ok) {
          if (latestClick.get(job.block) === job.id) {
            // The digits first: the description shows the popover anew.
            resultDigits.set(job.block.resultBox, message.digits);
            if (message.text !== "") resultBoxDescribed(job.block.resultBox, message.text);
          }
        } else {
          showErrorBoxExactLine(job.id, message.text);
        }
        retireIdleCounters();
        document.dispatchEvent(new CustomEvent("combcalc:counted", {detail: {milliseconds: performance.now() - job.started}}));
      },
      () => {
        counter.job = null;
        retireIdleCounters();
      },
    );
    counters.push(counter);
    return counter;
  }

  function retireIdleCounters() {
    let idle = 0;
    for (let i = 0; i < counters.length; ++i) {
      if (counters[i].job !== null || ++idle <= kIdleCounters) continue;
      counters[i].computer.stop();
      counters.splice(i--, 1);
    }
  }

  // A count starts only while no click runs, so that a click has a core
  // to itself wherever the machine has two.
  function startCounts() {
    if (pending) return;
    while (waitingCounts.length > 0) {
      const job = waitingCounts.shift();
      const counter = counters.find(c => c.job === null) || newCounter();
      counter.job = job;
      const {id, block, text, count} = job;
      counter.computer.post({type: "exact", id, routine: block.routine, text, count});
    }
    // The next count finds one ready too, its module instantiated meanwhile.
    if (!counters.some(c => c.job === null)) newCounter();
  }

  function requestExact(job) {
    waitingCounts.push(job);
    startCounts();
  }

  function abandonCounts(unwanted) {
    for (let i = waitingCounts.length - 1; i >= 0; --i) {
      if (unwanted(waitingCounts[i])) waitingCounts.splice(i, 1);
    }
    for (let i = counters.length - 1; i >= 0; --i) {
      const counter = counters[i];
      if (!counter.job || !unwanted(counter.job)) continue;
      counter.job = null;
      if (counters.filter(c => c.job === null).length > kIdleCounters) {
        counter.computer.stop();
        counters.splice(i, 1);
      } else {
        counter.computer.restart();
      }
    }
  }

  // The first counts find their workers ready.
  for (let i = 0; i < kIdleCounters; ++i) newCounter();

  // A page that is left takes its workers with it at once: they are clients
  // of the service worker, whose next build waits for every client of the
  // old one. A page back from the back-forward cache starts them anew and
  // sends a click and the counts under way again.
  addEventListener("pagehide", () => {
    clicks.stop();
    const running = counters.filter(c => c.job).map(c => c.job);
    for (const counter of counters) counter.computer.stop();
    counters.length = 0;
    waitingCounts.unshift(...running);
  });
  addEventListener("pageshow", event => {
    if (!event.persisted) return;
    clicks.restart();
    for (let i = 0; i < kIdleCounters; ++i) newCounter();
    if (pending) {
      const {id, block, kText, nText} = pending;
      clicks.post({type: "click", id, routine: block.routine, kText, nText});
    }
    startCounts();
  });

  function click(block) {
    if (busy) return;
    if (computationsRefused) {
      serveNotice.hidden = false;
      return;
    }
    // Both texts as they stand now; the module converts the k text first.
    const kText = block.kBox ? controls.get(block.kBox).value : "";
    const nText = controls.get(block.nBox).value;
    pending = {id: nextRequest++, block, kText, nText, started: performance.now()};
    setBusy(true);
    clicks.post({type: "click", id: pending.id, routine: block.routine, kText, nText});
    // A browser may also refuse the module without a word: a click never
    // waits for a worker that has not come up by then. The time counts from
    // the module's compilation, which a slow network may hold up for longer.
    if (!clicks.ready) {
      const id = pending.id;
      compiledModule.then(() => setTimeout(() => {
        if (!clicks.ready && pending && pending.id === id) refuseComputations();
      }, kLongestStart), () => {});
    }
  }

  for (const block of definition.blocks) {
    controls.get(block.button).addEventListener("click", () => click(block));
  }

  // Later results take a changed language's separator, results already
  // shown keep theirs; the accessible texts follow the language at once.
  window.addEventListener("languagechange", () => {
    clicks.post(startMessage());
    for (const counter of counters) counter.computer.post(startMessage());
    applyAccessibleTexts();
  });

  // The font comes as bytes with the page's scripts (dejavu-sans.js): a page
  // opened from disk may fetch no font file.
  const font = new FontFace("combcalc DejaVu Sans", Uint8Array.from(atob(self.COMBCALC_FONT), c => c.charCodeAt(0)));
  document.fonts.add(font);
  font.load().then(
    () => markReadyPart("fonts"),
    () => markReadyPart("fonts"),
  );

  // The installable app's manifest, for a served page only: a page opened
  // from disk may fetch no file, and no browser installs one.
  if (/^https?:$/.test(location.protocol)) {
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
  }

  // Offline after one visit: service-worker.js keeps every file of the
  // site, as one build. Browsers give service workers only to pages served
  // over http(s).
  if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("service-worker.js", {updateViaCache: "none"}).then(
        offerNewBuild,
        error => {
          console.warn(`combcalc works online only: ${error}`);
        },
      );
    });
  }

  // A new build installed while this page runs the old one waits until no
  // page of the old one is open; the notice lets the user take it at once.
  // Only a page that asked reloads when the new build takes over, so that
  // a page never reloads by itself.
  const updateNotice = document.getElementById("UpdateNotice");
  let reloadAsked = false;
  function offerNewBuild(registration) {
    const offer = () => {
      // The first visit's installation is no new build: nothing ran before it.
      if (!registration.waiting || !navigator.serviceWorker.controller) return;
      const language = currentAccessibleLanguage();
      updateNotice.lang = language;
      document.getElementById("UpdateNoticeText").textContent = definition.newBuildNotice[language];
      document.getElementById("UpdateNoticeReload").textContent = definition.newBuildReload[language];
      updateNotice.hidden = false;
    };
    offer();
    registration.addEventListener("updatefound", () => {
      const installing = registration.installing;
      if (installing) installing.addEventListener("statechange", offer);
    });
    document.getElementById("UpdateNoticeReload").addEventListener("click", () => {
      if (!registration.waiting) return;
      reloadAsked = true;
      registration.waiting.postMessage({type: "skipWaiting"});
    });
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (reloadAsked) location.reload();
    });
  }

  // No control is named for the first focus: the first tab stop gets it,
  // with its text selected.
  focusFromKeyboard(controls.get(definition.keyboardEntry.forward));
})();
