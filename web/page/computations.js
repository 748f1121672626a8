// The computations: every click and every exact count in a Web Worker,
// started from the worker's code in combcalc.js (worker.js and the
// module's glue), each with the WebAssembly module that the page compiles
// once, so the page keeps painting while one runs; until a click is
// answered the page shows the wait cursor and takes no input, as the
// desktop window does. The exact count beside a click follows from a
// worker of its own and never holds up a click.
"use strict";

(() => {
  const page = self.COMBCALC_PAGE;
  const {definition, controls, form} = page;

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

  let nextRequest = 1;
  let pending = null;
  const kLongestStart = 15000;

  function setBusy(value) {
    page.busy = value;
    document.documentElement.classList.toggle("busy", value);
    document.getElementById("Busy").hidden = !value;
    form.setAttribute("aria-busy", value ? "true" : "false");
  }

  // The click of each block whose result its result box shows, and whose
  // exact count it takes; an error box leaves the box as it was.
  const latestClick = new Map();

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
      page.resultDigits.delete(click.block.resultBox);
      page.abandonCounts(job => job.block === click.block);
      if (pendingDescription) page.resultBoxDescribed(click.block.resultBox, pendingDescription);
      page.announce(text);
    } else {
      page.showErrorBox(text, click.id);
      if (pendingDescription) page.showErrorBoxExactLine(click.id, pendingDescription);
    }
    // The count starts from the click's converted arguments: the click's
    // road is not run again for it.
    if (count) requestExact({id: click.id, block: click.block, started: click.started, ok, text, count});
    else startCounts();
    document.dispatchEvent(
      new CustomEvent("combcalc:answered", {detail: {ok, milliseconds: performance.now() - click.started}}),
    );
  }

  // Where the browser starts no worker (or starts it and then refuses the
  // module), the page says so in the window's language and stays usable.
  const serveNotice = document.getElementById("ServeNotice");
  let computationsRefused = false;
  function refuseComputations() {
    computationsRefused = true;
    serveNotice.textContent = definition.serveFolderNotice[page.currentAccessibleLanguage()];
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
    return page.loadScript("combcalc-wasm.js").then(() => WebAssembly.compile(page.bytesOf(self.COMBCALC_WASM)));
  }
  // This script itself comes after the first paint; so do the module and
  // the workers' code, which only the computations need.
  const compiledModule = compileModule();
  compiledModule.catch(() => refuseComputations());

  // Every worker runs the same code, from a Blob made of combcalc.js's text:
  // the page fetches no script for them, also when it is opened from disk.
  let workerUrl = null;
  const workerSourceLoaded = page.loadScript("combcalc.js").then(() => {
    workerUrl = URL.createObjectURL(new Blob([self.COMBCALC_WORKER_SOURCE], {type: "text/javascript"}));
  });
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
      translations: definition.translations[page.currentAccessibleLanguage()] || [],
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
          // Each worker starts in a task of its own: all at once they would
          // hold up the page's thread for longer than a frame.
          workerSourceLoaded.then(() => setTimeout(() => {
            if (computer.waiting !== waiting) return;
            computer.waiting = null;
            start();
            for (const message of waiting) computer.post(message);
          }), () => {});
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
        page.markReadyPart("worker");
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
            page.resultDigits.set(job.block.resultBox, message.digits);
            if (message.text !== "") page.resultBoxDescribed(job.block.resultBox, message.text);
          }
        } else {
          page.showErrorBoxExactLine(job.id, message.text);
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

  page.abandonCounts = unwanted => {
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
  };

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
    if (page.busy) return;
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

  // Later results take a changed language's separator, results already
  // shown keep theirs.
  window.addEventListener("languagechange", () => {
    clicks.post(startMessage());
    for (const counter of counters) counter.computer.post(startMessage());
  });

  page.click = click;
  // A press that came before this script.
  if (page.pressedEarly) click(page.pressedEarly);
  page.pressedEarly = null;
})();
