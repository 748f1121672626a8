// Keeps every file of the site for use without the network, as one build:
// the files are those listed here, each checked against its SHA-256, in a
// cache named after all of them (web/service_worker_writer.py writes both
// in at build time). A new build is a new service worker with a new cache;
// it takes over only once no page of the old one is open, and until then
// the old one answers from its own cache, so a page never mixes the files
// of two builds.
"use strict";

const kFiles = @FILES@;
const kCacheName = @CACHE_NAME@;
const kCachePrefix = "combcalc-";

function urlOf(name) {
  return new URL(name, self.registration.scope).href;
}

function hex(buffer) {
  return [...new Uint8Array(buffer)].map(byte => byte.toString(16).padStart(2, "0")).join("");
}

// Fetched past the browser's HTTP cache, which may still hold a file of an
// earlier build; a file that is not this build's (a server half way through
// an update) fails the installation, which the next visit tries again.
async function fetchChecked(name) {
  const response = await fetch(new Request(urlOf(name), {cache: "reload"}));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
  if (digest !== kFiles[name]) throw new Error(`${name} is not the file of this build`);
  return response;
}

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.keys(kFiles).map(async name => [name, await fetchChecked(name)]));
    const cache = await caches.open(kCacheName);
    await Promise.all(responses.map(([name, response]) => cache.put(urlOf(name), response)));
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kCachePrefix) && name !== kCacheName) await caches.delete(name);
    }
  })());
});

// The site's own files from this build's cache; anything else, and a file
// the cache has lost, from the network.
self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  if (!Object.prototype.hasOwnProperty.call(kFiles, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCacheName);
    return (await cache.match(urlOf(name))) || fetch(request);
  })());
});
