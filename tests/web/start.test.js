// The start of the browser app: the start screen shown at once, never black, before the first
// frame (at a first visit the picture the site's build drew, laid out for the screen; at the
// next the one a launch before kept), with taps made on it handed to the app; and taps made
// before the scenes behind the start screen arrived.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness.js');

const BAND = [0x20, 0x72, 0xDC];  // the start screen's top band

async function screenAt(page, fx, fy) {
  const shot = h.decodePng(await page.screenshot());
  return shot.at(fx * (shot.width - 1), fy * (shot.height - 1));
}

async function notStarted(page) {
  return page.evaluate(() => !window.bodywords || window.bodywords.firstFrameAt === null);
}

// The share of 16 x 16 pixel blocks of the screen's upper part (above the banner and the notes
// at its foot) whose mean colours differ by more than compression and antialiasing make them:
// a layout a finger's width off differs in a quarter or more of them.
function differing(a, b) {
  const k = 16;
  let off = 0;
  let n = 0;
  for (let y = 0; y + k <= a.height * 0.85; y += k) {
    for (let x = 0; x + k <= a.width; x += k) {
      const sum = [0, 0, 0, 0, 0, 0];
      for (let dy = 0; dy < k; ++dy) {
        for (let dx = 0; dx < k; ++dx) {
          const p = a.at(x + dx, y + dy);
          const q = b.at(x + dx, y + dy);
          for (let c = 0; c < 3; ++c) { sum[c] += p[c]; sum[c + 3] += q[c]; }
        }
      }
      n += 1;
      if ([0, 1, 2].some((c) => Math.abs(sum[c] - sum[c + 3]) / (k * k) > 24)) off += 1;
    }
  }
  return off / n;
}

test('a first visit shows the start screen at once, laid out as the app then draws it', async (t) => {
  const server = await h.serve();
  try {
    // A tall phone (the scene grows), a 16:9 one (its own shape) and a tablet (bars beside).
    for (const viewport of [{ width: 412, height: 915 }, { width: 375, height: 667 },
                            { width: 768, height: 1024 }]) {
      await t.test(`${viewport.width} x ${viewport.height}`, async () => {
        const phone = await h.launchPhone(undefined, { viewport });
        try {
          const page = phone.context.pages()[0];
          await h.holdApp(page, 3000);
          await page.goto(server.url);
          await page.waitForFunction(() => window.bodywords && document.readyState === 'complete');
          assert.ok(await notStarted(page));
          const shell = h.decodePng(await page.screenshot());
          assert.notDeepEqual(shell.at(shell.width / 2, shell.height / 2), [0, 0, 0]);
          await h.waitReady(page);
          await page.waitForFunction(() => window.bodywords.picturesLoading() === 0 &&
                                     document.fonts.status === 'loaded');
          assert.equal(await page.locator('#app .shell').count(), 0, 'the picture is gone');
          const live = h.decodePng(await page.screenshot());
          const share = differing(shell, live);
          assert.ok(share < 0.05, `the picture differs from the first frame in ${share} of it`);
        } finally {
          await phone.context.close();
        }
      });
    }
  } finally {
    await server.stop();
  }
});

// A tap on the Learn button of the picture shown before the first frame (hold: how long the
// app is kept from starting) opens the learning menu once the app runs.
async function tapBeforeTheFirstFrame(page, [x, y]) {
  await page.waitForFunction(() => window.bodywords && document.readyState === 'complete');
  assert.ok(await notStarted(page));
  await page.touchscreen.tap(x, y);
  assert.ok(await notStarted(page), 'the tap came before the first frame');
  await h.waitReady(page);
  await h.waitScene(page, 'learn_menu');
  const [tapAt, firstFrameAt] = await page.evaluate(
    () => [window.bodywords.taps[0], window.bodywords.firstFrameAt]);
  assert.ok(tapAt < firstFrameAt);
}

async function learnPoint(page) {
  const learn = (await h.dump(page)).objects.find((o) => o.name === 'btn_learn').rect;
  return h.scenePoint(page, learn[0] + learn[2] / 2, learn[1] + learn[3] / 2);
}

test('a first visit on a screen wider than tall shows the ground until the first frame', async () => {
  const server = await h.serve();
  const phone = await h.launchPhone(undefined, { viewport: { width: 915, height: 412 } });
  try {
    const page = phone.context.pages()[0];
    await h.holdApp(page, 3000);
    await page.goto(server.url);
    await page.waitForFunction(() => window.bodywords && document.readyState === 'complete');
    assert.ok(await notStarted(page));
    // The wide layout is not the picture's: the scenes' paper, never black.
    assert.equal(await page.locator('#app .shell').count(), 0);
    for (const [fx, fy] of [[0.5, 0.02], [0.5, 0.5], [0.02, 0.98]]) {
      assert.deepEqual(await screenAt(page, fx, fy), [0xFD, 0xF6, 0xEC], `at ${fx}, ${fy}`);
    }
    await h.waitReady(page);
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

test('a tap on the start screen of a first visit, before the first frame, is handed on', async () => {
  const { server, phone, page } = await h.startApp();
  const fresh = await h.launchPhone();
  try {
    const point = await learnPoint(page);
    const first = fresh.context.pages()[0];
    await h.holdApp(first, 2500);
    await first.goto(server.url);
    await tapBeforeTheFirstFrame(first, point);
  } finally {
    await fresh.context.close();
    await h.stopApp(server, phone);
  }
});

test('the next launch shows the start screen at once and hands on a tap made on it', async () => {
  const { server, phone, page } = await h.startApp();
  try {
    // The first launch keeps a picture of its start screen once it is complete.
    await page.waitForFunction(() => localStorage.getItem('bodywords-shell') !== null, null,
                               { timeout: 15000 });
    // The next launch is the offline copy's, which reads the kept picture.
    await h.waitOfflineCopy(page);
    const point = await learnPoint(page);

    await h.holdApp(page, 2500);
    await page.reload();
    await page.waitForFunction(() => window.bodywords && document.readyState === 'complete');
    // The kept picture, not the one the site's build drew.
    assert.equal(await page.locator('#app .shell').count(), 0);
    // The band of the start screen at the top, before the app has drawn anything (the kept
    // picture is compressed: a step or two off in a channel).
    const top = await screenAt(page, 0.5, 0.02);
    assert.ok(top.every((c, i) => Math.abs(c - BAND[i]) <= 4), `${top} is not the band`);
    await tapBeforeTheFirstFrame(page, point);
  } finally {
    await h.stopApp(server, phone);
  }
});

test('a tap before the other scenes arrive is kept until they have', async () => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = phone.context.pages()[0];
    let release;
    const arrived = new Promise((resolve) => { release = resolve; });
    await page.route('**/content/scenes.json', async (route) => {
      await arrived;
      await route.continue();
    });
    await page.goto(server.url);
    await h.waitReady(page);
    await h.tap(page, 'btn_learn');
    await page.waitForTimeout(300);
    assert.equal((await h.dump(page)).scene, 'start', 'the learning menu is not there yet');
    release();
    await h.waitScene(page, 'learn_menu');
  } finally {
    await phone.context.close();
    await server.stop();
  }
});
