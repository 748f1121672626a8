// The result boxes' popover: the full result text and the exact count, on
// hover and on focus, as the desktop window's tooltip, with the button of
// the window's menu entry that copies every digit of the count.
"use strict";

(() => {
  const page = self.COMBCALC_PAGE;
  const {definition, controls, errorBox, moveByTab} = page;

  // A tap on a touch screen focuses the box. Esc, or a press anywhere else,
  // puts it away; the pointer may move onto it.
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
    const text = page.resultDescriptions.get(box.id);
    if (text === undefined) return;
    const language = page.currentAccessibleLanguage();
    popoverBox = box;
    popoverText.textContent = text;
    popover.lang = language;
    copyButton.textContent = definition.copyExactValue[language];
    copyButton.disabled = !page.resultDigits.get(box.id);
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

  page.resultBoxDescribed = (name, text) => {
    page.resultDescriptions.set(name, text);
    const box = controls.get(name);
    box.setAttribute("aria-description", text);
    if (popoverBox === box) showPopover(box);
  };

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
      if (popover.hidden || page.busy || errorBox.open) return;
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
    const digits = popoverBox && page.resultDigits.get(popoverBox.id);
    if (digits) copyDigits(digits);
  });
  // Ctrl+C while the popover offers a count copies the count, not the
  // box's shown text.
  document.addEventListener("copy", event => {
    const digits =
      copying ?? (popoverBox && keepsPopover(document.activeElement) ? page.resultDigits.get(popoverBox.id) : null);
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
})();
