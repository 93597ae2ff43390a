#!/usr/bin/env node
// How soon the browser app can be seen and used, in a phone's shape (412 x 915, pixel ratio
// 2.625, touch) in Debian's chromium, each figure against a blank page that draws one canvas
// rectangle, alternating in one run, the ratio of the medians against its target:
//   start visible: the first frame of a screencast that shows the start screen (its top band;
//     the blank page's rectangle), after navigation; target <= 1.5 x the blank page;
//   first working tap: when the first of a stream of taps on the Learn button (sent from when
//     the page is parsed) that opens the learning menu reached the page (the blank page: its
//     first tap); target <= 2 x;
//   under a phone network (150 ms latency, 1.6 Mbit/s down, 750 kbit/s up): start visible;
//     target <= 1.5 x.
// Each is measured twice: at a first visit (a fresh profile: nothing kept) and at a launch
// after one visit (as an installed app starts: the offline copy and the picture of the start
// screen kept); the blank page likewise fresh and visited once before.
// It prints the page's own size too: the first visit's picture of the start screen is inside it.
// Usage: node bench/web/start_bench.js [--runs=N]   (the site: build/web/site)
'use strict';

const h = require('../../tests/web/harness.js');

const RUNS = Number((process.argv.find((a) => a.startsWith('--runs=')) || '--runs=5').split('=')[1]);
const TARGETS = { visible: 1.5, tap: 2, network: 1.5 };
const PHONE_NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                        uploadThroughput: 750e3 / 8 };
const BAND = [0x20, 0x72, 0xDC];   // the start screen's top band
const BLANK = [0x2F, 0x7D, 0xE1];  // the blank page's rectangle

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

const near = (a, b) => a.every((x, i) => Math.abs(x - b[i]) <= 10);

// A phone whose profile has had one visit of the URL when warm.
async function phoneFor(url, warm, ready) {
  const phone = await h.launchPhone();
  const page = phone.context.pages()[0];
  if (warm) {
    await page.goto(url);
    await ready(page);
    await page.goto('about:blank');
  }
  return { phone, page };
}

async function appReady(page) {
  await h.waitReady(page);
  await h.waitOfflineCopy(page);
  // The picture of the start screen is kept a moment after it is complete.
  await page.waitForFunction(() => localStorage.getItem('bodywords-shell') !== null, null,
                             { timeout: 15000 });
}

async function blankReady(page) {
  await page.waitForFunction(() => window.firstFrameAt !== undefined);
}

// Milliseconds from navigation to the first screencast frame whose top middle shows the colour.
async function visibleAt(page, url, colour, network) {
  const cdp = await page.context().newCDPSession(page);
  if (network) await cdp.send('Network.emulateNetworkConditions', PHONE_NETWORK);
  const frames = [];
  cdp.on('Page.screencastFrame', (frame) => {
    frames.push({ at: frame.metadata.timestamp * 1000, data: frame.data });
    cdp.send('Page.screencastFrameAck', { sessionId: frame.sessionId }).catch(() => {});
  });
  await cdp.send('Page.startScreencast', { format: 'png', maxWidth: 206, maxHeight: 458 });
  await page.goto(url);
  await page.waitForTimeout(network ? 2500 : 800);
  await cdp.send('Page.stopScreencast');
  const origin = await page.evaluate(() => performance.timeOrigin);
  await cdp.detach();
  for (const frame of frames) {
    const png = h.decodePng(Buffer.from(frame.data, 'base64'));
    if (near(png.at(png.width / 2, png.height * 0.02), colour)) return frame.at - origin;
  }
  throw new Error(`${url}: no frame showed the start`);
}

// Milliseconds from navigation to the first tap (of one sent as fast as the browser takes
// them, at the Learn button's place) that works.
async function firstWorkingTap(page, url, point, isApp) {
  const cdp = await page.context().newCDPSession(page);
  // From when the page is parsed: before, the browser may still place touches by the page's
  // zoom before its viewport was read, where no finger would tap.
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const end = Date.now() + 20000;
  const taken = isApp
    ? () => page.evaluate(() => ((window.bodywordsEarly || []).length +
                                 (window.bodywords ? window.bodywords.taps.length : 0)) > 0)
    : () => page.evaluate(() => window.firstTapAt !== undefined);
  const touch = { x: point[0], y: point[1] };
  while (Date.now() < end) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [touch] }).catch(() => {});
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }).catch(() => {});
    if (await taken().catch(() => false)) break;
  }
  await cdp.detach();
  if (!isApp) return page.evaluate(() => window.firstTapAt);
  // The taps kept before the app was ready are all handed on: the first opens the learning
  // menu, the next may open what lies at the same place there. Any screen but the start one
  // says the first worked.
  await h.waitReady(page);
  await page.waitForFunction(() => window.bodywords.dump().scene !== 'start', null,
                             { timeout: 20000, polling: 50 });
  return page.evaluate(() => window.bodywords.taps[0]);
}

async function measure(what, warm, run) {
  const app = [];
  const blank = [];
  for (let i = 0; i < RUNS; ++i) {
    for (const isApp of [false, true]) {
      const { url, ready } = isApp ? run.app : run.blank;
      const { phone, page } = await phoneFor(url, warm, ready);
      try {
        (isApp ? app : blank).push(await run.figure(page, url, isApp));
      } finally {
        await phone.context.close();
      }
    }
  }
  const a = median(app);
  const b = median(blank);
  const ratio = a / b;
  const target = TARGETS[what.key];
  const ok = ratio <= target;
  console.log(`${(what.name + (warm ? ', launch after a visit' : ', first visit')).padEnd(46)} ` +
              `app ${a.toFixed(0).padStart(5)} ms  blank ${b.toFixed(0).padStart(5)} ms  ` +
              `${ratio.toFixed(2).padStart(5)} x  target <= ${target} x  ${ok ? 'ok' : 'MISSED'}`);
  return ok;
}

(async () => {
  const site = await h.serve();
  const blankSite = await h.serve(__dirname);
  const app = { url: site.url, ready: appReady };
  const blank = { url: blankSite.url + 'blank.html', ready: blankReady };
  let ok = true;
  try {
    // Where the Learn button lies on the phone's screen.
    const probe = await h.launchPhone();
    const page = await h.openApp(probe.context, site.url);
    const rect = (await h.dump(page)).objects.find((o) => o.name === 'btn_learn').rect;
    const point = await h.scenePoint(page, rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
    await probe.context.close();

    const figures = [
      { key: 'visible', name: 'start visible',
        figure: (p, url, isApp) => visibleAt(p, url, isApp ? BAND : BLANK, false) },
      { key: 'tap', name: 'first working tap',
        figure: (p, url, isApp) => firstWorkingTap(p, url, point, isApp) },
      { key: 'network', name: 'start visible, phone network',
        figure: (p, url, isApp) => visibleAt(p, url, isApp ? BAND : BLANK, true) },
    ];
    // The page itself, with the picture of the start screen inside it, as the server sends it.
    const sent = (encoding) => new Promise((resolve, reject) => {
      require('node:http').get(site.url, { headers: { 'accept-encoding': encoding } }, (response) => {
        let bytes = 0;
        response.on('data', (chunk) => { bytes += chunk.length; });
        response.on('end', () => resolve(bytes));
      }).on('error', reject);
    });
    console.log(`the page: ${await sent('identity')} bytes, ${await sent('br')} as sent (brotli)`);
    console.log(`medians of ${RUNS} runs each, app and blank page alternating`);
    for (const figure of figures) {
      for (const warm of [false, true]) {
        ok = (await measure(figure, warm, { app, blank, figure: figure.figure })) && ok;
      }
    }
  } finally {
    await site.stop();
    await blankSite.stop();
  }
  process.exitCode = ok ? 0 : 1;
})().catch((e) => { console.error(e); process.exit(2); });
