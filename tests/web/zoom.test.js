// Pinch-zoom of the diagrams in learning, by touch: two fingers zoom the diagram with its
// labels, one finger pans it, a tap on the zoomed diagram means the structure shown under it,
// and the page itself never zooms.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness.js');

// Sends touches through the browser as a finger would (Chromium's CDP touch events): each
// step is the fingers' CSS points.
async function touch(page, steps) {
  const cdp = await page.context().newCDPSession(page);
  const points = (fingers) => fingers.map(([x, y], id) => ({ x, y, id }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(steps[0]) });
  for (const fingers of steps.slice(1)) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(fingers) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Two fingers about the scene point, spreading from spread to spread * factor CSS pixels apart.
async function pinch(page, [x, y], factor, spread = 60) {
  const [cx, cy] = await h.scenePoint(page, x, y);
  const steps = [];
  for (let i = 0; i <= 8; ++i) {
    const half = (spread * (1 + (factor - 1) * i / 8)) / 2;
    steps.push([[cx - half, cy], [cx + half, cy]]);
  }
  await touch(page, steps);
}

async function zoomOf(page) {
  return (await h.dump(page)).zoom;
}

// Where a point of the stage is shown, as the dump says the stage is zoomed.
async function shownAt(page, [x, y]) {
  const d = await h.dump(page);
  const [sx, sy] = d.objects.find((o) => o.name === 'stage').rect;
  const { scale, pan } = d.zoom;
  return h.scenePoint(page, sx + (x - sx) * scale + pan[0], sy + (y - sy) * scale + pan[1]);
}

test('a pinch zooms a learning diagram, a drag pans it and a tap on it means what it shows',
     async () => {
  const { server, phone, page } = await h.startApp();
  try {
    await h.tap(page, 'btn_learn');
    await h.waitScene(page, 'learn_menu');
    await h.tap(page, 'btn_skeletal');
    await h.waitScene(page, 'learn_bones');
    await h.tap(page, 'btn_next');
    await page.waitForFunction(() => window.bodywords.dump().globals.current_word_no === 2);
    assert.deepEqual(await zoomOf(page), { scale: 1, pan: [0, 0] });

    // The skull's place on this screen (the scene grown to the phone's shape).
    const [ax, ay] = (await h.dump(page)).objects.find((o) => o.name === 'area1').rect;
    await pinch(page, [ax + 84, ay + 68], 2);
    const zoomed = await zoomOf(page);
    assert.ok(zoomed.scale > 1.8 && zoomed.scale < 2.2, `zoomed ${zoomed.scale} times`);
    // The page itself did not zoom: the diagram did, in the app's frame.
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1);
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).touchAction), 'none');

    // One finger pans the zoomed diagram; it is no tap, so the word stays.
    const [fx, fy] = await h.scenePoint(page, ax + 84, ay + 600);
    await touch(page, [[[fx, fy]], [[fx + 20, fy]], [[fx + 40, fy]], [[fx + 60, fy]]]);
    const panned = await zoomOf(page);
    assert.ok(panned.pan[0] > zoomed.pan[0], `panned from ${zoomed.pan} to ${panned.pan}`);
    assert.equal((await h.dump(page)).globals.current_word_no, 2);

    // The right edge of the skull, shown where the unzoomed diagram has nothing: the tap goes
    // to the skull, the first word, and the new word shows the whole diagram again.
    const [x, y] = await shownAt(page, [ax + 154, ay + 48]);
    await page.touchscreen.tap(x, y);
    await page.waitForFunction(() => window.bodywords.dump().globals.current_word_no === 1,
                               null, { timeout: 5000 });
    assert.equal((await zoomOf(page)).scale, 1);
  } finally {
    await h.stopApp(server, phone);
  }
});
