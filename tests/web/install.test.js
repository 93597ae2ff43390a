// An installable app in the phone's shape: the browser finds nothing in the way of
// installing it, its icons are what the manifest says; and its scenes fill a tall phone's
// screen, and use the width once it is turned to landscape.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness.js');

let server;
let phone;
let page;

test.before(async () => {
  ({ server, phone, page } = await h.startApp());
});

test.after(() => h.stopApp(server, phone));

test('the browser sees an installable app with its icons', async () => {
  await h.waitAsync(page, async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && navigator.serviceWorker.controller);
  }, null, 120000);
  const cdp = await phone.context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await page.evaluate(async () =>
    (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.equal(manifest.display, 'standalone');
  // An installed app turns with the phone or the tablet, as the page in a tab does.
  assert.ok(!('orientation' in manifest) || manifest.orientation === 'any', manifest.orientation);
  assert.equal(manifest.theme_color.toLowerCase(),
               (await page.getAttribute('meta[name=theme-color]', 'content')).toLowerCase());
  assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'), 'a maskable icon');
  for (const icon of manifest.icons) {
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      // The maskable icon is full-bleed: its corners are painted, not transparent.
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(image, 0, 0);
      return [`${image.width}x${image.height}`, ctx.getImageData(0, 0, 1, 1).data[3]];
    }, icon.src);
    assert.equal(size[0], icon.sizes, icon.src);
    if (icon.purpose === 'maskable') assert.equal(size[1], 255, 'maskable corner alpha');
  }
});

// The canvas's colour at a point given as fractions of the page.
async function colourAt(fx, fy) {
  return page.evaluate(([x, y]) => {
    const canvas = document.getElementById('scene');
    const ctx = canvas.getContext('2d');
    const p = ctx.getImageData(Math.floor(x * (canvas.width - 1)),
                               Math.floor(y * (canvas.height - 1)), 1, 1).data;
    return [p[0], p[1], p[2]];
  }, [fx, fy]);
}

test('the start screen fills a tall phone, and the width in landscape', async (t) => {
  await page.goto(server.url);
  await h.waitReady(page);
  await h.waitScene(page, 'start');
  const blue = [0x20, 0x72, 0xDC];  // the start screen's top band (palette.PRIMARY)
  await t.test('portrait 19.5:9: the band at the top edge, the banner at the bottom', async () => {
    const d = await h.dump(page);
    // The canvas is 1082 x 2402 device pixels: the scene grows to that shape.
    assert.deepEqual(d.size, [1080, Math.round(1080 * Math.round(915 * 2.625) /
                                               Math.round(412 * 2.625))]);
    assert.deepEqual(await colourAt(0.5, 0), blue);
    // The banner lies across the bottom edge, over the paper.
    assert.notDeepEqual(await colourAt(0.5, 0.999), [0xFD, 0xF6, 0xEC]);
    // Taps land where things are drawn: the quiz button opens the quiz.
    await h.tap(page, 'btn_quiz');
    await h.waitScene(page, 'test_type');
    await page.goBack();
    await h.waitScene(page, 'start');
  });
  await t.test('landscape: the wide layout fills the screen, taps still land', async () => {
    await page.setViewportSize({ width: 915, height: 412 });
    await page.waitForFunction(() => window.bodywords.dump().size[1] === 1080);
    const d = await h.dump(page);
    // The canvas is 2402 x 1082 device pixels: the wide layout grows to that shape.
    assert.deepEqual(d.size, [Math.round(1080 * Math.round(915 * 2.625) / Math.round(412 * 2.625)),
                              1080]);
    // No bars: the band down the left edge, the buttons beside it on the paper.
    await page.evaluate(() => new Promise(requestAnimationFrame));
    assert.deepEqual(await colourAt(0.01, 0.5), blue);
    assert.deepEqual(await colourAt(0.99, 0.02), [0xFD, 0xF6, 0xEC]);
    const learn = d.objects.find((o) => o.name === 'btn_learn').rect;
    assert.ok(learn[0] > d.size[0] / 3, 'the buttons lie beside the band, not under it');
    await h.tap(page, 'btn_learn');
    await h.waitScene(page, 'learn_menu');
    // Turned upright again: the tall layout.
    await page.setViewportSize({ width: 412, height: 915 });
    await page.waitForFunction(() => window.bodywords.dump().size[1] > 1920);
    assert.equal((await h.dump(page)).size[0], 1080);
  });
  await t.test('a notch and a home indicator: the bar reaches under the notch, its buttons clear it',
               async () => {
    const rectOf = (d, name) => d.objects.find((o) => o.name === name).rect;
    const before = await h.dump(page);
    const band = await colourAt(0.5, 0);
    // The insets as a phone reports them (env(safe-area-inset-*)), 40 and 30 CSS px.
    await page.evaluate(() => {
      document.documentElement.style.setProperty('--bw-safe-top', '40px');
      document.documentElement.style.setProperty('--bw-safe-bottom', '30px');
    });
    await page.setViewportSize({ width: 412, height: 914 });
    await page.waitForFunction((y) => window.bodywords.dump().objects
      .find((o) => o.name === 'btn_back').rect[1] > y + 50, rectOf(before, 'btn_back')[1]);
    const after = await h.dump(page);
    const notch = 40 * 1080 / 412;  // scene units
    assert.ok(Math.abs(rectOf(after, 'btn_back')[1] - rectOf(before, 'btn_back')[1] - notch) < 2);
    assert.ok(Math.abs(rectOf(after, 'title')[1] - rectOf(before, 'title')[1] - notch) < 2);
    assert.equal(rectOf(after, 'title_bar')[1], 0, 'the bar still starts at the top edge');
    assert.ok(Math.abs(rectOf(after, 'title_bar')[3] - rectOf(before, 'title_bar')[3] - notch) < 2);
    await page.evaluate(() => new Promise(requestAnimationFrame));
    assert.deepEqual(await colourAt(0.5, 0), band, 'the bar\'s colour under the notch');
    // Taps land on the moved button.
    await h.tap(page, 'btn_back');
    await h.waitScene(page, 'start');
    await page.evaluate(() => {
      document.documentElement.style.removeProperty('--bw-safe-top');
      document.documentElement.style.removeProperty('--bw-safe-bottom');
    });
    await page.setViewportSize({ width: 412, height: 915 });
  });
  await t.test('a notch at the side of a phone held sideways: the band reaches under it, ' +
               'its buttons clear it', async () => {
    const rectOf = (d, name) => d.objects.find((o) => o.name === name).rect;
    await page.setViewportSize({ width: 915, height: 412 });
    await page.waitForFunction(() => window.bodywords.dump().size[1] === 1080);
    const before = await h.dump(page);
    const band = await colourAt(0, 0.5);
    // The insets as a phone reports them (env(safe-area-inset-*)), 44 CSS px at the left and
    // 20 at the right.
    await page.evaluate(() => {
      document.documentElement.style.setProperty('--bw-safe-left', '44px');
      document.documentElement.style.setProperty('--bw-safe-right', '20px');
    });
    await page.setViewportSize({ width: 915, height: 411 });
    await page.waitForFunction((x) => window.bodywords.dump().objects
      .find((o) => o.name === 'btn_credits').rect[0] > x + 50, rectOf(before, 'btn_credits')[0]);
    const after = await h.dump(page);
    const unit = after.size[0] / 915;  // scene units a CSS px
    assert.ok(Math.abs(rectOf(after, 'btn_credits')[0] - 44 * unit - rectOf(before, 'btn_credits')[0]) < 2);
    assert.ok(rectOf(after, 'hero_band')[0] <= 0, 'the band still starts at the left edge');
    for (const name of ['btn_learn', 'btn_quiz', 'btn_review', 'btn_quit']) {
      const [x, , w] = rectOf(after, name);
      assert.ok(x + w <= after.size[0] - 20 * unit + 1, `${name} clears the right inset`);
    }
    await page.evaluate(() => new Promise(requestAnimationFrame));
    assert.deepEqual(await colourAt(0, 0.5), band, 'the band\'s colour under the notch');
    // Taps land on the moved button.
    await h.tap(page, 'btn_quiz');
    await h.waitScene(page, 'test_type');
    await page.goBack();
    await h.waitScene(page, 'start');
    await page.evaluate(() => {
      document.documentElement.style.removeProperty('--bw-safe-left');
      document.documentElement.style.removeProperty('--bw-safe-right');
    });
    await page.setViewportSize({ width: 412, height: 915 });
  });
});
