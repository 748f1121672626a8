// The calculator's computations, off the page's thread: the WebAssembly
// module runs the road of one click for each request and answers with the
// result text or the error box's message, and the exact count beside it.
// The page runs two of these workers, one for the clicks and one for the
// exact counts, so that a long count never holds up a click. The module's
// code follows this script in the same text (web/worker_source.py), which
// the page starts the worker from: nothing is fetched.
//
// Page -> worker: {type: "start", separator, translations} (translations:
// [source, translation, ...] of the page's accessible language),
// {type: "click", id, routine, kText, nText}, {type: "exact", id, routine,
// kText, nText}. Worker -> page: {type: "ready"}, {type:
// "answer", id, ok, text, pending} (pending: the result box's description,
// or the error box's second line, until the exact count is in; "" for
// none), {type: "exact", id, text} (the result box's
// description, or the error box's second line, "" when it has none),
// {type: "failed", text} when the module itself broke down.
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
      self.postMessage({type: "answer", id: message.id, ok: outcome === 0, text, pending: answerText()});
    } else if (message.type === "exact") {
      Module._CombcalcExact(...clickInput(message));
      self.postMessage({type: "exact", id: message.id, text: answerText()});
    }
  }

  self.onmessage = event => {
    if (ready) {
      handle(event.data);
    } else {
      waiting.push(event.data);
    }
  };

  self.Module = {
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
