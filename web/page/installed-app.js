// The installable app: its manifest and the service worker that keeps the
// site for offline use, with the notice of a new build.
"use strict";

(() => {
  const page = self.COMBCALC_PAGE;
  const {definition} = page;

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
    // After the page's own files, which it would hold up.
    const register = () =>
      navigator.serviceWorker.register("service-worker.js", {updateViaCache: "none"}).then(
        offerNewBuild,
        error => {
          console.warn(`combcalc works online only: ${error}`);
        },
      );
    if (document.readyState === "complete") register();
    else window.addEventListener("load", register);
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
      const language = page.currentAccessibleLanguage();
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
})();
