// The layer of real page elements over the canvas, for screen readers and the keyboard. The
// engine decides everything in it (which controls there are, their names, their order, where
// they lie, which one has the focus, what is said): the layer only mirrors what the app hands
// it (the JSON of engine/access_layer.h) and forwards what happens on it to the engine.
//
//  - a button over each control, named as the engine names it, in the engine's focus order;
//    the buttons let pointers through to the canvas below (a finger's tap is the canvas's),
//    and a click on one (a screen reader's double tap) is the engine's tap on its control;
//  - the focus kept in step both ways: a button that takes the page's focus moves the
//    engine's there, and while the layer is in use the page's focus follows the engine's;
//  - the words of the pictures of text, as text over their pictures, and the drawn texts the
//    engine lists (titles as headings of the level it gives), as hidden text over their places;
//  - a polite live region saying what the engine announces;
//  - the keys of the keyboard focus handed to the engine, the browser's own use of a key
//    kept back only when the engine took it.
'use strict';

// eslint-disable-next-line no-unused-vars
function createAccessLayer(root, engine, onInput) {
  const KEYS = {
    Tab: 'tab', ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down',
    Enter: 'enter', ' ': 'space', Spacebar: 'space', Escape: 'escape',
  };

  const layer = document.createElement('div');
  layer.className = 'access-layer';
  const said = document.createElement('div');
  said.className = 'access-said';
  said.setAttribute('aria-live', 'polite');
  root.append(layer, said);

  const buttons = new Map();  // the object of an engine's control -> its button
  const words = new Map();    // a picture of text's object -> the element with its word
  const texts = new Map();    // a drawn text's object -> the element with its text
  let state = { scene: null, controls: [], focus: null, words: [], texts: [] };
  // Whether the page's focus follows the engine's: from when the layer takes the focus or
  // the engine takes a key, until a pointer goes down on the canvas.
  let following = false;

  function place(element, [x, y, w, h]) {
    element.style.left = x + 'px';
    element.style.top = y + 'px';
    element.style.width = w + 'px';
    element.style.height = h + 'px';
  }

  function buttonFor(control) {
    let button = buttons.get(control.object);
    if (!button) {
      button = document.createElement('button');
      button.type = 'button';
      button.className = 'access-control';
      button.addEventListener('focusin', () => {
        following = true;
        if (state.focus !== control.object) engine.focus(control.object);
      });
      button.addEventListener('click', (event) => {
        event.preventDefault();
        onInput();
        if (button.getAttribute('aria-disabled') !== 'true') engine.activate(control.object);
      });
      buttons.set(control.object, button);
    }
    button.setAttribute('aria-label', control.name);
    if (control.available) button.removeAttribute('aria-disabled');
    else button.setAttribute('aria-disabled', 'true');
    place(button, control.rect);
    return button;
  }

  function wordFor(word) {
    let element = words.get(word.object);
    if (!element) {
      element = document.createElement('div');
      element.className = 'access-word';
      element.append(document.createElement('span'));
      words.set(word.object, element);
    }
    element.firstChild.textContent = word.word;
    place(element, word.rect);
    return element;
  }

  function textFor(text) {
    const tag = text.heading > 0 ? 'H' + text.heading : 'P';
    let element = texts.get(text.object);
    if (!element || element.tagName !== tag) {
      element = document.createElement(tag);
      element.className = 'access-text';
      element.append(document.createElement('span'));
      texts.set(text.object, element);
    }
    element.firstChild.textContent = text.text;
    place(element, text.rect);
    return element;
  }

  function syncFocus() {
    if (!following || state.focus === null) return;
    const button = buttons.get(state.focus);
    if (button && document.activeElement !== button) button.focus({ preventScroll: true });
  }

  function forgetAllBut(elements, keys) {
    for (const key of Array.from(elements.keys())) if (!keys.has(key)) elements.delete(key);
  }

  // Mirrors the engine's layer; returns the scene it shows.
  function update(json) {
    const next = JSON.parse(json);
    // The buttons in focus order, each word and text before the first control after it in
    // reading order (those between the same two controls in the engine's order); a button is
    // moved only when the order changed, as moving it takes its focus.
    const wanted = [];
    const byPlace = [
      ...next.words.map((word) => ({ ...word, make: () => wordFor(word) })),
      ...next.texts.map((text) => ({ ...text, make: () => textFor(text) })),
    ].sort((a, b) => a.after - b.after || a.order - b.order);
    let w = 0;
    next.controls.forEach((control, i) => {
      while (w < byPlace.length && byPlace[w].after <= i) wanted.push(byPlace[w++].make());
      wanted.push(buttonFor(control));
    });
    while (w < byPlace.length) wanted.push(byPlace[w++].make());
    forgetAllBut(buttons, new Set(next.controls.map((control) => control.object)));
    forgetAllBut(words, new Set(next.words.map((word) => word.object)));
    forgetAllBut(texts, new Set(next.texts.map((text) => text.object)));
    const current = layer.children;
    if (current.length !== wanted.length || wanted.some((element, i) => current[i] !== element)) {
      layer.replaceChildren(...wanted);
    }
    // A new screen starts with nothing said: what the last one said (a quiz's "Right: ...")
    // does not stay in the live region.
    if (next.scene !== state.scene && next.announcements.length === 0) said.replaceChildren();
    state = next;
    syncFocus();
    if (next.announcements.length > 0) {
      // New nodes, so that the same words said twice are said again.
      said.replaceChildren(...next.announcements.map((text) => {
        const line = document.createElement('p');
        line.textContent = text;
        return line;
      }));
    }
    return next.scene;
  }

  // A keydown of the page: true when the engine took the key (the caller keeps the browser
  // from acting on it).
  function key(event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return false;
    let name = KEYS[event.key];
    if (!name) return false;
    if (name === 'escape' && event.repeat) return false;
    if (name === 'tab' && event.shiftKey) name = 'shift+tab';
    onInput();
    if (!engine.key(name)) return false;
    if (name !== 'escape') {
      following = true;
      syncFocus();
    }
    return true;
  }

  function pointerDown() { following = false; }

  return { update, key, pointerDown, element: layer, said };
}
