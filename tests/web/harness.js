// Shared pieces of the browser tests and benchmarks: a static server of a built site, Debian's
// chromium through playwright-core in a phone's shape, and the app's own test hooks.
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '../..');
const SITE = process.env.BODYWORDS_SITE || path.join(ROOT, 'build/web/site');

// A phone of 19.5:9 (412 x 915 CSS pixels) at a pixel ratio of 2.625, with touch.
const PHONE = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  hasTouch: true,
  isMobile: true,
};

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// Serves a folder on 127.0.0.1 on a free port; resolves to { url, stop() }.
function serve(folder = SITE, port = 0, extra = []) {
  return new Promise((resolve, reject) => {
    const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
    const server = spawn(python, [path.join(ROOT, 'tools/web/serve.py'), folder,
                                     '--port', String(port), ...extra],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    readline.createInterface({ input: server.stdout }).once('line', (line) => {
      resolve({
        url: line.trim(),
        port: Number(new URL(line.trim()).port),
        stop: () => new Promise((done) => {
          if (server.exitCode !== null || server.signalCode !== null) return done();
          server.once('exit', () => done());
          server.kill('SIGTERM');
        }),
      });
    });
  });
}

function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// A browser with a profile of its own that outlives the browser (for reloads and kills).
async function launchPhone(userDataDir = tempDir('bodywords-profile-'), extra = {}) {
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--autoplay-policy=user-gesture-required', '--disable-gpu'],
    ...PHONE,
    ...extra,
  });
  return { context, userDataDir };
}

// Opens the app and waits for its first frame.
async function openApp(context, url) {
  const page = context.pages()[0] || await context.newPage();
  await page.goto(url);
  await waitReady(page);
  return page;
}

async function waitReady(page) {
  await page.waitForFunction(() => window.bodywords && window.bodywords.firstFrameAt !== null,
                             null, { timeout: 30000 });
}

async function dump(page) {
  return page.evaluate(() => window.bodywords.dump());
}

// The CSS point of the canvas where the scene point lies (the scene letterboxed into it).
async function scenePoint(page, x, y) {
  return page.evaluate(([sx, sy]) => {
    const d = window.bodywords.dump();
    const canvas = document.getElementById('scene');
    const r = canvas.getBoundingClientRect();
    const s = Math.min(r.width / d.size[0], r.height / d.size[1]);
    return [r.left + (r.width - d.size[0] * s) / 2 + sx * s,
            r.top + (r.height - d.size[1] * s) / 2 + sy * s];
  }, [x, y]);
}

// A real touch tap in the middle of the named object of the current scene.
async function tap(page, name) {
  const d = await dump(page);
  const object = d.objects.find((o) => o.name === name);
  if (!object) throw new Error(`no object "${name}" in scene ${d.scene}`);
  const [x, y, w, h] = object.rect;
  const [px, py] = await scenePoint(page, x + w / 2, y + h / 2);
  await page.touchscreen.tap(px, py);
}

// Waits until the app shows the scene.
// Polled, not per animation frame: a dump every frame slows a loaded machine's page down.
async function waitScene(page, scene, timeout = 30000) {
  await page.waitForFunction((s) => window.bodywords.dump().scene === s, scene,
                             { timeout, polling: 100 });
}

// Polls an async function in the page until it gives a truthy value (waitForFunction does not
// wait for a promise).
async function waitAsync(page, fn, arg, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + fn.toString().slice(0, 200));
    await new Promise((r) => setTimeout(r, 200));
  }
}

// The app served and opened on a fresh phone, as most test files need it for all their tests;
// stopApp closes what startApp opened.
async function startApp() {
  const server = await serve();
  const phone = await launchPhone();
  const page = await openApp(phone.context, server.url);
  return { server, phone, page };
}

async function stopApp(server, phone) {
  await phone.context.close();
  await server.stop();
}

// Waits until the page's service worker has kept every file and controls the page.
async function waitOfflineCopy(page) {
  await waitAsync(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && navigator.serviceWorker.controller &&
              registration.active.state === 'activated');
  }, null, 120000);
}

// Waits until a new build has been installed beside the running one.
async function waitWaitingBuild(page) {
  await waitAsync(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.waiting);
  }, null, 120000);
}

// A second build of the site whose start screen's title says something else; change(site)
// may alter the assembled folder afterwards (a truncated file: a half-uploaded build).
function changedSite(title = 'Body Words Two', change = null) {
  const work = tempDir('bodywords-update-');
  const content = path.join(work, 'content');
  // build/web/content links to the content build that every preset shares: the copy follows
  // the link, so that the change below stays in the copy.
  fs.cpSync(path.join(ROOT, 'build/web/content'), content, { recursive: true, dereference: true });
  const start = path.join(content, 'scenes/start.json');
  const scene = JSON.parse(fs.readFileSync(start, 'utf8'));
  scene.objects.find((o) => o.name === 'title').text.value = title;
  fs.writeFileSync(start, JSON.stringify(scene));
  const site = path.join(work, 'site');
  execFileSync('/usr/bin/python3', [
    path.join(ROOT, 'tools/web/make_site.py'), '--content', content,
    '--app', path.join(ROOT, 'build/web/web-app'), '--page', path.join(ROOT, 'web'),
    '--icon', path.join(ROOT, 'packaging/bodywords.svg'),
    '--font-licence', '/usr/share/doc/fonts-sil-andika/copyright',
    '--cache', path.join(ROOT, 'build/web/web-cache'),
    '--renderer', process.env.BODYWORDS_NATIVE || path.join(ROOT, 'build/ci/bodywords'),
    '--out', site]);
  if (change) change(site);
  return site;
}

// The start screen's title as the engine has it.
async function title(page) {
  return (await dump(page)).objects.find((o) => o.name === 'title').text;
}

// Writes values into the app's IndexedDB store as another build (or a hand in the browser's
// tools) would leave them; a value of null deletes its key. The app reads them at its next
// launch.
async function putStored(page, values) {
  await page.evaluate(() => window.bodywords.storeWrites);
  await page.evaluate((entries) => new Promise((resolve, reject) => {
    const request = indexedDB.open('bodywords', 1);
    request.onsuccess = () => {
      const tx = request.result.transaction('values', 'readwrite');
      for (const [key, value] of entries) {
        if (value === null) tx.objectStore('values').delete(key);
        else tx.objectStore('values').put(value, key);
      }
      tx.oncomplete = () => { request.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    request.onerror = () => reject(request.error);
  }), Object.entries(values));
}

// The pixels of a PNG (8 bits a channel, RGB or RGBA, not interlaced: what the browser's
// screenshots and screencasts give): { width, height, at(x, y) -> [r, g, b] }.
function decodePng(buffer) {
  const zlib = require('node:zlib');
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('only RGB and RGBA PNGs');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 255;
    }
  }
  return {
    width, height,
    at(x, y) {
      const i = Math.floor(y) * stride + Math.floor(x) * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// Holds the app's WebAssembly back for so many milliseconds once the page asks for it (as a
// slow phone would): what the page shows and takes before the app's first frame.
async function holdApp(page, ms) {
  await page.addInitScript((wait) => {
    let create;
    Object.defineProperty(window, 'createBodyWords', {
      configurable: true,
      get: () => create && ((...args) => new Promise((r) => setTimeout(r, wait)).then(() => create(...args))),
      set: (value) => { create = value; },
    });
  }, ms);
}

module.exports = {
  decodePng, holdApp,
  waitAsync, startApp, stopApp, putStored, waitOfflineCopy, waitWaitingBuild, changedSite, title,
  ROOT, SITE, PHONE, chromiumPath, serve, tempDir, launchPhone, openApp, waitReady, dump,
  scenePoint, tap, waitScene,
};
