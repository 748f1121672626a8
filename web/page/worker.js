// The calculator's computations, off the page's thread: the WebAssembly
// module runs the road of one click for each request and answers with the
// result text or the error box's message, and the exact count beside it.
// The page runs one of these workers for the clicks and one for each exact
// count under way, so that a long count never holds up a click nor
// another count. The module's glue follows this script in the same text
// (web/worker_source.py), which the page starts the worker from; the
// WebAssembly comes compiled from the page, which compiles it once for all
// its workers: a worker fetches nothing, since one started from a Blob has
// no address of the site to fetch from.
//
// Page -> worker: {type: "module", module} (the WebAssembly.Module, at any
// time after the worker starts), {type: "start", separator, translations} (translations:
// [source, translation, ...] of the page's accessible language),
// {type: "click", id, routine, kText, nText}, {type: "exact", id, routine,
// text, count} (text and count from the click's answer). Worker -> page:
// {type: "ready"}, {type: "answer", id, ok, text, pending, count}
// (pending: the result box's description, or the error box's second line,
// until the exact count is in; count: {n, k, record}, the converted
// arguments and what else the count's texts need of the click, or null
// where no count follows), {type: "exact", id, text, digits} (the result
// box's description, or the error box's second line, "" when it has none;
// every digit of the count, "" when it has no value), {type: "failed",
// text} when the module itself broke down.
// Strict within this script only: the module's code follows in the same text.
(() => {
  "use strict";

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const waiting = [];
  let ready = false;

  // The desktop window hands a box's text over as Qt's UTF-8, in which a
  // UTF-16 surrogate without its partner becomes "?".
  const kLoneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
  function utf8Of(text) {
    return encoder.encode(String(text).replace(kLoneSurrogate, "?"));
  }

  function writeInput(parts) {
    const length = parts.reduce((sum, part) => sum + part.length, 0);
    let at = Module._CombcalcInputBuffer(length);
    // Read the heap only now: the call may have grown the memory.
    for (const part of parts) {
      Module.HEAPU8.set(part, at);
      at += part.length;
    }
    return parts.map(part => part.length);
  }

  function answerText() {
    const at = Module._CombcalcAnswer();
    const length = Module._CombcalcAnswerLength();
    return decoder.decode(Module.HEAPU8.subarray(at, at + length));
  }

  function clickInput(message) {
    return writeInput([utf8Of(message.routine), utf8Of(message.kText), utf8Of(message.nText)]);
  }

  function handle(message) {
    if (message.type === "start") {
      const [length] = writeInput([utf8Of(message.separator)]);
      Module._CombcalcStart(length);
      const nul = new Uint8Array(1);
      const texts = (message.translations || []).flatMap(text => [utf8Of(text), nul]);
      const lengths = writeInput(texts);
      Module._CombcalcTranslations(lengths.reduce((sum, part) => sum + part, 0));
    } else if (message.type === "click") {
      const outcome = Module._CombcalcClick(...clickInput(message));
      const text = answerText();
      Module._CombcalcPendingDescription();
      const pending = answerText();
      let count = null;
      if (pending !== "") {
        Module._CombcalcClickRecord();
        count = {n: Module._CombcalcClickN(), k: Module._CombcalcClickK(), record: answerText()};
      }
      self.postMessage({type: "answer", id: message.id, ok: outcome === 0, text, pending, count});
    } else if (message.type === "exact") {
      const {n, k, record} = message.count;
      Module._CombcalcCount(...writeInput([utf8Of(message.routine), utf8Of(message.text), utf8Of(record)]), n, k);
      const text = answerText();
      Module._CombcalcCountDigits();
      self.postMessage({type: "exact", id: message.id, text, digits: answerText()});
    }
  }

  let moduleArrived;
  const compiledModule = new Promise(resolve => {
    moduleArrived = resolve;
  });

  self.onmessage = event => {
    if (event.data.type === "module") {
      moduleArrived(event.data.module);
    } else if (ready) {
      handle(event.data);
    } else {
      waiting.push(event.data);
    }
  };

  self.Module = {
    instantiateWasm(imports, receiveInstance) {
      compiledModule.then(module => WebAssembly.instantiate(module, imports)).then(
        instance => receiveInstance(instance),
        error => self.postMessage({type: "failed", text: String(error)}),
      );
      return {};
    },
    onRuntimeInitialized() {
      ready = true;
      self.postMessage({type: "ready"});
      while (waiting.length > 0) handle(waiting.shift());
    },
    onAbort(reason) {
      self.postMessage({type: "failed", text: String(reason)});
    },
    print() {},
    printErr() {},
  };
})();
