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
    // market: link), and the app goes on on its start screen.
    await phone.context.route('https://play.google.com/**',
                              (route) => route.fulfill({ status: 200, body: 'the store' }));
    const tab = phone.context.waitForEvent('page', { timeout: 10000 });
    await h.tap(page, 'btn_rate_yes');
    await tab;
    await h.waitScene(page, 'start');
    const opened = await page.evaluate(() => window.bodywords.opened);
    assert.equal(opened.length, 1);
    assert.match(opened[0], /^https:\/\/play\.google\.com\/store\/apps\/details\?id=[\w.]+$/);
    const log = await page.evaluate(() => window.bodywords.log);
    assert.ok(log.some((line) => line.includes('nothing here opens market: links')), log.join('\n'));
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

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
