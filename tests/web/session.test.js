// Sessions in the browser app through real touch taps on a phone, and the phone's back
// gesture (the browser's back) from every kind of scene.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

let server;
let phone;
let page;

test.before(async () => {
  ({ server, phone, page } = await h.startApp());
});

test.after(() => h.stopApp(server, phone));

// A fresh launch of the app on the start screen (the store lasts: the rating reminder of
// the fifteenth launch is answered "no", which ends it).
async function relaunch() {
  await page.goto('about:blank');
  await page.goto(server.url);
  await h.waitReady(page);
  if ((await h.dump(page)).scene === 'rate') await h.tap(page, 'btn_rate_no');
  await h.waitScene(page, 'start');
}

// Taps the buttons in order; each entry is a button name, or [name, the scene it opens].
async function walk(steps) {
  for (const step of steps) {
    const [name, scene] = Array.isArray(step) ? step : [step, null];
    await h.tap(page, name);
    if (scene) await h.waitScene(page, scene);
  }
}

function object(dump, name) {
  const found = dump.objects.find((o) => o.name === name);
  assert.ok(found, `no object ${name} in ${dump.scene}`);
  return found;
}

async function played() {
  return page.evaluate(() => window.bodywords.played.slice());
}

// Waits until a clip whose path starts with the prefix has begun playing.
async function waitPlayed(prefix) {
  await page.waitForFunction((p) => window.bodywords.played.some((c) => c.startsWith(p)),
                             prefix, { timeout: 10000 });
}

test('learning a picture set: open it, page on, hear the word, go back', async () => {
  await relaunch();
  await walk([['btn_learn', 'learn_menu'], ['btn_easy', 'learn']]);
  let d = await h.dump(page);
  const pictures = 'images/words/english/bodyparts/easy/';
  assert.equal(object(d, 'img_word').picture, pictures + 'images/1');
  assert.equal(object(d, 'btn_prev').active, false);
  await walk(['btn_next']);
  d = await h.dump(page);
  assert.equal(object(d, 'img_word').picture, pictures + 'images/2');
  assert.equal(object(d, 'btn_prev').active, true);
  // The taps before let the page's audio play: the word is heard.
  await waitPlayed('sounds/easy/2.');
  await page.goBack();
  await h.waitScene(page, 'learn_menu');
});

// The four word buttons of a picture quiz: which shows the word asked for, and one that does not.
function cards(dump, set) {
  const target = dump.globals.current_word_no;
  const pictures = `images/words/english/bodyparts/${set}/images/`;
  let right = 0;
  let wrong = 0;
  for (let i = 1; i <= 4; ++i) {
    if (object(dump, 'btn_word' + i).picture === pictures + target) right = i; else wrong = i;
  }
  assert.ok(right > 0, 'no word button shows the word asked for');
  return { target, right, wrong };
}

for (const kind of ['listen', 'read']) {
  test(`a ${kind}ing quiz: a wrong answer crossed, a right one checked, then the next turn`,
       async () => {
    await relaunch();
    const type = kind === 'listen' ? 'btn_type_listen' : 'btn_type_read';
    await walk([['btn_quiz', 'test_type'], [type, 'test_menu'], ['btn_easy', `test_${kind}`]]);
    let d = await h.dump(page);
    const { target, right, wrong } = cards(d, 'easy');
    if (kind === 'listen') await waitPlayed(`sounds/easy/${target}.`);
    await walk(['btn_word' + wrong]);
    d = await h.dump(page);
    assert.equal(object(d, 'cross' + wrong).opacity, 1);
    assert.equal(object(d, 'check' + right).opacity, 0);
    await walk(['btn_word' + right]);
    d = await h.dump(page);
    assert.equal(object(d, 'check' + right).opacity, 1);
    // A second later the next turn has come, on the page's own timer.
    await page.waitForFunction((n) => {
      const dump = window.bodywords.dump();
      return dump.objects.find((o) => o.name === 'check' + n).opacity === 0;
    }, right, { timeout: 5000 });
    assert.equal((await h.dump(page)).scene, `test_${kind}`);
  });
}

test('a diagram quiz of a two-view set answered at its marker', async () => {
  await relaunch();
  await walk([['btn_quiz', 'test_type'], ['btn_type_read', 'test_menu'],
              ['btn_muscular', 'test_muscles']]);
  for (let turn = 0; turn < 3; ++turn) {
    // A turn that opens on the second view comes a second late: wait for its marker.
    await page.waitForFunction(() => {
      const d = window.bodywords.dump();
      const t = d.objects.find((o) => o.name === 't' + d.globals.current_word_no);
      const check = d.objects.find((o) => o.name === 'check' + d.globals.current_word_no);
      return t && t.opacity === 1 && check && check.opacity === 0;
    }, null, { timeout: 5000 });
    const n = (await h.dump(page)).globals.current_word_no;
    await walk(['t' + n]);
    const d = await h.dump(page);
    assert.equal(object(d, 'check' + n).opacity, 1, `the tap on t${n} did not answer it`);
  }
});

// The middle of a cell of the word's tap area on the diagram learning scene on screen where
// every other structure's area that covers it is larger (the smallest takes a tap), in scene
// pixels. The grids come from the scene's file, their places from the dump (a tall screen
// moves them).
async function ownPlace(set, word) {
  const file = path.join(h.ROOT, 'build/web/content/scenes', `learn_${set}.json`);
  const scene = JSON.parse(fs.readFileSync(file, 'utf8'));
  const shown = new Map((await h.dump(page)).objects.map((o) => [o.name, o.rect]));
  for (const group of scene.objects.filter((o) => /^explore\d$/.test(o.name))) {
    for (const area of group.children) area.rect = shown.get(area.name);
  }
  const covers = (o, x, y) => {
    const [rx, ry, rw, rh] = o.rect;
    if (x < rx || y < ry || x >= rx + rw || y >= ry + rh) return false;
    const [columns, rows] = o.area.grid;
    const runs = o.area.rows[Math.floor((y - ry) / rh * rows)];
    const column = Math.floor((x - rx) / rw * columns);
    for (let i = 0; i < runs.length; i += 2) {
      if (column >= runs[i] && column < runs[i] + runs[i + 1]) return true;
    }
    return false;
  };
  const cells = (o) => o.area.rows.reduce((sum, runs) =>
    sum + runs.reduce((s, v, i) => s + (i % 2 ? v : 0), 0), 0);
  for (const group of scene.objects.filter((o) => /^explore\d$/.test(o.name))) {
    const mine = group.children.find((o) => o.name === `area${word}`);
    if (!mine) continue;
    const others = group.children.filter((o) => o !== mine);
    const [rx, ry, rw, rh] = mine.rect;
    const [columns, rows] = mine.area.grid;
    for (let row = 0; row < rows; ++row) {
      for (let column = 0; column < columns; ++column) {
        const x = rx + (column + 0.5) * rw / columns;
        const y = ry + (row + 0.5) * rh / rows;
        if (covers(mine, x, y) && !others.some((o) => covers(o, x, y) && cells(o) <= cells(mine))) {
          return [x, y];
        }
      }
    }
  }
  throw new Error(`no place where word ${word} takes a tap in learn_${set}`);
}

test('diagram learning: a touch on a structure says its name, the labels switch, the views named',
     async () => {
  await relaunch();
  await walk([['btn_learn', 'learn_menu'], ['btn_handfoot', 'learn_handfoot']]);
  // The fingernail, then the heel: each touch goes to the word of the structure under it.
  for (const [word, name] of [[6, 'fingernail'], [12, 'heel']]) {
    const [x, y] = await h.scenePoint(page, ...(await ownPlace('handfoot', word)));
    await page.touchscreen.tap(x, y);
    await page.waitForFunction((n) => window.bodywords.dump().globals.current_word_no === n, word);
    await waitPlayed(`sounds/handfoot/${word}.`);
    const d = await h.dump(page);
    assert.equal(object(d, String(word)).opacity, 1);
    assert.equal(object(d, 'txt_current_word_no').text, `${word} / 15`);
    await page.waitForFunction((text) => document.querySelector('.access-said').innerText === text,
                               `${name}, ${word} of 15`);
  }
  // The switch shows every label of the view, and hides them again.
  await walk(['btn_labels_show']);
  let d = await h.dump(page);
  assert.equal(object(d, 'all_labels1').active, true);
  assert.equal(object(d, 'btn_labels_hide').active, true);
  await walk(['btn_labels_hide']);
  d = await h.dump(page);
  assert.equal(object(d, 'all_labels1').active, false);

  // A two-view set names the view on screen, and says so when paging crosses into the other.
  await page.goBack();
  await h.waitScene(page, 'learn_menu');
  await walk([['btn_muscular', 'learn_muscles']]);
  assert.equal(object(await h.dump(page), 'view_name1').active, true);
  for (let word = 2; word <= 7; ++word) await walk(['btn_next']);
  await page.waitForFunction(() => document.querySelector('.access-said').innerText.includes('Back view'));
  d = await h.dump(page);
  assert.equal(object(d, 'view_name2').active, true);
  assert.equal(object(d, 'view_name1').active, false);
});

// Where the back gesture leads from each kind of scene, as the back key does on the desktop.
const BACK = [
  { from: 'learn_menu', path: [['btn_learn', 'learn_menu']], to: 'start' },
  { from: 'learn', path: [['btn_learn', 'learn_menu'], ['btn_medium', 'learn']], to: 'learn_menu' },
  { from: 'learn_bones', path: [['btn_learn', 'learn_menu'], ['btn_skeletal', 'learn_bones']],
    to: 'learn_menu' },
  { from: 'test_type', path: [['btn_quiz', 'test_type']], to: 'start' },
  { from: 'test_menu', path: [['btn_quiz', 'test_type'], ['btn_type_listen', 'test_menu']],
    to: 'test_type' },
  { from: 'test_listen', path: [['btn_quiz', 'test_type'], ['btn_type_listen', 'test_menu'],
                                ['btn_hard', 'test_listen']], to: 'test_menu' },
  { from: 'test_read', path: [['btn_quiz', 'test_type'], ['btn_type_read', 'test_menu'],
                              ['btn_medium', 'test_read']], to: 'test_menu' },
  // A diagram quiz is left by its back button only.
  { from: 'test_digestive', path: [['btn_quiz', 'test_type'], ['btn_type_listen', 'test_menu'],
                                   ['btn_digestive', 'test_digestive']], to: 'test_digestive' },
];

test('the back gesture from every kind of scene', async (t) => {
  for (const row of BACK) {
    await t.test(`${row.from} goes back to ${row.to}`, async () => {
      await relaunch();
      await walk(row.path);
      await page.goBack();
      if (row.to === row.from) {
        await page.waitForTimeout(300);
        assert.equal((await h.dump(page)).scene, row.from);
      } else {
        await h.waitScene(page, row.to);
      }
      // The guard is back: a second back is the app's again, not the browser's.
      assert.equal(await page.evaluate(() => history.state && history.state.bodywords), 'guard');
    });
  }
});

test('quitting on the start screen leaves the app', async (t) => {
  await t.test('by its quit button', async () => {
    await relaunch();
    await walk(['btn_quit']);
    await page.waitForURL('about:blank');
  });
  await t.test('by the back gesture', async () => {
    await relaunch();
    await page.goBack();
    await page.waitForURL('about:blank');
  });
  // A home-screen launch or a typed address: the browser can neither close the tab nor go
  // back. The page says the app is closed and starts it again at a tap; it never goes black.
  for (const how of ['quit button', 'back gesture']) {
    await t.test(`as the tab's first page, by the ${how}`, async () => {
      // A tab opened at the app's address by the browser itself, as a typed address is.
      const cdp = await phone.context.newCDPSession(page);
      const opened = phone.context.waitForEvent('page');
      await cdp.send('Target.createTarget', { url: server.url });
      const first = await opened;
      try {
        await h.waitReady(first);
        assert.equal(await first.evaluate(() => history.length), 2, 'the app and its guard');
        if ((await h.dump(first)).scene === 'rate') await h.tap(first, 'btn_rate_no');
        await h.waitScene(first, 'start');
        if (how === 'quit button') await h.tap(first, 'btn_quit');
        else await first.evaluate(() => history.back());
        const again = first.getByRole('button', { name: 'Start again' });
        await again.waitFor({ timeout: 10000 });
        assert.equal(await first.evaluate(() => window.bodywords.quitted), true);
        assert.match(await first.locator('#app').innerText(), /Body Words is closed/);
        const ground = await first.evaluate(() => getComputedStyle(document.body).backgroundColor);
        assert.equal(ground, 'rgb(253, 246, 236)');
        await again.click();
        await h.waitReady(first);
        await h.waitScene(first, 'start');
      } finally {
        await first.close();
      }
    });
  }
});

// The control that gives the answer at a place (1 ... 4) of the review question on screen:
// a written word, a picture, or a spot of the diagram.
function reviewControl(dump, place) {
  const q = dump.memory.review;
  if (q.kind === 'name_it') return 'btn_name' + place;
  if (dump.scene !== 'review') return 't' + q.cards[place - 1];
  return 'btn_card' + place;
}

// Waits until the question on screen is another one (or the session has ended).
async function waitNextQuestion(number) {
  await page.waitForFunction((n) => {
    const d = window.bodywords.dump();
    return d.scene === 'review_summary' ||
      (d.memory.review && d.memory.review.question !== n && !d.memory.review.over &&
       d.objects.some((o) => o.name === 'txt_review_progress' &&
                      o.text === `Question ${d.memory.review.question} of ${d.memory.review.questions}`));
  }, number, { timeout: 10000, polling: 100 });
}

test('a review session by touch: a miss taught, the result at the end, every answer kept',
     async () => {
  await relaunch();
  await walk([['btn_review', null]]);
  await page.waitForFunction(() => window.bodywords.dump().scene.startsWith('review'), null,
                             { timeout: 10000 });
  let d = await h.dump(page);
  const first = d.memory.review;
  assert.equal(first.question, 1);
  assert.ok(first.questions >= 1 && first.questions <= 15);
  let missedTarget = null;
  for (let guard = 0; guard < 20; ++guard) {
    d = await h.dump(page);
    if (d.scene === 'review_summary') break;
    const q = d.memory.review;
    const right = q.target_order;
    if (q.question === 1) {
      // A wrong tap says what was tapped, written and aloud, and the question goes on.
      const wrong = [1, 2, 3, 4].find((p) => p !== right && q.cards[p - 1] !== 0);
      await h.tap(page, reviewControl(d, wrong));
      await page.waitForFunction(() => {
        const dd = window.bodywords.dump();
        return dd.objects.find((o) => o.name === 'feedback_card').opacity === 1;
      }, null, { timeout: 5000 });
      d = await h.dump(page);
      const said = object(d, 'txt_feedback').text;
      assert.match(said, /^(That's the .+\. Find the .+\.|Not the .+\. Which word is it\?)$/);
      const [set] = q.target.split(' ');
      await waitPlayed(`sounds/${set}/${q.cards[wrong - 1]}.`);
      assert.equal(d.memory.review.over, false);
      missedTarget = q.target;
    }
    await h.tap(page, reviewControl(d, right));
    await page.waitForFunction(() => window.bodywords.dump().memory.review.over ||
                               window.bodywords.dump().scene === 'review_summary', null,
                               { timeout: 5000 });
    d = await h.dump(page);
    if (d.scene !== 'review_summary') {
      assert.match(object(d, 'txt_feedback').text, /^Right: /);
    }
    await waitNextQuestion(q.question);
  }
  await h.waitScene(page, 'review_summary');
  d = await h.dump(page);
  const review = d.memory.review;
  assert.deepEqual(review.missed, [missedTarget]);
  const result = object(d, 'txt_summary_result').text;
  assert.equal(result, `${review.right_first} of ${review.answered} right first time`);
  // The missed word came back and was answered: one more question than the session began with.
  assert.equal(review.answered, first.questions + 1);
  // The summary reads as text in the browser's layer, its missed word a button named by it.
  const tree = await page.locator('.access-layer').ariaSnapshot();
  assert.ok(tree.includes(`paragraph: ${result}`), tree);
  const word = object(d, 'txt_missed1').text;
  assert.ok(tree.includes(`button "${word}"`), tree);
  assert.ok(tree.includes('button "Practice these"'), tree);
  const [set, number] = missedTarget.split(' ');
  await walk(['btn_missed1']);
  await waitPlayed(`sounds/${set}/${number}.`);
  // Every first answer is in its word's record: the missed one is due tomorrow.
  const missed = d.memory.words.find((w) => `${w.set} ${w.word}` === missedTarget);
  assert.equal(missed.misses, 1);
  assert.equal(missed.due, 1);
  assert.equal(d.memory.words.filter((w) => w.answered).length >= first.questions, true);
  await walk([['btn_review_done', 'start']]);
});
