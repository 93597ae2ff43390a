// The store in IndexedDB: the visit counter of the rating reminder survives a reload and a
// browser killed at once, and the rating screen comes at the fifteenth visit.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness.js');

async function runCounter(page) {
  return (await h.dump(page)).store.Run_Counter;
}

// The browser's own process, found by the profile folder on its command line.
function browserPid(profile) {
  const { execFileSync } = require('node:child_process');
  const out = execFileSync('pgrep', ['-f', '--', `--user-data-dir=${profile}`]).toString();
  const pids = out.trim().split('\n').map(Number);
  // The first process of the profile is the browser; the rest are its children.
  return Math.min(...pids);
}

test('the visit counter survives a reload and a killed browser', async () => {
  const server = await h.serve();
  const profile = h.tempDir('bodywords-profile-');
  let phone = await h.launchPhone(profile);
  try {
    let page = await h.openApp(phone.context, server.url);
    assert.equal(await runCounter(page), 1);
    await page.evaluate(() => window.bodywords.storeWrites);
    await page.reload();
    await h.waitReady(page);
    assert.equal(await runCounter(page), 2);
    // Killed at once, right after the write's transaction completed.
    await page.evaluate(() => window.bodywords.storeWrites);
    process.kill(browserPid(profile), 'SIGKILL');
    await phone.context.close().catch(() => {});
    phone = await h.launchPhone(profile);
    page = await h.openApp(phone.context, server.url);
    assert.equal(await runCounter(page), 3);
  } finally {
    await phone.context.close().catch(() => {});
    await server.stop();
  }
});

test('the rating screen comes at the fifteenth visit, across launches', async () => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = await h.openApp(phone.context, server.url);
    for (let visit = 2; visit <= 14; ++visit) {
      await page.evaluate(() => window.bodywords.storeWrites);
      await page.reload();
      await h.waitReady(page);
      assert.equal((await h.dump(page)).scene, 'start', `visit ${visit}`);
    }
    await page.evaluate(() => window.bodywords.storeWrites);
    await page.reload();
    await h.waitReady(page);
    await h.waitScene(page, 'rate');
    assert.equal(await runCounter(page), 15);
    // The back gesture does not leave it; an answer does.
    await page.goBack();
    await page.waitForTimeout(300);
    assert.equal((await h.dump(page)).scene, 'rate');
    // "Yes" opens the store's web page in a new tab (no browser opens the store app's own
    // market: links), and the app goes on on its start screen.
    await phone.context.route('https://play.google.com/**',
                              (route) => route.fulfill({ contentType: 'text/html', body: 'the store' }));
    const tab = phone.context.waitForEvent('page', { timeout: 10000 });
    await h.tap(page, 'btn_rate_yes');
    const store = await tab;
    await store.waitForLoadState();
    assert.match(store.url(), /^https:\/\/play\.google\.com\/store\/apps\/details\?id=[\w.]+$/);
    await h.waitScene(page, 'start');
    const opened = await page.evaluate(() => window.bodywords.opened);
    assert.deepEqual(opened, [store.url()]);
    const log = await page.evaluate(() => window.bodywords.log);
    assert.ok(log.some((line) => line.includes('nothing here opens market: links')), log.join('\n'));
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

// Writes records into the app's IndexedDB store as another page (or a bug) might.
async function putRecords(page, entries, flood = 0) {
  await page.evaluate(async ([entries, flood]) => {
    const db = await window.bodywordsDatabase;
    await new Promise((resolve, reject) => {
      const tx = db.transaction('values', 'readwrite');
      const values = tx.objectStore('values');
      for (const [key, value] of entries) values.put(value, key);
      for (let i = 0; i < flood; ++i) values.put(i, '~flood-' + i);
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
  }, [entries, flood]);
}

// A record as IndexedDB holds it, read past the app.
async function recordOf(page, key) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const request = indexedDB.open('bodywords', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('values');
    request.onsuccess = () => {
      try {
        const get = request.result.transaction('values').objectStore('values').get(key);
        get.onsuccess = () => { request.result.close(); resolve(get.result); };
        get.onerror = () => reject(get.error);
      } catch (error) {
        reject(error);
      }
    };
    request.onerror = () => reject(request.error);
  }), key);
}

async function logOf(page) {
  return page.evaluate(() => window.bodywords.log);
}

test('a stored number outside the 32-bit range is dropped, as on the desktop, never wrapped',
     async () => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = await h.openApp(phone.context, server.url);
    await h.putStored(page, { Run_Counter: 2147483648, lowest: -2147483648 });
    await page.reload();
    await h.waitReady(page);
    const store = (await h.dump(page)).store;
    // The counter starts again from nothing (this visit is the first; wrapped, it would be
    // -2147483647), and the lowest 32-bit integer itself is kept.
    assert.equal(store.Run_Counter, 1);
    assert.equal(store.lowest, -2147483648);
    const log = await page.evaluate(() => window.bodywords.log);
    assert.ok(log.some((line) => line.includes('"Run_Counter" is not a 32-bit integer')),
              log.join('\n'));
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

test('a store flooded with records is read only so far, the app\'s own keys first', async () => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = await h.openApp(phone.context, server.url);
    await page.evaluate(() => window.bodywords.storeWrites);
    await putRecords(page, [['Run_Counter', 5]], 200000);
    await page.reload();
    await h.waitReady(page);
    assert.equal((await h.dump(page)).store.Run_Counter, 6);
    assert.ok((await logOf(page)).some((l) => /^the store holds more than \d+ records/.test(l)));
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

test('a write that fails is tried again and said, not lost', async (t) => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = await h.openApp(phone.context, server.url);
    const cdp = await phone.context.newCDPSession(page);
    const rows = [
      // The page's connection closed under it: the next transaction throws.
      { fault: 'a closed connection', make: () => page.evaluate(async () => (await window.bodywordsDatabase).close()),
        said: /^the store cannot write Run_Counter \(InvalidStateError\): trying again/ },
      // The site's data cleared while the app runs: the browser closes the connection.
      { fault: 'the site\'s data cleared',
        make: () => cdp.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb' }),
        said: null },
    ];
    for (const row of rows) {
      await t.test(row.fault, async () => {
        await page.goto(server.url);
        await h.waitReady(page);
        await page.evaluate(() => window.bodywords.storeWrites);
        await row.make();
        // Back on the start screen: a visit counted, and written.
        await h.tap(page, 'btn_learn');
        await h.waitScene(page, 'learn_menu');
        await page.goBack();
        await h.waitScene(page, 'start');
        const counter = (await h.dump(page)).store.Run_Counter;
        // Written within a few tries.
        const end = Date.now() + 15000;
        while (await recordOf(page, 'Run_Counter') !== counter && Date.now() < end) {
          await page.waitForTimeout(200);
        }
        assert.equal(await recordOf(page, 'Run_Counter'), counter);
        if (row.said) {
          const log = await logOf(page);
          assert.ok(log.some((l) => row.said.test(l)), log.join('\n'));
          assert.ok(log.includes('the store wrote Run_Counter'), log.join('\n'));
        }
      });
    }
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

test('without an answer from IndexedDB the app starts, and saves once it answers', async () => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = phone.context.pages()[0];
    // IndexedDB answers only 5 s after the page asks.
    await page.addInitScript(() => {
      const open = indexedDB.open.bind(indexedDB);
      window.storeAnswered = false;
      indexedDB.open = (...args) => {
        const real = open(...args);
        const slow = { result: null, error: null, onsuccess: null, onerror: null, onupgradeneeded: null };
        real.onupgradeneeded = (event) => { slow.result = real.result; if (slow.onupgradeneeded) slow.onupgradeneeded(event); };
        real.onsuccess = () => setTimeout(() => {
          slow.result = real.result;
          window.storeAnswered = true;
          if (slow.onsuccess) slow.onsuccess();
        }, 5000);
        real.onerror = () => { slow.error = real.error; if (slow.onerror) slow.onerror(); };
        return slow;
      };
    });
    await page.goto(server.url);
    await h.waitReady(page);
    assert.equal(await page.evaluate(() => window.storeAnswered), false, 'the first frame came first');
    assert.ok((await logOf(page)).some((l) => /^the store did not answer in/.test(l)));
    assert.equal((await h.dump(page)).store.Run_Counter, 1);
    await page.waitForFunction(() => window.storeAnswered, null, { timeout: 15000 });
    await page.evaluate(() => window.bodywords.storeWrites);
    assert.equal(await recordOf(page, 'Run_Counter'), 1);
  } finally {
    await phone.context.close();
    await server.stop();
  }
});
