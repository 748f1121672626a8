// Keeps every file of the site that a served page loads for use without
// the network, as one build: the files are those listed here, each checked
// against its SHA-256, in a cache named after all of them (web/service_worker_writer.py writes both
// in at build time). A new build is a new service worker with a new cache;
// it takes over once no page of the old one is open, or when a page asks
// for it (its update notice), which then reloads; until then the old one
// answers from its own cache, so a page never mixes the files of two
// builds.
//
// A file is checked each time it is served, from the cache or from the
// network: a cache entry that has changed or gone makes the whole build
// be fetched again, and a build the network cannot give whole and
// unchanged gives a failed response rather than a file of another build.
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

async function isThisBuilds(name, response) {
  const digest = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
  return digest === kFiles[name];
}

// Fetched past the browser's HTTP cache, which may still hold a file of an
// earlier build; a file that is not this build's (a server half way through
// an update) fails the whole build.
async function fetchChecked(name) {
  const response = await fetch(new Request(urlOf(name), {cache: "reload"}));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  if (!(await isThisBuilds(name, response))) throw new Error(`${name} is not the file of this build`);
  return response;
}

// Every file, checked, or an error: by name, responses not yet read.
async function fetchBuild() {
  return new Map(await Promise.all(Object.keys(kFiles).map(async name => [name, await fetchChecked(name)])));
}

async function store(build) {
  const cache = await caches.open(kCacheName);
  await Promise.all([...build].map(([name, response]) => cache.put(urlOf(name), response.clone())));
}

// A failed installation is tried again on the next visit.
self.addEventListener("install", event => {
  event.waitUntil((async () => store(await fetchBuild()))());
});

// The page that asks reloads as soon as this build controls it.
self.addEventListener("message", event => {
  if (event.data && event.data.type === "skipWaiting") self.skipWaiting();
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kCachePrefix) && name !== kCacheName) await caches.delete(name);
    }
  })());
});

// One fetch of the whole build for all the requests that find their file
// wrong or gone at the same time. The cache is dropped only once the new
// build is all in hand, so that a page without the network keeps what it
// has. Where the cache refuses the build, its files are served from the
// network this once: they are all this build's.
let reloading = null;
function reloadBuild() {
  if (reloading === null) {
    reloading = (async () => {
      const build = await fetchBuild();
      try {
        await caches.delete(kCacheName);
        await store(build);
      } catch (error) {
        console.warn(`combcalc's files are not kept for use offline: ${error}`);
      }
      return build;
    })().finally(() => {
      reloading = null;
    });
  }
  return reloading;
}

// The site's own files, each checked; anything else from the network as it
// comes.
self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  if (!Object.prototype.hasOwnProperty.call(kFiles, name)) return;
  event.respondWith((async () => {
    try {
      const cached = await (await caches.open(kCacheName)).match(urlOf(name));
      if (cached && (await isThisBuilds(name, cached))) return cached;
      return (await reloadBuild()).get(name).clone();
    } catch (error) {
      return Response.error();
    }
  })());
});
