#!/usr/bin/env node
// Benchmarks of the browser app in a phone's shape (412 x 915, pixel ratio 2.625, touch),
// in Debian's chromium; each figure is printed against its target.
//   first frame: the app's first drawn frame after navigation against a blank page that draws
//     one canvas rectangle, both cold (a fresh profile), alternating in one run; the ratio
//     of the medians;
//   bytes of a first visit: everything the server sends until the offline copy is complete,
//     and what it sends before the first frame (compressed, as sent);
//   memory: the JavaScript heap (after a collection) plus the WebAssembly memory, after
//     visiting every scene.
// Usage: node bench/web/web_bench.js [--runs N]   (the site: build/web/site)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const h = require('../../tests/web/harness.js');

const RUNS = Number((process.argv.find((a) => a.startsWith('--runs=')) || '--runs=5').split('=')[1]);
const TARGET_RATIO = 1.5;
const TARGET_TOTAL_BYTES = 6e6;
const TARGET_FIRST_BYTES = 300e3;
const TARGET_MEMORY = 60e6;

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

function report(name, value, target, unit, lowerIsBetter = true) {
  const ok = lowerIsBetter ? value <= target : value >= target;
  const show = (x) => unit === 'MB' ? (x / 1e6).toFixed(2) : unit === 'KB' ? (x / 1e3).toFixed(0)
    : unit === 'x' ? x.toFixed(2) : x.toFixed(0);
  console.log(`${name.padEnd(44)} ${show(value).padStart(9)} ${unit.padEnd(3)} target <= ${show(target)} ${unit}  ${ok ? 'ok' : 'MISSED'}`);
  return ok;
}

async function firstFrame(url, mark) {
  const phone = await h.launchPhone();
  try {
    const page = phone.context.pages()[0];
    await page.goto(url);
    await page.waitForFunction((m) => performance.getEntriesByName(m).length > 0, mark,
                               { timeout: 30000 });
    return await page.evaluate((m) => performance.getEntriesByName(m)[0].startTime, mark);
  } finally {
    await phone.context.close();
  }
}

async function benchFirstFrame(site, blank) {
  const app = [];
  const bare = [];
  for (let i = 0; i < RUNS; ++i) {
    bare.push(await firstFrame(blank.url + 'blank.html', 'blank-first-frame'));
    app.push(await firstFrame(site.url, 'bodywords-first-frame'));
  }
  const a = median(app);
  const b = median(bare);
  console.log(`first frame: app ${a.toFixed(0)} ms, blank page ${b.toFixed(0)} ms (medians of ${RUNS})`);
  return report('first frame, app / blank page', a / b, TARGET_RATIO, 'x');
}

async function benchBytes() {
  const log = path.join(h.tempDir('bodywords-bench-'), 'bytes.jsonl');
  const site = await h.serve(h.SITE, 0, ['--byte-log', log]);
  const phone = await h.launchPhone();
  try {
    const page = phone.context.pages()[0];
    const navigated = Date.now();
    await page.goto(site.url);
    await h.waitReady(page);
    const firstFrameAt = await page.evaluate(() => performance.timeOrigin + window.bodywords.firstFrameAt);
    await h.waitAsync(page, async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active && r.active.state === 'activated');
    }, null, 300000);
    await site.stop();
    const lines = fs.readFileSync(log, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    const total = lines.reduce((s, l) => s + l.bytes, 0);
    const before = lines.filter((l) => l.t <= firstFrameAt).reduce((s, l) => s + l.bytes, 0);
    const firstFiles = lines.filter((l) => l.t <= firstFrameAt).map((l) => `${l.path} ${l.bytes}`);
    console.log(`first visit: ${lines.length} responses; before the first frame ` +
                `(${(firstFrameAt - navigated).toFixed(0)} ms): ${firstFiles.join(', ')}`);
    const ok1 = report('bytes of a first visit, everything', total, TARGET_TOTAL_BYTES, 'MB');
    const ok2 = report('bytes before the first frame (compressed)', before, TARGET_FIRST_BYTES, 'KB');
    return ok1 && ok2;
  } finally {
    await phone.context.close();
    await site.stop();
  }
}

// Every scene, each reached by taps and left by its back button.
const VISITS = [
  ['btn_learn', ['btn_easy', 'btn_medium', 'btn_hard', 'btn_muscular', 'btn_skeletal',
                 'btn_circulatory', 'btn_respiratory', 'btn_digestive', 'btn_nervous',
                 'btn_endocrine', 'btn_lymphatic', 'btn_urinary', 'btn_reproductive',
                 'btn_handfoot']],
  ['btn_quiz', ['btn_type_listen', 'btn_type_read']],
];

async function benchMemory(site) {
  const phone = await h.launchPhone();
  const seen = new Set();
  try {
    const page = await h.openApp(phone.context, site.url);
    const scene = async () => (await h.dump(page)).scene;
    const tapTo = async (name) => {
      const from = await scene();
      await h.tap(page, name);
      await page.waitForFunction((s) => window.bodywords.dump().scene !== s, from);
      await page.waitForFunction(() => window.bodywords.picturesLoading() === 0);
      seen.add(await scene());
    };
    seen.add(await scene());
    await tapTo('btn_learn');
    for (const set of VISITS[0][1]) { await tapTo(set); await tapTo('btn_back'); }
    await tapTo('btn_back');
    await tapTo('btn_quiz');
    for (const type of VISITS[1][1]) {
      await tapTo(type);
      for (const set of VISITS[0][1]) { await tapTo(set); await tapTo('btn_back'); }
      await tapTo('btn_back');
    }
    await tapTo('btn_back');
    // The rating screen: the fifteenth visit of the start screen.
    await page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('bodywords', 1);
      open.onsuccess = () => {
        const tx = open.result.transaction('values', 'readwrite');
        tx.objectStore('values').put(14, 'Run_Counter');
        tx.oncomplete = () => { open.result.close(); resolve(); };
      };
    }));
    await page.reload();
    await h.waitReady(page);
    await h.waitScene(page, 'rate');
    seen.add('rate');
    await page.waitForFunction(() => window.bodywords.picturesLoading() === 0);
    const cdp = await phone.context.newCDPSession(page);
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = (await cdp.send('Runtime.getHeapUsage')).usedSize;
    const wasm = await page.evaluate(() => window.bodywords.wasmBytes());
    console.log(`memory after ${seen.size} scenes: JS heap ${(heap / 1e6).toFixed(1)} MB, ` +
                `WebAssembly ${(wasm / 1e6).toFixed(1)} MB`);
    return report('memory after every scene, JS heap + wasm', heap + wasm, TARGET_MEMORY, 'MB');
  } finally {
    await phone.context.close();
  }
}

(async () => {
  const site = await h.serve();
  const blank = await h.serve(__dirname);
  let ok = true;
  try {
    ok = (await benchFirstFrame(site, blank)) && ok;
    ok = (await benchBytes()) && ok;
    ok = (await benchMemory(site)) && ok;
  } finally {
    await site.stop();
    await blank.stop();
  }
  process.exitCode = ok ? 0 : 1;
})().catch((e) => { console.error(e); process.exit(2); });
