// The calculator's computations, off the page's thread: the WebAssembly
// module runs the road of one click for each request and answers with the
// result text or the error box's message.
//
// Page -> worker: {type: "start", separator}, {type: "click", id, routine,
// kText, nText}. Worker -> page: {type: "ready", moduleFile}, {type:
// "answer", id, ok, text}, {type: "failed", text} when the module itself
// broke down.
"use strict";

// The application title is made from this name, as the desktop program's
// is made from its executable's.
const kModuleFile = "combcalc.js";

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

function handle(message) {
  if (message.type === "start") {
    const [length] = writeInput([utf8Of(message.separator)]);
    Module._CombcalcStart(length);
  } else if (message.type === "click") {
    const lengths = writeInput([utf8Of(message.routine), utf8Of(message.kText), utf8Of(message.nText)]);
    const outcome = Module._CombcalcClick(...lengths);
    self.postMessage({type: "answer", id: message.id, ok: outcome === 0, text: answerText()});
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
    self.postMessage({type: "ready", moduleFile: kModuleFile});
    while (waiting.length > 0) handle(waiting.shift());
  },
  onAbort(reason) {
    self.postMessage({type: "failed", text: String(reason)});
  },
  print() {},
  printErr() {},
};

importScripts(kModuleFile);
