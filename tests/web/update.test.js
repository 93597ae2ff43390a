// A new build reaching a phone that has the app: in a tab left open and reloaded, in a page
// left open, from a host whose caches keep files for an hour, and from a host that serves a
// half-uploaded build; and a kept build that cannot start.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

// The first build served and kept offline, then the second served on the same address; the
// open page's worker finds it as the browser's own check would.
async function updatedWhileOpen(second, { maxAge = null } = {}) {
  const extra = maxAge === null ? [] : ['--max-age', String(maxAge)];
  const first = await h.serve(h.SITE, 0, extra);
  const phone = await h.launchPhone();
  const page = await h.openApp(phone.context, first.url);
  await h.waitOfflineCopy(page);
  assert.equal(await h.title(page), 'Body Words');
  await first.stop();
  const server = await h.serve(second, first.port, extra);
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  return { phone, page, server };
}

// Waits until the new build is installed beside the running one, or the page says it was not
// kept; true for the first.
async function newBuildKept(page) {
  return (await h.waitAsync(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (registration && registration.waiting) return 'kept';
    if (window.bodywords.log.some((l) => l.startsWith('the new build was not kept'))) return 'not';
    return null;
  }, null, 120000)) === 'kept';
}

async function log(page) {
  return (await page.evaluate(() => window.bodywords.log)).join('\n');
}

// A reload of the open tab runs the new build: from a host that asks browsers to check each
// file again, and from one that lets them keep every file for an hour, where the new build's
// index of scenes is the same address with other bytes (it must come from the host, not from
// the browser's cache).
for (const row of [{ host: 'that has browsers check each file', maxAge: null },
                   { host: 'whose files browsers keep for an hour', maxAge: 3600 }]) {
  test(`a reload of an open tab runs the new build, from a host ${row.host}`, async () => {
    const { phone, page, server } = await updatedWhileOpen(h.changedSite(), { maxAge: row.maxAge });
    try {
      assert.ok(await newBuildKept(page), await log(page));
      await page.reload();
      await h.waitReady(page);
      assert.equal(await h.title(page), 'Body Words Two', await log(page));
    } finally {
      await phone.context.close();
      await server.stop();
    }
  });
}

test('a page left open is offered the new build at its next screen change', async () => {
  const { phone, page, server } = await updatedWhileOpen(h.changedSite());
  try {
    assert.ok(await newBuildKept(page), await log(page));
    const reload = page.getByRole('button', { name: 'Reload' });
    assert.equal(await reload.count(), 0, 'nothing offered in the middle of a screen');
    await h.tap(page, 'btn_learn');
    await h.waitScene(page, 'learn_menu');
    await reload.waitFor({ timeout: 10000 });
    await reload.click();
    await page.waitForFunction(() => {
      const d = window.bodywords && window.bodywords.firstFrameAt !== null && window.bodywords.dump();
      return d && d.objects.some((o) => o.name === 'title' && o.text === 'Body Words Two');
    }, null, { timeout: 30000 });
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

// The first 16 hex digits of a SHA-256, as the build lists its files.
function hashOf(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex').substring(0, 16);
}

test('a half-uploaded build is not installed, and the build before stays', async () => {
  const whole = h.changedSite();
  // The same build while its upload is under way: its index of scenes cut in half.
  const half = h.tempDir('bodywords-half-');
  fs.cpSync(whole, half, { recursive: true });
  const index = path.join(half, 'content/index.json');
  const bytes = fs.readFileSync(index);
  fs.writeFileSync(index, bytes.subarray(0, bytes.length >> 1));

  const { phone, page, server } = await updatedWhileOpen(half);
  let second = server;
  try {
    assert.equal(await newBuildKept(page), false);
    assert.match(await log(page), /content\/index\.json: not the build's bytes/);
    await page.reload();
    await h.waitReady(page);
    assert.equal(await h.title(page), 'Body Words', 'the build before runs on');

    // Once the upload is whole, the next look installs the build.
    await second.stop();
    second = await h.serve(whole, server.port);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    assert.ok(await newBuildKept(page), await log(page));
    await page.reload();
    await h.waitReady(page);
    assert.equal(await h.title(page), 'Body Words Two');
  } finally {
    await phone.context.close();
    await second.stop();
  }
});

test('a kept build that cannot start is loaded from the network instead', async () => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = await h.openApp(phone.context, server.url);
    await h.waitOfflineCopy(page);
    // The kept WebAssembly damaged (a disk fault): the offline copy cannot start.
    await page.evaluate(async () => {
      for (const name of await caches.keys()) {
        const cache = await caches.open(name);
        await cache.put(new URL('bodywords-web.wasm', location.href).href,
                        new Response('not a module', { headers: { 'Content-Type': 'application/wasm' } }));
      }
    });
    await page.reload();
    await h.waitReady(page);
    assert.equal(await h.title(page), 'Body Words');
    // The copy is kept anew, with the right bytes.
    await h.waitOfflineCopy(page);
    const kept = await page.evaluate(async () => {
      const response = await caches.match(new URL('bodywords-web.wasm', location.href).href);
      return Array.from(new Uint8Array(await response.arrayBuffer()));
    });
    assert.equal(hashOf(Buffer.from(kept)),
                 hashOf(fs.readFileSync(path.join(h.SITE, 'bodywords-web.wasm'))));
  } finally {
    await phone.context.close();
    await server.stop();
  }
});
