// The offline copy of the app. It keeps every file of one build in a cache of that build's
// own; a new build installs beside it and takes over at the next launch, when the old build's
// cache is deleted. Every file is checked against the hash the build lists for it: a file
// that does not match (a host still uploading the build, a stale copy) fails the install, and
// the build before stays. A file is fetched once: from the build before where it has the same
// bytes, else from what the browser already holds (the page's own first visit), else from
// the host past the HTTP cache.
'use strict';

const BUILD = /*BUILD*/'';
const FILES = /*FILES*/{};  // path -> hash of its bytes
const BYTES = /*BYTES*/0;  // all of them together
const PREFIX = 'bodywords-';
const CACHE = PREFIX + BUILD;

function urlOf(path) { return new URL(path, self.registration.scope).href; }

// The first 16 hex digits of the SHA-256 of the bytes, as the build lists them.
async function hashOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest.subarray(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The response with its bytes when they are the listed ones, else null.
async function checked(response, hash) {
  if (!response || !response.ok) return null;
  const bytes = await response.arrayBuffer();
  if (await hashOf(bytes) !== hash) return null;
  const headers = new Headers();
  for (const name of ['Content-Type']) {
    if (response.headers.has(name)) headers.set(name, response.headers.get(name));
  }
  return new Response(bytes, { status: 200, headers });
}

async function tell(message) {
  for (const client of await self.clients.matchAll({ includeUncontrolled: true })) {
    client.postMessage({ type: 'offline', build: BUILD, ...message });
  }
}

async function fetchChecked(path, hash, older) {
  const url = urlOf(path);
  for (const [old, hashes] of older) {
    if (hashes[path] === hash) {
      const kept = await checked(await old.match(url), hash);
      if (kept) return kept;
    }
  }
  // What the browser holds, if it is the right bytes; else the host's, past the HTTP cache.
  const held = await checked(await fetch(new Request(url, { cache: 'force-cache' })).catch(() => null), hash);
  if (held) return held;
  const response = await fetch(new Request(url, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  const fresh = await checked(response, hash);
  if (!fresh) throw new Error(`${path}: not the build's bytes`);
  return fresh;
}

async function precache() {
  const cache = await caches.open(CACHE);
  const have = new Set((await cache.keys()).map((r) => r.url));
  const older = new Map();
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CACHE) continue;
    const old = await caches.open(name);
    const listing = await old.match(urlOf('sw-files.json'));
    if (listing) older.set(old, await listing.json());
  }
  await tell({ state: 'saving', bytes: BYTES });
  const paths = Object.keys(FILES).filter((path) => !have.has(urlOf(path)));
  // A few files at a time, so that the first visit's own requests are not held up.
  let next = 0;
  async function lane() {
    while (next < paths.length) {
      const path = paths[next++];
      await cache.put(urlOf(path), await fetchChecked(path, FILES[path], older));
    }
  }
  await Promise.all(Array.from({ length: 6 }, lane));
  await cache.put(urlOf('sw-files.json'), new Response(JSON.stringify(FILES),
                  { headers: { 'Content-Type': 'application/json' } }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache().catch(async (error) => {
    // This build's cache goes with it; the build before (if any) stays as it is.
    await caches.delete(CACHE);
    await tell({ state: 'failed', fault: String(error && error.message || error) });
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
    await tell({ state: 'ready' });
  })());
});

// A page that finds a new build waiting asks for it before the app starts.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') event.waitUntil(self.skipWaiting());
});

// A launch of the app (a navigation) while a new build waits, and no other page runs the
// app: the new build takes over at once, and the launch is made again under it once it has.
// The page asks this build for nothing meanwhile: a request in its hands while the new one
// takes over can leave the new one waiting for good. A few tries, then the launch goes on
// with this build (the page asks once more before the app starts).
const RELAUNCH = '<!doctype html><meta charset="utf-8"><title>Body Words</title>' +
  '<style>html{background:#FDF6EC}</style><script>' +
  'navigator.serviceWorker.addEventListener("controllerchange",()=>location.reload());' +
  'setTimeout(()=>location.reload(),3000);</script>';
let relaunches = 0;

async function relaunchUnderNewBuild(request) {
  const waiting = self.registration.waiting;
  if (!waiting || request.mode !== 'navigate' || relaunches >= 3) return null;
  if ((await self.clients.matchAll({ type: 'window' })).length > 1) return null;
  relaunches += 1;
  waiting.postMessage('take-over');
  return new Response(RELAUNCH, { headers: { 'Content-Type': 'text/html; charset=utf-8' } });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const relaunch = await relaunchUnderNewBuild(request);
    if (relaunch) return relaunch;
    const cache = await caches.open(CACHE);
    let path = url.href.substring(self.registration.scope.length);
    if (path === '' || path.startsWith('?')) path = 'index.html';
    const kept = FILES[path] !== undefined ? await cache.match(urlOf(path)) : undefined;
    return kept || fetch(request);
  })());
});
