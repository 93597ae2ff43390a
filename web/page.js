// The page around the app: it draws what the app hands it on the canvas, plays its sounds,
// keeps its store in IndexedDB and forwards taps, the back key and timers to it. Every
// decision (what a tap does, where things go, what is said) is the app's, in WebAssembly.
'use strict';

(function () {
  const CONTENT = 'content/';
  const DB_NAME = 'bodywords';
  const DB_STORE = 'values';

  const canvas = document.getElementById('scene');
  const ctx = canvas.getContext('2d', { alpha: false });
  const measuring = document.createElement('canvas').getContext('2d');

  let module = null;
  let quitted = false;
  let access = null;  // the layer of controls for screen readers and the keyboard (access.js)

  // What tests of the page look at (window.bodywords): the engine's dump, the clips that
  // started playing in a running audio context, the links opened, the log, and when the
  // first frame was drawn.
  const hooks = {
    played: [],
    opened: [],
    log: [],
    firstFrameAt: null,
    quitted: false,
    ready: null,
    dump() { return module ? JSON.parse(module.app.dump()) : null; },
    // Pictures asked for and not yet decoded.
    picturesLoading() {
      let n = 0;
      for (const entry of pictures.values()) if (!entry.ready && !entry.failed) ++n;
      return n;
    },
    frames: 0,
    // The WebAssembly memory's size in bytes.
    wasmBytes() { return module ? module.HEAPU8.length : 0; },
    storeWrites: Promise.resolve(),
    notes: [],
    taps: [],  // when each tap (a pointer's release) reached the page, the app's own and the kept
    scenesReadyAt: null,
    audioState() { return audio ? audio.state : 'none'; },
  };
  window.bodywords = hooks;

  function css(rgba, opacity) {
    const r = rgba >>> 24, g = (rgba >>> 16) & 255, b = (rgba >>> 8) & 255, a = rgba & 255;
    return `rgba(${r},${g},${b},${(a / 255) * (opacity === undefined ? 1 : opacity)})`;
  }

  // --- fonts: each content font is a family named by its file, without the extension ---

  function fontFamily(url) {
    const name = url.substring(url.lastIndexOf('/') + 1).replace(/\.[^.]*$/, '');
    return 'bw-' + name;
  }

  function fontOf(url, size) { return `${size}px "${fontFamily(url)}"`; }

  // A font that does not load is left out (its texts are drawn in the browser's own font), as
  // the window goes on without one.
  async function loadFonts(fonts) {
    await Promise.all(fonts.map(async (file) => {
      try {
        // The bytes the page's head began fetching, where it did; else the file itself.
        const early = window.bodywordsFontBytes && window.bodywordsFontBytes[CONTENT + file];
        const bytes = early && await early.catch(() => null);
        const face = new FontFace(fontFamily(file), bytes || `url(${CONTENT}${file})`);
        document.fonts.add(await face.load());
      } catch (error) {
        page.log('font ' + file + ' does not load: ' + (error && error.message || error));
      }
    }));
  }

  const metricsCache = new Map();

  // --- pictures, decoded by the browser, fetched when a frame first shows them ---

  const pictures = new Map();  // url -> { image, ready }
  let redrawQueued = false;

  function queueRedraw() {
    if (redrawQueued) return;
    redrawQueued = true;
    requestAnimationFrame(() => {
      redrawQueued = false;
      if (module && !quitted) module._bw_redraw();
    });
  }

  function pictureSize(url) {
    let entry = pictures.get(url);
    if (!entry) {
      const image = new Image();
      entry = { image, ready: false };
      pictures.set(url, entry);
      image.decoding = 'async';
      image.src = url;
      image.decode().then(() => { entry.ready = true; queueRedraw(); }, () => {
        entry.failed = true;
        page.log('picture ' + url + ' does not load');
      });
    }
    if (!entry.ready) return -1;
    return entry.image.naturalWidth * 65536 + entry.image.naturalHeight;
  }

  // --- sound through WebAudio; the context is let play by the first tap ---

  // Making an audio context blocks the page for a tenth of a second or more: it is made after
  // the first frame, or by the first sound or tap that comes before.
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  let audio = null;

  function audioContext() {
    if (!audio && AudioContextClass) audio = new AudioContextClass();
    return audio;
  }
  const clips = new Map();    // url -> Promise<AudioBuffer>
  const sources = new Map();  // the app's audio source -> what it plays now

  function unlockAudio() {
    const context = audioContext();
    if (context && context.state !== 'running') context.resume().catch(() => {});
  }

  // A running audio context costs the CPU even in silence: it is suspended once no clip has
  // played for a few seconds, and when the page is hidden; the next sound resumes it.
  const AUDIO_IDLE_MS = 3000;
  let audioIdleTimer = null;
  let audioPlaying = 0;

  function suspendAudio() {
    clearTimeout(audioIdleTimer);
    audioIdleTimer = null;
    if (audio && audio.state === 'running') audio.suspend().catch(() => {});
  }

  function audioIdleSoon() {
    clearTimeout(audioIdleTimer);
    audioIdleTimer = null;
    if (audioPlaying === 0 && !document.hidden) audioIdleTimer = setTimeout(suspendAudio, AUDIO_IDLE_MS);
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) suspendAudio();
  });

  function clip(url) {
    let buffer = clips.get(url);
    if (!buffer) {
      buffer = fetch(url).then((r) => {
        if (!r.ok) throw new Error(r.status);
        return r.arrayBuffer();
      }).then((bytes) => audioContext().decodeAudioData(bytes));
      buffer.catch(() => clips.delete(url));
      clips.set(url, buffer);
    }
    return buffer;
  }

  // --- the store: one IndexedDB transaction per write ---

  // The page's head began opening it (index.html); where it could not, or the connection was
  // lost since (the site's data cleared), it opens here.
  function openDatabase(fresh = false) {
    if (window.bodywordsDatabase && !fresh) return window.bodywordsDatabase;
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(DB_STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // The app keeps about two keys a word (some 500); of a store flooded by something else, only
  // the first records are read, so that it cannot hold the first frame back.
  const STORE_READ_LIMIT = 4096;
  // How long the first frame waits for IndexedDB's answer before the app starts without it.
  const STORE_WAIT_MS = 1500;

  async function readStore(db) {
    return new Promise((resolve) => {
      const tx = db.transaction(DB_STORE, 'readonly');
      const values = tx.objectStore(DB_STORE).getAll(null, STORE_READ_LIMIT + 1);
      const keys = tx.objectStore(DB_STORE).getAllKeys(null, STORE_READ_LIMIT + 1);
      tx.oncomplete = () => {
        const out = [];
        const n = Math.min(keys.result.length, STORE_READ_LIMIT);
        for (let i = 0; i < n; ++i) out.push([keys.result[i], values.result[i]]);
        if (keys.result.length > STORE_READ_LIMIT) {
          page.log(`the store holds more than ${STORE_READ_LIMIT} records: the first are read`);
        }
        resolve(out);
      };
      tx.onerror = tx.onabort = () => {
        page.log('the store cannot be read: ' + (tx.error && tx.error.message));
        resolve([]);
      };
    });
  }

  let database = null;
  let storeReady = false;  // IndexedDB answered (or could not): writes go to it
  // Writes not yet committed, key -> value: written behind the app, retried until they are.
  const unwritten = new Map();
  let writing = false;
  let retryTimer = null;
  let retryDelay = 0;
  let reopening = null;
  let storeWritesDone = null;

  function storeSettled() {
    if (storeWritesDone && !writing && (unwritten.size === 0 || retryTimer !== null)) {
      storeWritesDone();
      storeWritesDone = null;
    }
  }

  function useDatabase(db) {
    database = db;
    // The connection closes when the site's data is cleared: the next write opens a new one.
    db.onclose = () => { if (database === db) database = null; };
    db.onversionchange = () => { db.close(); if (database === db) database = null; };
  }

  function retryWrites(error) {
    const keys = Array.from(unwritten.keys()).join(', ');
    retryDelay = Math.min(30000, retryDelay ? retryDelay * 2 : 1000);
    page.log(`the store cannot write ${keys} (${error && (error.name || error)}): ` +
             `trying again in ${retryDelay / 1000} s`);
    clearTimeout(retryTimer);
    retryTimer = setTimeout(() => { retryTimer = null; flushStore(); }, retryDelay);
  }

  // Commits what is unwritten in one transaction; a write that fails stays unwritten (unless
  // a newer value of its key came meanwhile) and is tried again later.
  function flushStore() {
    if (writing || unwritten.size === 0 || retryTimer !== null) return storeSettled();
    if (!database) {
      if (!reopening) {
        reopening = openDatabase(true).then(useDatabase, (error) => retryWrites(error))
          .finally(() => { reopening = null; if (database) flushStore(); });
      }
      return;
    }
    const batch = new Map(unwritten);
    unwritten.clear();
    writing = true;
    const failed = (error) => {
      writing = false;
      for (const [key, value] of batch) if (!unwritten.has(key)) unwritten.set(key, value);
      if (error && error.name === 'InvalidStateError') database = null;
      retryWrites(error);
      storeSettled();
    };
    let tx;
    try {
      tx = database.transaction(DB_STORE, 'readwrite');
      const values = tx.objectStore(DB_STORE);
      for (const [key, value] of batch) values.put(value, key);
    } catch (error) {
      if (tx) try { tx.abort(); } catch (e) { /* it had ended */ }
      return failed(error);
    }
    tx.oncomplete = () => {
      writing = false;
      if (retryDelay) page.log('the store wrote ' + Array.from(batch.keys()).join(', '));
      retryDelay = 0;
      if (unwritten.size > 0) flushStore(); else storeSettled();
    };
    tx.onerror = (event) => { event.preventDefault(); };
    tx.onabort = () => failed(tx.error || new Error('aborted'));
  }

  // --- what the app calls (src/frontend_web/page.h; the build makes the glue from it) ---

  const page = {
    begin(rgba, x, y, w, h) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = css(rgba);
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
      ctx.imageSmoothingQuality = 'high';
    },
    box(x, y, w, h, radius, fill, borderWidth, border, opacity) {
      const r = Math.min(radius, w / 2, h / 2);
      ctx.globalAlpha = 1;
      if (borderWidth > 0) {
        // The border lies inside the box; the fill inside the border.
        const b = Math.min(borderWidth, w / 2, h / 2);
        ctx.beginPath();
        ctx.roundRect(x, y, w, h, r);
        ctx.roundRect(x + b, y + b, w - 2 * b, h - 2 * b, Math.max(0, r - b));
        ctx.fillStyle = css(border, opacity);
        ctx.fill('evenodd');
        ctx.beginPath();
        ctx.roundRect(x + b, y + b, w - 2 * b, h - 2 * b, Math.max(0, r - b));
      } else {
        ctx.beginPath();
        ctx.roundRect(x, y, w, h, r);
      }
      ctx.fillStyle = css(fill, opacity);
      ctx.fill();
    },
    picture(url, x, y, w, h, opacity) {
      const entry = pictures.get(url);
      if (!entry || !entry.ready) return;
      ctx.globalAlpha = opacity;
      ctx.drawImage(entry.image, x, y, w, h);
      ctx.globalAlpha = 1;
    },
    // A white mask drawn in a colour: the picture's shape filled with it on a canvas of its
    // own (kept per picture and colour), then drawn like any picture. The desktop's colour
    // modulation gives the same pixels for a white mask.
    tintedPicture(url, x, y, w, h, opacity, rgba) {
      const entry = pictures.get(url);
      if (!entry || !entry.ready) return;
      const key = rgba >>> 8;
      entry.tinted = entry.tinted || new Map();
      let tinted = entry.tinted.get(key);
      if (!tinted) {
        tinted = document.createElement('canvas');
        tinted.width = entry.image.naturalWidth;
        tinted.height = entry.image.naturalHeight;
        const t = tinted.getContext('2d');
        t.drawImage(entry.image, 0, 0);
        t.globalCompositeOperation = 'source-in';
        t.fillStyle = css(rgba | 255);
        t.fillRect(0, 0, tinted.width, tinted.height);
        entry.tinted.set(key, tinted);
      }
      ctx.globalAlpha = opacity * ((rgba & 255) / 255);
      ctx.drawImage(tinted, x, y, w, h);
      ctx.globalAlpha = 1;
    },
    text(font, size, rgba, opacity, x, baseline, line) {
      ctx.globalAlpha = 1;
      ctx.font = fontOf(font, size);
      ctx.textBaseline = 'alphabetic';
      ctx.textAlign = 'left';
      ctx.fillStyle = css(rgba, opacity);
      ctx.fillText(line, x, baseline);
    },
    clip(x, y, w, h) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
    },
    unclip() { ctx.restore(); },
    end() {
      ctx.restore();
      hooks.frames += 1;
      if (hooks.firstFrameAt === null) {
        canvas.classList.remove('hidden');
        document.documentElement.style.removeProperty('--bodywords-shell');
        if (window.bodywordsShellGone) window.bodywordsShellGone();
        hooks.firstFrameAt = performance.now();
        performance.mark('bodywords-first-frame');
      }
    },
    measure(font, size, line) {
      measuring.font = fontOf(font, size);
      return measuring.measureText(line).width;
    },
    fontMetrics(font, size) {
      const key = font + ' ' + size;
      let m = metricsCache.get(key);
      if (!m) {
        measuring.font = fontOf(font, size);
        const t = measuring.measureText('Hg');
        m = { ascent: t.fontBoundingBoxAscent, descent: t.fontBoundingBoxDescent };
        metricsCache.set(key, m);
      }
      return m;
    },
    ascent(font, size) { return page.fontMetrics(font, size).ascent; },
    descent(font, size) { return page.fontMetrics(font, size).descent; },
    pictureSize,
    play(source, url) {
      page.stop(source);
      if (!audioContext()) return;
      const playing = { node: null, cancelled: false };
      sources.set(source, playing);
      clip(url).then((buffer) => {
        if (playing.cancelled) return;
        const node = audio.createBufferSource();
        node.buffer = buffer;
        node.connect(audio.destination);
        if (audio.state === 'suspended' && !document.hidden) audio.resume().catch(() => {});
        node.start();
        playing.node = node;
        audioPlaying += 1;
        clearTimeout(audioIdleTimer);
        node.onended = () => {
          audioPlaying -= 1;
          audioIdleSoon();
        };
        // A clip counts as played once the context runs (the first tap lets it).
        const played = () => hooks.played.push(url.substring(CONTENT.length));
        if (audio.state === 'running') {
          played();
        } else {
          const running = () => {
            if (audio.state !== 'running') return;
            audio.removeEventListener('statechange', running);
            if (!playing.cancelled) played();
          };
          audio.addEventListener('statechange', running);
        }
      }, () => page.log('sound ' + url + ' does not load'));
    },
    stop(source) {
      const playing = sources.get(source);
      if (!playing) return;
      playing.cancelled = true;
      if (playing.node) {
        try { playing.node.stop(); } catch (e) { /* it had ended */ }
      }
      sources.delete(source);
    },
    openUrl(url) {
      hooks.opened.push(url);
      window.open(url, '_blank', 'noopener');
    },
    log(line) {
      hooks.log.push(line);
      console.log('bodywords: ' + line);
    },
    store(key, value) {
      unwritten.set(key, value);
      if (!storeWritesDone) hooks.storeWrites = new Promise((resolve) => { storeWritesDone = resolve; });
      if (storeReady) flushStore();
    },
    wakeTimer: null,
    wakeIn(seconds) {
      clearTimeout(page.wakeTimer);
      page.wakeTimer = setTimeout(() => { page.wakeTimer = null; module._bw_wake(); },
                                  Math.max(0, seconds * 1000));
    },
    access(json) {
      if (!access) return;
      const scene = access.update(json);
      if (scene !== shownScene) {
        if (shownScene !== null) sceneChanged();
        shownScene = scene;
      }
    },
    quit() {
      quitted = true;
      hooks.quitted = true;
      clearTimeout(page.wakeTimer);
      leave();
    },
  };
  globalThis.bodywordsPage = page;

  // --- the canvas at the device's pixel ratio ---

  let pixelSize = [1, 1];
  let insets = [0, 0, 0, 0];

  // The edges of the screen the system draws over (a notch, a home indicator, a notch at the
  // side of a phone held sideways), in device pixels, top, bottom, left, right: the app keeps
  // its controls clear of them. (--bw-safe-top, --bw-safe-bottom, --bw-safe-left and
  // --bw-safe-right stand in for them where a browser reports none, as in tests.)
  const SIDES = ['top', 'bottom', 'left', 'right'];
  const safeProbe = document.createElement('div');
  safeProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
    SIDES.map((side) => `padding-${side}:var(--bw-safe-${side},env(safe-area-inset-${side},0px));`)
      .join('');
  document.body.appendChild(safeProbe);

  function safeInsets(dpr) {
    const style = getComputedStyle(safeProbe);
    return SIDES.map((side) => (parseFloat(style.getPropertyValue(`padding-${side}`)) || 0) * dpr);
  }

  function fitCanvas(entry) {
    const dpr = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    let w = Math.round(rect.width * dpr);
    let h = Math.round(rect.height * dpr);
    // The exact device pixels where the browser reports them (an emulated pixel ratio may
    // be left out of them: then the rounded ones stand).
    if (entry && entry.devicePixelContentBoxSize) {
      const exactW = entry.devicePixelContentBoxSize[0].inlineSize;
      const exactH = entry.devicePixelContentBoxSize[0].blockSize;
      if (Math.abs(exactW - w) <= 1 && Math.abs(exactH - h) <= 1) [w, h] = [exactW, exactH];
    }
    w = Math.max(1, w);
    h = Math.max(1, h);
    const sides = safeInsets(dpr);
    if (w === pixelSize[0] && h === pixelSize[1] && sides.every((v, i) => v === insets[i]) &&
        entry) return;
    const resized = w !== pixelSize[0] || h !== pixelSize[1];
    pixelSize = [w, h];
    insets = sides;
    if (resized) {
      canvas.width = w;
      canvas.height = h;
    }
    if (module) module._bw_resize(w, h, canvas.getBoundingClientRect().width / w, ...insets);
  }

  // --- input: pointers as taps, the back key and the back gesture ---

  function canvasPoint(event) {
    const rect = canvas.getBoundingClientRect();
    return [event.clientX - rect.left, event.clientY - rect.top];
  }

  // The scenes behind the start screen arrive after the first frame: until they are in the
  // app's files, what the user does is kept, in order, and handed to the app once they are.
  let scenesReady = false;
  const held = [];
  function toApp(call) {
    if (scenesReady) call(); else held.push(call);
  }
  function scenesArrived() {
    scenesReady = true;
    hooks.scenesReadyAt = performance.now();
    for (const call of held.splice(0)) call();
  }

  function pointer(type, id, x, y) {
    toApp(() => {
      if (type === 'down') module._bw_pointer_down(id, x, y);
      else if (type === 'move') module._bw_pointer_move(id, x, y);
      else if (type === 'up') module._bw_pointer_up(id, x, y);
      else module._bw_pointer_cancel();
    });
  }

  // Every finger goes to the app, which tells taps from pinches and drags of a diagram (the
  // page itself never zooms: touch-action is none); moves only while a pointer is down.
  const down = new Set();
  function listen() {
    canvas.addEventListener('pointerdown', (event) => {
      unlockAudio();
      access.pointerDown();
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      down.add(event.pointerId);
      pointer('down', event.pointerId, ...canvasPoint(event));
    });
    canvas.addEventListener('pointermove', (event) => {
      if (down.has(event.pointerId)) pointer('move', event.pointerId, ...canvasPoint(event));
    });
    canvas.addEventListener('pointerup', (event) => {
      if (event.isPrimary) hooks.taps.push(performance.now());
      unlockAudio();
      down.delete(event.pointerId);
      pointer('up', event.pointerId, ...canvasPoint(event));
    });
    const cancel = () => {
      down.clear();
      pointer('cancel');
    };
    canvas.addEventListener('pointercancel', cancel);
    canvas.addEventListener('pointerleave', (event) => {
      // A finger lifted leaves too, after its pointerup: only a pointer still down is lost.
      if (down.has(event.pointerId)) cancel();
    });
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('keydown', (event) => {
      unlockAudio();
      if (!scenesReady) {
        event.preventDefault();
        held.push(() => access.key(event));
      } else if (access.key(event)) {
        event.preventDefault();
      }
    });
    // A guard entry above the app's own: going back from it is the app's back key, and the
    // guard comes back, unless the app quit.
    if (!history.state || history.state.bodywords !== 'guard') {
      history.replaceState({ bodywords: 'app' }, '');
      history.pushState({ bodywords: 'guard' }, '');
    }
    window.addEventListener('popstate', (event) => {
      if (quitted || (event.state && event.state.bodywords === 'guard')) return;
      // The guard back first: should the back key quit, leaving goes back past it.
      history.pushState({ bodywords: 'guard' }, '');
      toApp(() => module._bw_back());
    });
    window.addEventListener('pageshow', () => { if (module) queueRedraw(); });
    // Hidden (another tab, the phone's home screen) or left, the app saves its store and
    // stops its sounds; shown again, it draws again.
    document.addEventListener('visibilitychange', () => {
      if (quitted) return;
      if (document.visibilityState === 'hidden') module._bw_background();
      else module._bw_foreground();
    });
    window.addEventListener('pagehide', () => { if (!quitted) module._bw_background(); });
  }

  // Quitting leaves the app: an installed app's window closes; in a tab, the history goes
  // back past the app's entries. Where the browser allows neither (the app was the tab's first
  // page: a home-screen launch, a typed address), the page says that the app has closed and
  // offers to start it again.
  function leave() {
    canvas.classList.add('hidden');
    if (access) access.element.replaceChildren();
    const closed = document.createElement('div');
    closed.className = 'closed';
    const line = document.createElement('p');
    line.textContent = 'Body Words is closed.';
    const again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Start again';
    again.addEventListener('click', () => location.replace(location.pathname + location.search));
    closed.append(line, again);
    document.getElementById('app').appendChild(closed);
    again.focus({ preventScroll: true });
    window.close();
    const atGuard = history.state && history.state.bodywords === 'guard';
    history.go(atGuard ? -2 : -1);
  }

  function showMessage(text) {
    canvas.classList.add('hidden');
    const message = document.createElement('div');
    message.className = 'message';
    message.textContent = text;
    document.getElementById('app').appendChild(message);
  }

  // A short note at the foot of the screen (the offline copy, a new build), read out politely;
  // buttons, if any, are [label, action] pairs; a note without buttons goes by itself.
  let noteElement = null;
  function note(text, buttons = []) {
    if (noteElement) noteElement.remove();
    const element = document.createElement('div');
    element.className = 'note';
    element.setAttribute('role', 'status');
    const line = document.createElement('p');
    line.textContent = text;
    element.append(line);
    for (const [label, action] of buttons) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('click', () => { element.remove(); action(); });
      element.append(button);
    }
    document.body.appendChild(element);
    noteElement = element;
    hooks.notes.push(text);
    page.log('note: ' + text);
    if (buttons.length === 0) {
      setTimeout(() => { if (noteElement === element) { element.remove(); noteElement = null; } },
                 5000);
    }
  }

  // --- builds: the offline copy and the next build ---

  const worker = 'serviceWorker' in navigator ? navigator.serviceWorker : null;

  // A new build that a visit before installed takes over before the app starts, so that one
  // launch never mixes two builds' files. It runs before the page asks the worker for anything
  // else: a request still in the old build's hands keeps the new one from taking over.
  async function takeOverWaitingBuild() {
    if (!worker || !worker.controller) return false;
    const registration = await worker.getRegistration();
    if (!registration || !registration.waiting) return false;
    const changed = new Promise((resolve) => {
      worker.addEventListener('controllerchange', () => resolve(true), { once: true });
      setTimeout(() => resolve(false), 5000);
    });
    registration.waiting.postMessage('take-over');
    if (!await changed) {
      page.log('the new build did not take over: this launch runs the one before');
      return false;
    }
    location.reload();
    return true;
  }

  // A build kept offline that cannot start (a file damaged in the cache) is left for the
  // network's: the worker is unregistered and the page loaded again past it, once a launch.
  const FROM_NETWORK = 'bodywords-from-network';
  async function fallBackToNetwork() {
    if (!worker || !worker.controller || !navigator.onLine) return false;
    if (sessionStorage.getItem(FROM_NETWORK)) return false;
    sessionStorage.setItem(FROM_NETWORK, '1');
    page.log('the offline copy cannot start: loading the app from the network');
    const registration = await worker.getRegistration();
    if (registration) await registration.unregister();
    // The damaged copy goes too: the next one is kept anew, file by file.
    for (const name of await caches.keys()) {
      if (name.startsWith('bodywords-')) await caches.delete(name);
    }
    location.reload();
    return true;
  }

  let updateReady = false;
  let updateOffered = false;
  let shownScene = null;
  let lastUpdateCheck = Date.now();
  const UPDATE_CHECK_MS = 60 * 60 * 1000;

  // At a screen change: a new build that came while the app was open is offered once; a page
  // left open for long looks for one.
  function sceneChanged() {
    if (updateReady && !updateOffered) {
      updateOffered = true;
      note('A new version of Body Words is ready.', [['Reload', () => location.reload()],
                                                     ['Not now', () => {}]]);
    }
    if (worker && Date.now() - lastUpdateCheck > UPDATE_CHECK_MS) checkForUpdate();
  }

  function checkForUpdate() {
    lastUpdateCheck = Date.now();
    worker.getRegistration().then((r) => r && r.update()).catch(() => {});
  }

  const watched = new WeakSet();
  function watchInstalling(registration, firstCopy) {
    const installing = registration.installing;
    if (!installing || watched.has(installing)) return;
    watched.add(installing);
    installing.addEventListener('statechange', () => {
      if (installing.state === 'installed' && registration.waiting === installing &&
          worker.controller) {
        updateReady = true;
        page.log('a new build is ready: it runs from the next launch');
      } else if (installing.state === 'activated' && firstCopy) {
        note('Body Words works offline now.');
      } else if (installing.state === 'redundant' && registration.waiting !== installing &&
                 registration.active !== installing) {
        // The worker says what went wrong; should that not come, the page says what it can.
        setTimeout(() => offlineFailed(registration, installing, 'a file did not arrive'), 2000);
      }
    });
  }

  let offlineRetry = 0;
  const failedBuilds = new WeakSet();
  // A build that could not be kept (said once for each worker that tried), tried again later.
  function offlineFailed(registration, failed, what) {
    if (!failed || failedBuilds.has(failed)) return;
    failedBuilds.add(failed);
    offlineRetry = Math.min(300, offlineRetry ? offlineRetry * 2 : 10);
    if (worker.controller) {
      page.log(`the new build was not kept (${what}): trying again in ${offlineRetry} s`);
    } else {
      note(`The offline copy could not be saved (${what}). Trying again in ${offlineRetry} s.`);
    }
    setTimeout(() => registration.update().catch(() => {}), offlineRetry * 1000);
  }

  function keepOfflineCopy() {
    if (!worker) return;
    const firstCopy = !worker.controller;
    worker.addEventListener('message', (event) => {
      const m = event.data || {};
      if (m.type !== 'offline') return;
      if (m.state === 'saving' && firstCopy && !worker.controller) {
        note(`Saving Body Words for offline use (${(m.bytes / 1e6).toFixed(0)} MB)…`);
      } else if (m.state === 'failed') {
        worker.getRegistration().then((registration) => {
          if (registration) offlineFailed(registration, event.source, m.fault);
        });
      }
    });
    // A new build that another launch let take over while this page runs: this page's files
    // now come from it, so it is offered a reload as a new build is.
    if (!firstCopy) worker.addEventListener('controllerchange', () => { updateReady = true; });
    worker.register('sw.js').then((registration) => {
      watchInstalling(registration, firstCopy);
      registration.addEventListener('updatefound', () => watchInstalling(registration, firstCopy));
      if (registration.waiting && worker.controller) updateReady = true;
    }).catch((e) => page.log('no offline copy: ' + e));
    document.addEventListener('visibilitychange', () => {
      if (!document.hidden && Date.now() - lastUpdateCheck > UPDATE_CHECK_MS) checkForUpdate();
    });
    // The offline copy is kept by the browser until the user clears it, where it grants that.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then((granted) => {
        page.log(granted ? 'the offline copy is kept for good' : 'the offline copy may be evicted');
      }).catch(() => {});
    }
  }

  // --- start ---

  // Only the files the engine reads itself are handed to it (its content index, the scenes,
  // the word tables); every other asset it finds in that index and names to the page, which
  // fetches it by address.
  function writeFiles(files) {
    for (const [file, text] of Object.entries(files)) module.app.contentFile(file, text);
  }

  // The scenes behind the start screen, asked for again until they come.
  async function fetchScenes() {
    for (let delay = 1000; ; delay = Math.min(30000, delay * 2)) {
      try {
        const response = await fetch(CONTENT + 'scenes.json');
        if (!response.ok) throw new Error('content/scenes.json: ' + response.status);
        return (await response.json()).scenes;
      } catch (error) {
        page.log(`the scenes did not arrive (${error && error.message || error}): ` +
                 `trying again in ${delay / 1000} s`);
        await new Promise((resolve) => setTimeout(resolve, delay));
      }
    }
  }

  // A picture of the start screen as drawn at this screen's size, kept for the next launch to
  // show before its first frame (index.html). Taken once the screen is complete (its pictures
  // in, its fonts loaded) and only while nothing is over it; taken again when the look of the
  // start screen or the screen's size changed.
  const SHELL_AFTER_MS = 1500;
  const SHELL_SCALE = 1.5;  // CSS pixels to the picture's: sharp enough for a moment's look
  function keepShell() {
    const key = window.bodywordsShellKey;
    if (!key || quitted) return;
    try {
      const kept = JSON.parse(localStorage.getItem('bodywords-shell') || 'null');
      if (kept && kept.key === key) return;
    } catch (e) {
      return;
    }
    const d = hooks.dump();
    const still = d && d.scene === 'start' && hooks.picturesLoading() === 0 &&
      !d.objects.some((o) => o.name === 'credits_panel' && o.active) && !(d.focus && d.focus.ring);
    if (!still || document.fonts.status !== 'loaded') {
      setTimeout(keepShell, SHELL_AFTER_MS);
      return;
    }
    const rect = canvas.getBoundingClientRect();
    const small = document.createElement('canvas');
    small.width = Math.round(rect.width * SHELL_SCALE);
    small.height = Math.round(rect.height * SHELL_SCALE);
    small.getContext('2d').drawImage(canvas, 0, 0, small.width, small.height);
    try {
      localStorage.setItem('bodywords-shell', JSON.stringify({ key, url: small.toDataURL('image/webp', 0.8) }));
    } catch (error) {
      page.log('no picture of the start screen is kept: ' + (error && error.name || error));
    }
  }

  async function start() {
    if (await takeOverWaitingBuild()) return;
    // What the first frame waits for, begun at once and side by side: the content index, the
    // WebAssembly (compiled as it streams in) and the store. The store waits only so long: a
    // store that answers later takes the writes made meanwhile.
    const indexRequest = fetch(CONTENT + 'index.json').then((r) => {
      if (!r.ok) throw new Error('content/index.json: ' + r.status);
      return r.json();
    });
    const moduleRequest = createBodyWords({ print: page.log, printErr: page.log });
    const scenesRequest = fetchScenes();
    const storeRequest = openDatabase().then(async (db) => {
      useDatabase(db);
      return readStore(db);
    });
    storeRequest.then(() => {}, (error) => {
      page.log('the store cannot be opened: ' + (error && error.message || error));
    }).finally(() => {
      storeReady = true;
      flushStore();
    });
    const storeWait = new Promise((resolve) => setTimeout(() => {
      resolve(null);
    }, STORE_WAIT_MS));
    const index = await indexRequest;
    await loadFonts(index.fonts);
    module = await moduleRequest;
    writeFiles(index.scenes);
    const stored = await Promise.race([storeRequest.catch(() => []), storeWait]);
    if (stored === null) {
      page.log(`the store did not answer in ${STORE_WAIT_MS / 1000} s: the app starts without ` +
               'what it holds, and saves once it answers');
    }
    // The app keeps what it can hold and says what it drops.
    for (const [key, value] of stored || []) {
      if (typeof key === 'string' && typeof value === 'number') module.app.presetStored(key, value);
    }
    access = createAccessLayer(document.getElementById('app'), {
      key: (name) => module.app.key(name) !== 0,
      focus: (object) => module.app.focus(object) !== 0,
      activate: (object) => {
        if (scenesReady) return module.app.activate(object) !== 0;
        held.push(() => module.app.activate(object));
        return true;
      },
    }, unlockAudio);
    // A tap made on the picture of the start screen while the app loaded is taken now, before
    // the app's start holds the page for a while.
    await new Promise((resolve) => setTimeout(resolve, 0));
    fitCanvas(null);
    new ResizeObserver((entries) => fitCanvas(entries[0]))
      .observe(canvas, { box: 'device-pixel-content-box' });
    listen();
    // A fresh seed each launch; a test may ask for one (?seed=N) to replay a session.
    const asked = Number(new URLSearchParams(location.search).get('seed'));
    const seed = Number.isInteger(asked) && asked > 0 ? asked >>> 0
      : (crypto.getRandomValues(new Uint32Array(1))[0] >>> 0) || 1;
    const rect = canvas.getBoundingClientRect();
    if (module._bw_start(seed, pixelSize[0], pixelSize[1], rect.width / pixelSize[0],
                         ...insets) !== 0) {
      throw new Error('the first scene does not load');
    }
    sessionStorage.removeItem(FROM_NETWORK);
    // Taps made on the picture of the start screen before the app drew it go to the start
    // screen they were made on (not to another screen the launch opened, such as the rating).
    const early = window.bodywordsEarly;
    if (window.bodywordsEarlyStop) window.bodywordsEarlyStop();
    if (early && shownScene === 'start') {
      for (const e of early) {
        if (e.type === 'up') hooks.taps.push(e.at);
        pointer(e.type, e.id, e.x, e.y);
      }
    }
    scenesRequest.then((files) => {
      writeFiles(files);
      scenesArrived();
    });
    setTimeout(keepShell, SHELL_AFTER_MS);
    // The offline copy comes after the first frame, not before it; the audio context with the
    // first tap or sound (made sooner, it would hold back a tap made on the start screen).
    keepOfflineCopy();
  }

  hooks.ready = start().catch(async (error) => {
    page.log(String(error && error.stack || error));
    if (await fallBackToNetwork()) return;
    showMessage('Body Words could not start: ' + error);
    throw error;
  });
})();
