// The offline copy: after one visit the app starts and runs a quiz with sound with no server
// and no network; a new build served later runs from the next launch, and no file of the
// old build stays behind.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

async function listenQuizWithSound(page) {
  await h.waitScene(page, 'start');
  for (const [name, scene] of [['btn_quiz', 'test_type'], ['btn_type_listen', 'test_menu'],
                               ['btn_easy', 'test_listen']]) {
    await h.tap(page, name);
    await h.waitScene(page, scene);
  }
  const d = await h.dump(page);
  const target = d.globals.current_word_no;
  await page.waitForFunction((n) => window.bodywords.played.some(
    (c) => c.startsWith(`sounds/easy/${n}.`)), target, { timeout: 10000 });
}

test('after one visit the app runs offline, sound included', async () => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = await h.openApp(phone.context, server.url);
    await h.waitOfflineCopy(page);
    await server.stop();
    await phone.context.setOffline(true);
    await page.reload();
    await h.waitReady(page);
    await listenQuizWithSound(page);
    const log = await page.evaluate(() => window.bodywords.log);
    assert.deepEqual(log.filter((l) => /does not load/.test(l)), []);
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

// Each file the page's caches hold, with a hash of its bytes.
async function cachedFiles(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      for (const request of await cache.keys()) {
        const bytes = await (await cache.match(request)).arrayBuffer();
        const digest = await crypto.subtle.digest('SHA-256', bytes);
        out[name + ' ' + new URL(request.url).pathname.substring(1)] =
          Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
      }
    }
    return out;
  });
}

test('a new build runs from the next launch and leaves nothing of the old one', async () => {
  const site = h.changedSite();
  const first = await h.serve();
  const profile = h.tempDir('bodywords-profile-');
  let phone = await h.launchPhone(profile);
  let page = await h.openApp(phone.context, first.url);
  await h.waitOfflineCopy(page);
  assert.equal((await h.dump(page)).objects.find((o) => o.name === 'title').text, 'Body Words');
  await phone.context.close();
  await first.stop();

  // The new build on the same address. The visit after it finds the build and fetches it.
  const second = await h.serve(site, first.port);
  try {
    phone = await h.launchPhone(profile);
    page = await h.openApp(phone.context, second.url);
    await h.waitWaitingBuild(page);
    await phone.context.close();

    phone = await h.launchPhone(profile);
    page = await h.openApp(phone.context, second.url);
    await h.waitOfflineCopy(page);
    const d = await h.dump(page);
    assert.equal(d.objects.find((o) => o.name === 'title').text, 'Body Words Two');

    // One cache, of the new build, holding exactly the new build's bytes.
    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    const build = worker.match(/const BUILD = "(\w+)"/)[1];
    const files = JSON.parse(worker.match(/const FILES = (\{.*?\});/)[1]);
    const cached = await cachedFiles(page);
    const names = new Set(Object.keys(cached).map((k) => k.split(' ')[0]));
    assert.deepEqual([...names], ['bodywords-' + build]);
    for (const [file, hash] of Object.entries(files)) {
      const bytes = fs.readFileSync(path.join(site, file));
      const expected = crypto.createHash('sha256').update(bytes).digest('hex');
      assert.equal(expected.substring(0, 16), hash, file);
      assert.equal(cached[`bodywords-${build} ${file}`], expected, `${file} is stale or missing`);
    }
  } finally {
    await phone.context.close();
    await second.stop();
  }
});
