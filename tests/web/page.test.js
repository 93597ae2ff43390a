// The page around the app when parts of the browser or the host fail: a font that does not
// load, the files a first visit asks for, and the audio context that must not run idle.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

test('a font that does not load leaves the app starting, in the browser\'s own font', async () => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = phone.context.pages()[0];
    const fonts = JSON.parse(fs.readFileSync(path.join(h.SITE, 'content/index.json'), 'utf8')).fonts;
    assert.ok(fonts.length > 1, 'the content has more than one font');
    // The first font fails; the others load.
    await page.route(`**/content/${fonts[0]}`, (route) => route.fulfill({ status: 404, body: '' }));
    await page.goto(server.url);
    await h.waitReady(page);
    const log = await page.evaluate(() => window.bodywords.log);
    assert.ok(log.some((l) => l.startsWith(`font ${fonts[0]} does not load`)), log.join('\n'));
    await h.tap(page, 'btn_learn');
    await h.waitScene(page, 'learn_menu');
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

test('a first visit asks for nothing the host lacks and fetches each file once', async () => {
  const log = path.join(h.tempDir('bodywords-requests-'), 'requests.jsonl');
  const server = await h.serve(h.SITE, 0, ['--byte-log', log]);
  const phone = await h.launchPhone();
  try {
    const page = await h.openApp(phone.context, server.url);
    await h.waitOfflineCopy(page);
    // A screen with pictures, fetched by the page while the offline copy is being saved.
    await h.tap(page, 'btn_learn');
    await h.waitScene(page, 'learn_menu');
    await page.waitForFunction(() => window.bodywords.picturesLoading() === 0);
    const requests = fs.readFileSync(log, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    assert.deepEqual(requests.filter((r) => r.status >= 400).map((r) => `${r.path} ${r.status}`), []);
    const fetched = new Map();
    for (const r of requests) {
      if (r.status === 200) fetched.set(r.path, (fetched.get(r.path) || 0) + 1);
    }
    assert.deepEqual([...fetched].filter(([, n]) => n > 1), [], 'fetched twice');
    assert.ok(fetched.has('/content/index.json') && fetched.has('/bodywords-web.wasm'));
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

test('the audio context is suspended when idle and when the page is hidden', async (t) => {
  const { server, phone, page } = await h.startApp();
  const state = () => page.evaluate(() => window.bodywords.audioState());
  const played = () => page.evaluate(() => window.bodywords.played.length);
  try {
    await h.tap(page, 'btn_learn');
    await h.waitScene(page, 'learn_menu');
    await h.tap(page, 'btn_easy');
    await h.waitScene(page, 'learn');
    await t.test('idle for a few seconds after a sound', async () => {
      await h.tap(page, 'btn_next');
      await page.waitForFunction(() => window.bodywords.played.length > 0, null, { timeout: 10000 });
      assert.equal(await state(), 'running');
      await page.waitForFunction(() => window.bodywords.audioState() === 'suspended', null,
                                 { timeout: 10000, polling: 200 });
    });
    await t.test('the next sound resumes it', async () => {
      const before = await played();
      await h.tap(page, 'btn_next');
      await page.waitForFunction((n) => window.bodywords.played.length > n, before, { timeout: 10000 });
      assert.equal(await state(), 'running');
    });
    await t.test('hidden', async () => {
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await page.waitForFunction(() => window.bodywords.audioState() === 'suspended', null,
                                 { timeout: 2000, polling: 50 });
    });
  } finally {
    await h.stopApp(server, phone);
  }
});
