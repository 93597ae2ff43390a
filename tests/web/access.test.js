// The browser app for screen readers and the keyboard: the layer of buttons over the canvas
// (roles, names, order and places of every kind of scene), the page's focus and the engine's
// kept in step, a keyboard-only session, the live region after answers, and an axe-core scan
// of every kind of scene.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const h = require('./harness.js');

const AXE = path.join(h.ROOT, 'node_modules/axe-core/axe.min.js');

let server;
let phone;
let page;

test.before(async () => {
  ({ server, phone, page } = await h.startApp());
});

test.after(() => h.stopApp(server, phone));

// A fresh launch on the start screen (the rating screen of the fifteenth launch answered).
async function relaunch(search = '') {
  await page.goto('about:blank');
  await page.goto(server.url + search);
  await h.waitReady(page);
  if ((await h.dump(page)).scene === 'rate') await h.tap(page, 'btn_rate_no');
  await h.waitScene(page, 'start');
}

async function walk(steps) {
  for (const [name, scene] of steps) {
    await h.tap(page, name);
    if (scene) await h.waitScene(page, scene);
  }
}

// The next launch is the fifteenth counted one: it opens on the rating screen.
async function launchToRating() {
  await h.putStored(page, { Run_Counter: 14, rate_remind: null });
  await page.goto('about:blank');
  await page.goto(server.url);
  await h.waitReady(page);
  await h.waitScene(page, 'rate');
}

const QUIZ_ANSWERS = (word) => [1, 2, 3, 4].map((i) => `- button "${word} ${i} of 4"`);
const SETS = (everyday, systems) => [
  `- paragraph: ${everyday}`,
  ...['Easy', 'Medium', 'Hard']
    .map((set) => new RegExp(`^- button "${set}, \\d+ words, \\d+ of \\d+ known"$`)),
  `- paragraph: ${systems}`,
  ...['Muscles', 'Bones', 'Circulation', 'Breathing', 'Digestion', 'Nerves', 'Glands', 'Lymph',
      'Urinary', 'Reproduction', 'Hands and feet']
    .map((set) => new RegExp(`^- button "${set}, \\d+ words, \\d+ of \\d+ known"$`)),
];
const literally = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
// The credits panel reads as the content's credits: a heading for each source, its author and
// licence, and the note of what it is used for.
const CREDITS = require(path.join(h.ROOT, 'content/credits.json')).credits.flatMap((entry) => [
  `- heading "${entry.title}" [level=3]`,
  new RegExp(`^- paragraph: "?${literally(`${entry.author} · ${entry.licence}`)}"?$`),
  /^- paragraph: "?\S.* Changed: /,
]);

// Every kind of scene, how to reach it from the start screen, and what a screen reader finds
// on it: the roles and names of its controls in focus order, with the words of its pictures of
// text and its drawn texts (titles as headings) in their reading places; the labels of the
// controls are their names only.
const SCENES = [
  { kind: 'start', path: [],
    tree: ['- button "Credits"', '- button "Sound on"', '- heading "Body Words" [level=1]',
           '- paragraph: Learn the parts of the body in English', '- button "Learn"',
           '- button "Quiz"', /^- button "Review, (New words to learn|\d+ words? due today|All done for today)"$/,
           '- button "Quit"'] },
  // The panel covers the start screen: none of its texts or controls are read.
  { kind: 'start, credits open', path: [['btn_credits']],
    // Its first page: two sources, the reset of the learner's progress, the pages' controls.
    tree: ['- heading "Credits" [level=2]', '- paragraph: 1 of 4', /^- paragraph: \S/,
           ...CREDITS.slice(0, 6), `- 'button "Reset progress: forget which words you know"'`, '- button "Close"',
           '- button "Next page of credits"'] },
  // Resetting asks first, over the credits.
  { kind: 'start, reset asked', path: [['btn_credits'], ['btn_reset_progress']],
    tree: ['- heading "Start again?" [level=2]',
           /^- paragraph: The app forgets which words you know/, '- button "Reset my progress"',
           '- button "Keep it"'] },
  { kind: 'learn_menu', path: [['btn_learn', 'learn_menu']],
    tree: ['- button "Back"', '- heading "Learn" [level=1]', '- button "Sound on"',
           ...SETS('Everyday words', 'Body systems')] },
  { kind: 'learn (picture set)', path: [['btn_learn', 'learn_menu'], ['btn_easy', 'learn']],
    tree: ['- button "Back"', '- heading "Learn" [level=1]', '- button "Sound on"',
           '- text: {word}', '- button "Hear the word again"', /^- paragraph: 1 \/ \d+$/,
           '- button "Next word"'] },
  { kind: 'learn (diagram set)',
    path: [['btn_learn', 'learn_menu'], ['btn_skeletal', 'learn_bones']],
    // The word shown under the diagram and on its label at the part; the switch of all labels.
    tree: ['- button "Back"', '- heading "Bones" [level=1]', /^- paragraph: 1 \/ \d+$/,
           '- button "Sound on"', /^- paragraph: \S/, /^- paragraph: \S/,
           '- button "Show all labels"', '- button "Hear the word again"', '- button "Next word"'] },
  // The first question of a first review: the first word of the first set, by ear.
  { kind: 'review', path: [['btn_review', 'review']],
    tree: ['- button "Back"', '- heading "Review" [level=1]', /^- paragraph: Question 1 of \d+$/,
           '- button "Hear the word again"', ...QUIZ_ANSWERS('Picture'),
           '- paragraph: Tap the picture of the word.'] },
  { kind: 'test_type', path: [['btn_quiz', 'test_type']],
    tree: ['- button "Back"', '- heading "Quiz" [level=1]', '- button "Sound on"',
           '- paragraph: How do you want to practice?', '- button "Listen"', '- button "Read"',
           /^- paragraph: Each quiz goes on as long as you like\./] },
  { kind: 'test_listen',
    path: [['btn_quiz', 'test_type'], ['btn_type_listen', 'test_menu'], ['btn_easy', 'test_listen']],
    tree: ['- button "Back"', '- heading "Listen and tap" [level=1]',
           '- button "Hear the word again"', ...QUIZ_ANSWERS('Picture'),
           '- paragraph: Listen, then tap the picture of the word.'] },
  { kind: 'test_read',
    path: [['btn_quiz', 'test_type'], ['btn_type_read', 'test_menu'], ['btn_easy', 'test_read']],
    tree: ['- button "Back"', '- heading "Read and tap" [level=1]', '- button "Sound on"',
           '- text: {word}', ...QUIZ_ANSWERS('Picture'),
           '- paragraph: Read the word, then tap its picture.'] },
  { kind: 'diagram quiz (two views)',
    path: [['btn_quiz', 'test_type'], ['btn_type_read', 'test_menu'],
           ['btn_muscular', 'test_muscles']],
    // The word to find lies below the diagram.
    // The view on screen is named under the title.
    tree: ['- button "Back"', '- heading "Muscles" [level=1]', /^- paragraph: (Front|Back)$/,
           '- button "Sound on"', ...QUIZ_ANSWERS('Spot'), '- text: {word}'] },
  { kind: 'rate', rating: true,
    tree: ['- heading "Rate Body Words" [level=1]', '- paragraph: Do you enjoy Body Words?',
           /^- paragraph: A rating in the store helps other learners find the app\./,
           '- button "Yes, rate it"', '- button "Maybe later"', '- button "No, thanks"'] },
];

// test_menu lists the same sets as learn_menu, each group headed by what its quizzes ask.
SCENES.splice(8, 0, {
  kind: 'test_menu', path: [['btn_quiz', 'test_type'], ['btn_type_listen', 'test_menu']],
  tree: ['- button "Back"', '- heading "Quiz" [level=1]', '- button "Sound on"',
         ...SETS('"Everyday words: tap the picture"', '"Body systems: tap the spot"')],
});

async function reach(row) {
  if (row.rating) {
    await relaunch();
    await launchToRating();
  } else {
    await relaunch();
    await walk(row.path);
  }
  // A quiz whose first turn waits (a two-view set's second view) has its answers a second
  // later; the credits panel leaves one control.
  const controls = row.tree.filter((line) =>
    /^- '?button/.test(line instanceof RegExp ? line.source.slice(1) : line)).length;
  await page.waitForFunction((n) => window.bodywords.dump().controls.length === n, controls,
                             { timeout: 5000 });
}

// The word of the picture of text that the dump lists (the read quiz's prompt).
async function shownWord() {
  const d = await h.dump(page);
  return d.picture_words.length ? d.picture_words[0].word : null;
}

test('the layer mirrors the controls of every kind of scene', async (t) => {
  for (const row of SCENES) {
    await t.test(row.kind, async () => {
      await reach(row);
      const word = await shownWord();
      const tree = (await page.locator('.access-layer').ariaSnapshot()).split('\n');
      assert.equal(tree.length, row.tree.length, tree.join('\n'));
      row.tree.forEach((want, i) => {
        if (want instanceof RegExp) assert.match(tree[i], want);
        else assert.equal(tree[i], want.replace('{word}', word));
      });

      // Nothing of the canvas reaches assistive technology.
      assert.equal(await page.locator('#scene').getAttribute('aria-hidden'), 'true');

      // The buttons are the engine's controls, in its order, each over its control, and a
      // finger on one reaches the canvas below.
      const d = await h.dump(page);
      const buttons = await page.locator('.access-control').evaluateAll((all) => all.map((b) => {
        const r = b.getBoundingClientRect();
        const cx = r.left + r.width / 2;
        const cy = r.top + r.height / 2;
        return { name: b.getAttribute('aria-label'), box: [r.left, r.top, r.right, r.bottom],
                 under: document.elementFromPoint(cx, cy).id };
      }));
      assert.deepEqual(buttons.map((b) => b.name), d.controls.map((c) => c.label));
      for (const [i, button] of buttons.entries()) {
        const [x, y, w, hgt] = d.objects.find((o) => o.name === d.controls[i].name).rect;
        const [left, top] = await h.scenePoint(page, x, y);
        const [right, bottom] = await h.scenePoint(page, x + w, y + hgt);
        const want = [left, top, right, bottom];
        for (let k = 0; k < 4; ++k) {
          assert.ok(Math.abs(button.box[k] - want[k]) < 0.6,
                    `${button.name}: ${button.box} is not over ${want}`);
        }
        assert.equal(button.under, 'scene', `${button.name} takes a finger's tap`);
      }
    });
  }
});

// A phone held sideways lays a diagram out at the left and the title bar and the controls in a
// column at the right: a screen reader takes the diagram first, then the column top to bottom,
// as a sighted reader does, where rows across the screen would put the column's controls
// between the spots.
test('a phone held sideways reads a diagram whole, then the column beside it', async (t) => {
  await page.setViewportSize({ width: 915, height: 412 });
  try {
    await t.test('listen quiz', async () => {
      await relaunch();
      await walk([['btn_quiz', 'test_type'], ['btn_type_listen', 'test_menu'],
                  ['btn_skeletal', 'test_bones']]);
      await page.waitForFunction(() => window.bodywords.dump().controls.length === 6, null,
                                 { timeout: 5000 });
      const tree = (await page.locator('.access-layer').ariaSnapshot()).split('\n');
      assert.deepEqual(tree, [...QUIZ_ANSWERS('Spot'), '- button "Back"',
                              '- heading "Bones" [level=1]', '- button "Hear the word again"'],
                       tree.join('\n'));
    });
    await t.test('learning', async () => {
      await relaunch();
      await walk([['btn_learn', 'learn_menu'], ['btn_skeletal', 'learn_bones']]);
      const tree = (await page.locator('.access-layer').ariaSnapshot()).split('\n');
      // The word's label at its part, in the diagram; then the column, the word again in it
      // above the button that says it.
      const word = tree[0].match(/^- paragraph: (\S.*)$/);
      assert.ok(word, tree.join('\n'));
      assert.deepEqual(tree.slice(1), ['- button "Back"', '- heading "Bones" [level=1]',
                                       '- paragraph: 1 / 22', '- button "Sound on"',
                                       `- paragraph: ${word[1]}`, '- button "Hear the word again"',
                                       '- button "Show all labels"', '- button "Next word"'],
                       tree.join('\n'));
    });
  } finally {
    await page.setViewportSize(h.PHONE.viewport);
  }
});

test('an axe-core scan finds nothing on any kind of scene', async (t) => {
  for (const row of SCENES) {
    await t.test(row.kind, async () => {
      await reach(row);
      await page.addScriptTag({ path: AXE });
      const result = await page.evaluate(() => window.axe.run(document));
      const found = result.violations.map((v) =>
        `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
      assert.deepEqual(found, []);
      assert.ok(result.passes.some((rule) => rule.id === 'button-name'),
                'the scan looked at the buttons');
    });
  }
});

// --- the keyboard and the focus ---

async function pageFocus() {
  return page.evaluate(() => document.activeElement.getAttribute('aria-label'));
}

async function engineFocus() {
  const d = await h.dump(page);
  return d.focus && d.focus.label;
}

async function said() {
  return page.locator('.access-said').innerText();
}

// Presses Tab until the page's focus is on the named control (the engine's order wraps).
async function tabTo(name) {
  for (let i = 0; i < 20; ++i) {
    if (await pageFocus() === name) return;
    await page.keyboard.press('Tab');
  }
  throw new Error(`Tab never reached "${name}"`);
}

async function press(key, scene) {
  await page.keyboard.press(key);
  if (scene) await h.waitScene(page, scene);
}

// The answer button that shows the word asked for, and one that does not, by their names.
async function answers() {
  const d = await h.dump(page);
  const target = d.globals.current_word_no;
  const pictures = 'images/words/english/bodyparts/easy/images/';
  const named = (object) => d.controls.find((c) => c.name === object).label;
  let right = null;
  let wrong = null;
  for (let i = 1; i <= 4; ++i) {
    const object = d.objects.find((o) => o.name === 'btn_word' + i);
    if (object.picture === pictures + target) right = named('btn_word' + i);
    else wrong = named('btn_word' + i);
  }
  assert.ok(right && wrong);
  return { right, wrong, word: (await shownWord()) };
}

test('a keyboard-only session: open a set, page, answer a quiz turn rightly, go back',
     async () => {
  await relaunch();
  // The page's focus starts outside the layer; the first key brings it in, on the engine's.
  assert.equal(await pageFocus(), null);
  await press('Tab');
  assert.equal(await engineFocus(), 'Sound on');
  assert.equal(await pageFocus(), 'Sound on');
  assert.equal((await h.dump(page)).focus.ring, true, 'the engine draws its ring');

  await tabTo('Learn');
  await press('Enter', 'learn_menu');
  assert.equal(await pageFocus(), 'Back', 'a new scene: its first control, in the page too');
  await press('ArrowRight');
  await press('ArrowRight');
  assert.match(await pageFocus(), /^Easy, \d+ words, \d+ of \d+ known$/);
  await press(' ', 'learn');
  const count = (await h.dump(page)).globals.word_count;
  assert.equal(await said(), `${await shownWord()}, 1 of ${count}`);
  await tabTo('Next word');
  await press('Enter');
  // One word on: the key did not also click the button it is on.
  assert.equal((await h.dump(page)).globals.current_word_no, 2);
  assert.equal(await said(), `${await shownWord()}, 2 of ${count}`);
  assert.equal(await pageFocus(), 'Next word');
  // The second word has a way back, just before the focus.
  await press('Shift+Tab');
  assert.equal(await engineFocus(), 'Previous word');
  assert.equal(await pageFocus(), 'Previous word');
  await press('Escape', 'learn_menu');
  await press('Escape', 'start');

  await tabTo('Quiz');
  await press('Enter', 'test_type');
  await tabTo('Read');
  await press('Enter', 'test_menu');
  await tabTo((await h.dump(page)).controls.find((c) => c.name === 'btn_easy').label);
  await press('Enter', 'test_read');
  const { right, word } = await answers();
  await tabTo(right);
  await press('Enter');
  assert.equal(await said(), `Right: ${word}`);
  assert.equal(await pageFocus(), right, 'the focus stays on the answer');
  await press('Escape', 'test_menu');
  assert.equal(await pageFocus(), 'Back');
});

test('the live region after a wrong and a right answer; a faded answer keeps the focus',
     async () => {
  await relaunch();
  await walk([['btn_quiz', 'test_type'], ['btn_type_read', 'test_menu'], ['btn_easy', 'test_read']]);
  const { right, wrong, word } = await answers();
  assert.equal(await said(), '', 'nothing said before an answer');

  await tabTo(wrong);
  await press('Enter');
  assert.equal(await said(), 'Not this one');
  // The faded answer stays focused, in its place, unavailable: Enter there does nothing and
  // is left to the page, Tab goes on from it.
  const faded = page.locator('.access-control:focus');
  assert.equal(await faded.getAttribute('aria-label'), wrong);
  assert.equal(await faded.getAttribute('aria-disabled'), 'true');
  const before = await h.dump(page);
  const taken = await page.evaluate(() => {
    const event = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
    document.activeElement.dispatchEvent(event);
    return event.defaultPrevented;
  });
  assert.equal(taken, false);
  assert.deepEqual((await h.dump(page)).objects, before.objects);

  // A second wrong answer says it again, as new words for the live region.
  const others = (await h.dump(page)).controls.map((c) => c.label)
    .filter((name) => / of 4$/.test(name) && name !== right && name !== wrong);
  if (others.length > 0) {
    await tabTo(others[0]);
    await press('Enter');
    assert.equal(await said(), 'Not this one');
  }

  // A finger's tap on the right picture: said the same way.
  const d = await h.dump(page);
  const object = d.controls.find((c) => c.label === right).name;
  await h.tap(page, object);
  await page.waitForFunction(() => document.querySelector('.access-said').innerText !== 'Not this one');
  assert.equal(await said(), `Right: ${word}`);

  // A new quiz opens with nothing said: the last quiz's answer is not read out again.
  await press('Escape', 'test_menu');
  assert.equal(await said(), '');
  await walk([['btn_medium', 'test_read']]);
  assert.equal(await said(), '');
});

test('a held Escape goes back once: its repeats are not back keys', async () => {
  await relaunch();
  await walk([['btn_quiz', 'test_type'], ['btn_type_listen', 'test_menu'], ['btn_easy', 'test_listen']]);
  // The key held down: the browser sends one keydown and then repeats of it.
  await page.keyboard.down('Escape');
  await h.waitScene(page, 'test_menu');
  for (let i = 0; i < 5; ++i) await page.keyboard.down('Escape');
  await page.keyboard.up('Escape');
  await page.waitForTimeout(300);
  assert.equal((await h.dump(page)).scene, 'test_menu');
  assert.equal(await page.evaluate(() => window.bodywords.quitted), false);
  // Pressed again, it goes back again.
  await press('Escape', 'test_type');
});

test('the layer hands its focus and its clicks to the engine', async () => {
  await relaunch();
  // A screen reader moving the focus: the engine's follows, with its ring.
  await page.locator('.access-control[aria-label="Quiz"]').focus();
  assert.equal(await engineFocus(), 'Quiz');
  assert.equal((await h.dump(page)).focus.ring, true);
  await press('Tab');
  assert.match(await pageFocus(), /^Review, /, 'the keys go on from there');

  // A screen reader's double tap clicks the button: the engine's tap on its control.
  await page.locator('.access-control[aria-label="Learn"]').dispatchEvent('click');
  await h.waitScene(page, 'learn_menu');
  assert.equal(await pageFocus(), 'Back');

  // A tap on the canvas is a pointer's: the page's focus leaves the layer and no longer
  // follows the engine's.
  await h.tap(page, 'btn_easy');
  await h.waitScene(page, 'learn');
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
});
