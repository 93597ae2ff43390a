// Each kind of scene drawn by the browser app against the desktop's own drawing of the same
// state (the headless driver's shot, drawn by the window's renderer): the same layout,
// pictures and text, within what two text rasterisers differ by.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const h = require('./harness.js');

// Text is drawn by two different rasterisers (FreeType through SDL_ttf, and the browser's),
// which differ at every glyph's edge by up to a pixel: on the screens that are mostly text
// (the set menus) that alone costs about 30 dB. So the tolerance is stated twice: 28 dB at
// full size, and 33 dB once 4 x 4 pixel blocks are averaged, where glyph edges agree and a
// picture, box or line of text out of place by a few pixels still fails.
const MIN_PSNR = 28;
const MIN_BLOCK_PSNR = 33;
// The wide layout draws the diagrams smaller than they are shipped, and the two frontends
// resample a picture differently at its fine lines (the muscles' outlines): 2 dB more at full
// size; the blocks' tolerance, which shows a thing out of place, stays.
const MIN_WIDE_PSNR = 26;
const SEED = 7;
const NATIVE = process.env.BODYWORDS_NATIVE || path.join(h.ROOT, 'build/ci/bodywords');
const CONTENT = path.join(h.ROOT, 'build/web/content');

// Each scene kind, reached by the same taps in both: a control's name, or [x, y], a scene
// point.
const SCENES = [
  { scene: 'start', taps: [] },
  { scene: 'learn_menu', taps: ['btn_learn'] },
  { scene: 'learn', taps: ['btn_learn', 'btn_hard', 'btn_next'] },
  { scene: 'learn_circulatory', taps: ['btn_learn', 'btn_circulatory'] },
  // A tap on a structure (the quadriceps) and every label of the view shown.
  { scene: 'learn_muscles', taps: ['btn_learn', 'btn_muscular', [636, 963], 'btn_labels_show'] },
  { scene: 'test_type', taps: ['btn_quiz'] },
  { scene: 'test_menu', taps: ['btn_quiz', 'btn_type_read'] },
  { scene: 'test_listen', taps: ['btn_quiz', 'btn_type_listen', 'btn_easy'] },
  { scene: 'test_read', taps: ['btn_quiz', 'btn_type_read', 'btn_medium'] },
  { scene: 'test_bones', taps: ['btn_quiz', 'btn_type_read', 'btn_skeletal'] },
];

function nativeShot(taps, file, screen) {
  const script = (screen ? `screen ${screen[0]} ${screen[1]}\n` : '') +
    taps.map((t) => (Array.isArray(t) ? `tapat ${t[0]} ${t[1]}\n` : `tap ${t}\n`)).join('') + `wait 2\nshot ${file}\ndump\n`;
  const out = execFileSync(NATIVE, ['--headless', '--seed', String(SEED), '--content', CONTENT],
                           { input: script, env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' } });
  return JSON.parse(out.toString().trim().split('\n').pop());
}

let server;
let browser;

test.before(async () => {
  server = await h.serve();
  browser = await chromium.launch({ executablePath: h.chromiumPath(), headless: true });
});

test.after(async () => {
  await browser.close();
  await server.stop();
});

// Every scene of SCENES in the browser against the desktop's shot, on a screen of that many
// CSS px at a pixel ratio of 3; `screen` is the desktop's window of the same shape.
async function compareScenes(t, viewport, screen, rows, minPsnr = MIN_PSNR) {
  const work = h.tempDir('bodywords-frames-');
  const context = await browser.newContext({
    viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  try {
    for (const row of rows) {
      await t.test(row.scene, async () => {
        const shot = path.join(work, `${row.scene}.png`);
        const native = nativeShot(row.taps, shot, screen);
        assert.equal(native.scene, row.scene);

        await page.goto(`${server.url}?seed=${SEED}`);
        await h.waitReady(page);
        for (const name of row.taps) {
          const before = (await h.dump(page)).scene;
          if (Array.isArray(name)) {
            const [x, y] = await h.scenePoint(page, name[0], name[1]);
            await page.touchscreen.tap(x, y);
          } else {
            await h.tap(page, name);
          }
          await page.waitForFunction((s) => window.bodywords.dump().scene !== s ||
                                     window.bodywords.frames > 0, before);
        }
        await h.waitScene(page, row.scene);
        // The same state: the same words on the same buttons.
        const web = await h.dump(page);
        assert.equal(web.globals.current_word_no, native.globals.current_word_no);
        await page.waitForTimeout(2000);  // the banner and any turn that waits come
        await page.waitForFunction(() => window.bodywords.picturesLoading() === 0);
        await page.evaluate(() => new Promise(requestAnimationFrame));
        const psnr = await page.evaluate(async (png) => {
          const image = new Image();
          image.src = 'data:image/png;base64,' + png;
          await image.decode();
          const canvas = document.getElementById('scene');
          const reference = document.createElement('canvas');
          reference.width = canvas.width;
          reference.height = canvas.height;
          const rc = reference.getContext('2d');
          rc.drawImage(image, 0, 0);
          const a = rc.getImageData(0, 0, canvas.width, canvas.height).data;
          const copy = document.createElement('canvas');
          copy.width = canvas.width;
          copy.height = canvas.height;
          const cc = copy.getContext('2d');
          cc.drawImage(canvas, 0, 0);
          const b = cc.getImageData(0, 0, canvas.width, canvas.height).data;
          // PSNR over RGB, at full size and with 4 x 4 pixel blocks averaged (where two
          // rasterisers' glyph edges agree, and a misplaced thing still shows).
          function psnr(block) {
            let sum = 0;
            let n = 0;
            const w = canvas.width;
            for (let y = 0; y + block <= canvas.height; y += block) {
              for (let x = 0; x + block <= w; x += block) {
                for (let c = 0; c < 3; ++c) {
                  let sa = 0;
                  let sb = 0;
                  for (let dy = 0; dy < block; ++dy) {
                    for (let dx = 0; dx < block; ++dx) {
                      const i = ((y + dy) * w + x + dx) * 4 + c;
                      sa += a[i];
                      sb += b[i];
                    }
                  }
                  sum += ((sa - sb) / (block * block)) ** 2;
                  ++n;
                }
              }
            }
            const mse = sum / n;
            return mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse);
          }
          return [image.width, image.height, canvas.width, canvas.height, psnr(1), psnr(4)];
        }, fs.readFileSync(shot).toString('base64'));
        const [iw, ih, cw, ch, db, blocks] = psnr;
        assert.deepEqual([cw, ch], [iw, ih], 'the canvas is the scene\'s own size');
        t.diagnostic(`${row.scene}: ${db.toFixed(1)} dB, ${blocks.toFixed(1)} dB in 4x4 blocks`);
        if (db < minPsnr || blocks < MIN_BLOCK_PSNR) {
          await page.screenshot({ path: path.join(work, `${row.scene}-web.png`) });
        }
        assert.ok(db >= minPsnr, `${row.scene}: ${db.toFixed(1)} dB < ${minPsnr} dB (${work})`);
        assert.ok(blocks >= MIN_BLOCK_PSNR,
                  `${row.scene}: ${blocks.toFixed(1)} dB < ${MIN_BLOCK_PSNR} dB in blocks (${work})`);
      });
    }
  } finally {
    await context.close();
  }
}

test('every kind of scene looks as on the desktop', async (t) => {
  // A 9:16 screen of 1080 x 1920 device pixels: the scene's own size, drawn 1:1.
  await compareScenes(t, { width: 360, height: 640 }, null, SCENES);
});

test('every kind of scene laid out wide looks as on the desktop', async (t) => {
  // A 16:9 screen of 1920 x 1080 device pixels: the wide layout's own size, drawn 1:1. The
  // taps at a scene point are the tall layout's, so those scenes are reached by name only.
  const rows = SCENES.map((row) => ({ ...row, taps: row.taps.filter((tap) => !Array.isArray(tap)) }));
  await compareScenes(t, { width: 640, height: 360 }, [1920, 1080], rows, MIN_WIDE_PSNR);
});
