// The error box of a click that ends in a message, as the desktop window's:
// modal, its message as text, the line about the exact count under it, and
// the focus back where it was once it closes.
"use strict";

(() => {
  const page = self.COMBCALC_PAGE;
  const {definition, errorBox} = page;
  const errorBoxOk = document.getElementById("ErrorBoxOK");

  let focusBeforeErrorBox = null;

  const errorBoxExact = document.getElementById("ErrorBoxExact");
  // The click whose message the error box shows, for its second line.
  let errorBoxClick = null;

  // The message goes in as text, never as markup. Long runs without spaces
  // are wrapped by the box's style.
  page.showErrorBox = (message, clickId) => {
    focusBeforeErrorBox = document.activeElement;
    document.getElementById("ErrorBoxTitle").textContent = definition.applicationTitle;
    document.getElementById("ErrorBoxText").textContent = page.rules.shownErrorText(message);
    errorBoxExact.textContent = "";
    errorBoxExact.hidden = true;
    errorBoxClick = clickId;
    errorBox.showModal();
    errorBoxOk.focus();
  };

  // The line under the message about the exact count: pending, then the
  // count ("" for none).
  page.showErrorBoxExactLine = (clickId, line) => {
    if (!errorBox.open || errorBoxClick !== clickId) return;
    errorBoxExact.textContent = line;
    errorBoxExact.lang = page.currentAccessibleLanguage();
    errorBoxExact.hidden = line === "";
  };

  errorBoxOk.addEventListener("click", () => errorBox.close());
  errorBox.addEventListener("close", () => {
    const closed = errorBoxClick;
    errorBoxClick = null;
    // Its line has nowhere to go any more.
    page.abandonCounts(job => job.id === closed);
    const focused = focusBeforeErrorBox;
    focusBeforeErrorBox = null;
    // Back where it was, without selecting anything anew.
    if (focused && focused !== document.body && document.contains(focused)) focused.focus();
  });
})();
