// The start of the browser app: the page's ground, never black, before the first frame; the
// start screen kept by a launch before shown at once at the next, with taps made on it
// handed to the app; and taps made before the scenes behind the start screen arrived.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness.js');

const GROUND = [0xFD, 0xF6, 0xEC];
const BAND = [0x20, 0x72, 0xDC];  // the start screen's top band

async function screenAt(page, fx, fy) {
  const shot = h.decodePng(await page.screenshot());
  return shot.at(fx * (shot.width - 1), fy * (shot.height - 1));
}

async function notStarted(page) {
  return page.evaluate(() => !window.bodywords || window.bodywords.firstFrameAt === null);
}

test('a first visit shows the page\'s ground until the first frame, never black', async () => {
  const server = await h.serve();
  const phone = await h.launchPhone();
  try {
    const page = phone.context.pages()[0];
    await h.holdApp(page, 3000);
    await page.goto(server.url);
    await page.waitForFunction(() => window.bodywords && document.readyState === 'complete');
    assert.ok(await notStarted(page));
    for (const [fx, fy] of [[0.5, 0.02], [0.5, 0.5], [0.02, 0.98]]) {
      assert.deepEqual(await screenAt(page, fx, fy), GROUND, `at ${fx}, ${fy}`);
    }
    await h.waitReady(page);
  } finally {
    await phone.context.close();
    await server.stop();
  }
});

test('the next launch shows the start screen at once and hands on a tap made on it', async () => {
  const { server, phone, page } = await h.startApp();
  try {
    // The first launch keeps a picture of its start screen once it is complete.
    await page.waitForFunction(() => localStorage.getItem('bodywords-shell') !== null, null,
                               { timeout: 15000 });
    const learn = (await h.dump(page)).objects.find((o) => o.name === 'btn_learn').rect;
    const [x, y] = await h.scenePoint(page, learn[0] + learn[2] / 2, learn[1] + learn[3] / 2);

    await h.holdApp(page, 2500);
    await page.reload();
    await page.waitForFunction(() => window.bodywords && document.readyState === 'complete');
    assert.ok(await notStarted(page));
    // The band of the start screen at the top, before the app has drawn anything (the kept
    // picture is compressed: a step or two off in a channel).
    const top = await screenAt(page, 0.5, 0.02);
    assert.ok(top.every((c, i) => Math.abs(c - BAND[i]) <= 4), `${top} is not the band`);
    await page.touchscreen.tap(x, y);
    assert.ok(await notStarted(page), 'the tap came before the first frame');
    await h.waitReady(page);
    await h.waitScene(page, 'learn_menu');
    const [tapAt, firstFrameAt] = await page.evaluate(
      () => [window.bodywords.taps[0], window.bodywords.firstFrameAt]);
    assert.ok(tapAt < firstFrameAt);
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
