// The offline copy: after one visit the app starts and runs a quiz with sound with no server
// and no network; a new build served later runs from the next launch, and no file of the
// old build stays behind.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const h = require('./harness.js');

// Waits until the page's service worker has kept every file and controls the page.
async function waitOfflineCopy(page) {
  await h.waitAsync(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && navigator.serviceWorker.controller &&
              registration.active.state === 'activated');
  }, null, 120000);
}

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
    await waitOfflineCopy(page);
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

// A second build of the site whose start screen says something else.
function changedSite() {
  const work = h.tempDir('bodywords-update-');
  const content = path.join(work, 'content');
  // build/web/content links to the content build that every preset shares: the copy follows
  // the link, so that the change below stays in the copy.
  fs.cpSync(path.join(h.ROOT, 'build/web/content'), content, { recursive: true, dereference: true });
  const start = path.join(content, 'scenes/start.json');
  const scene = JSON.parse(fs.readFileSync(start, 'utf8'));
  const title = scene.objects.find((o) => o.name === 'title');
  title.text.value = 'Body Words Two';
  fs.writeFileSync(start, JSON.stringify(scene));
  const site = path.join(work, 'site');
  execFileSync('/usr/bin/python3', [
    path.join(h.ROOT, 'tools/web/make_site.py'), '--content', content,
    '--app', path.join(h.ROOT, 'build/web/web-app'), '--page', path.join(h.ROOT, 'web'),
    '--icon', path.join(h.ROOT, 'packaging/bodywords.svg'),
    '--font-licence', '/usr/share/doc/fonts-sil-andika/copyright',
    '--cache', path.join(h.ROOT, 'build/web/web-cache'), '--out', site]);
  return site;
}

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
  const site = changedSite();
  const first = await h.serve();
  const profile = h.tempDir('bodywords-profile-');
  let phone = await h.launchPhone(profile);
  let page = await h.openApp(phone.context, first.url);
  await waitOfflineCopy(page);
  assert.equal((await h.dump(page)).objects.find((o) => o.name === 'title').text, 'Body Words');
  await phone.context.close();
  await first.stop();

  // The new build on the same address. The visit after it finds the build and fetches it.
  const second = await h.serve(site, first.port);
  try {
    phone = await h.launchPhone(profile);
    page = await h.openApp(phone.context, second.url);
    await h.waitAsync(page, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!(registration && registration.waiting);
    }, null, 120000);
    await phone.context.close();

    phone = await h.launchPhone(profile);
    page = await h.openApp(phone.context, second.url);
    await waitOfflineCopy(page);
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
