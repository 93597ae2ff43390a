// The offline copy of the app. It keeps every file of one build in a cache of that build's
// own; a new build installs beside it, fetching only the files whose bytes changed (past
// the HTTP cache, so that nothing stale comes in), and takes over at the next launch, when
// the old build's cache is deleted.
'use strict';

const BUILD = /*BUILD*/'';
const FILES = /*FILES*/{};  // path -> hash of its bytes
const PREFIX = 'bodywords-';
const CACHE = PREFIX + BUILD;

function urlOf(path) { return new URL(path, self.registration.scope).href; }

async function precache() {
  const cache = await caches.open(CACHE);
  const have = new Set((await cache.keys()).map((r) => r.url));
  // Files that the build before had with the same bytes come from its cache.
  const older = [];
  for (const name of await caches.keys()) {
    if (name.startsWith(PREFIX) && name !== CACHE) older.push(await caches.open(name));
  }
  const oldHashes = new Map();
  for (const old of older) {
    const listing = await old.match(urlOf('sw-files.json'));
    if (listing) oldHashes.set(old, await listing.json());
  }
  const work = [];
  for (const [path, hash] of Object.entries(FILES)) {
    const url = urlOf(path);
    if (have.has(url)) continue;
    work.push((async () => {
      for (const [old, hashes] of oldHashes) {
        if (hashes[path] === hash) {
          const response = await old.match(url);
          if (response) return cache.put(url, response);
        }
      }
      const response = await fetch(new Request(url, { cache: 'reload' }));
      if (!response.ok) throw new Error(`${path}: ${response.status}`);
      return cache.put(url, response);
    })());
  }
  await Promise.all(work);
  await cache.put(urlOf('sw-files.json'), new Response(JSON.stringify(FILES),
                  { headers: { 'Content-Type': 'application/json' } }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A page that finds a new build waiting asks for it before the app starts.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    let path = url.href.substring(self.registration.scope.length);
    if (path === '' || path.startsWith('?')) path = 'index.html';
    const kept = FILES[path] !== undefined ? await cache.match(urlOf(path)) : undefined;
    return kept || fetch(request);
  })());
});
