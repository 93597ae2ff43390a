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

  async function loadFonts(fonts) {
    await Promise.all(fonts.map(async (file) => {
      const face = new FontFace(fontFamily(file), `url(${CONTENT}${file})`);
      document.fonts.add(await face.load());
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

  // The page's head began opening it (index.html); where it could not, it opens here.
  function openDatabase() {
    if (window.bodywordsDatabase) return window.bodywordsDatabase;
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(DB_STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  async function readStore(db) {
    return new Promise((resolve) => {
      const values = {};
      const cursor = db.transaction(DB_STORE, 'readonly').objectStore(DB_STORE).openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve(values);
        if (typeof c.key === 'string' && Number.isInteger(c.value)) values[c.key] = c.value;
        c.continue();
      };
      cursor.onerror = () => resolve(values);
    });
  }

  let database = null;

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
    text(font, size, rgba, opacity, x, baseline, line) {
      ctx.globalAlpha = 1;
      ctx.font = fontOf(font, size);
      ctx.textBaseline = 'alphabetic';
      ctx.textAlign = 'left';
      ctx.fillStyle = css(rgba, opacity);
      ctx.fillText(line, x, baseline);
    },
    end() {
      ctx.restore();
      hooks.frames += 1;
      if (hooks.firstFrameAt === null) {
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
        node.start();
        playing.node = node;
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
      if (!database) return;
      hooks.storeWrites = new Promise((resolve) => {
        const tx = database.transaction(DB_STORE, 'readwrite');
        tx.objectStore(DB_STORE).put(value, key);
        tx.oncomplete = resolve;
        tx.onerror = tx.onabort = () => { page.log('the store cannot write ' + key); resolve(); };
      });
    },
    wakeTimer: null,
    wakeIn(seconds) {
      clearTimeout(page.wakeTimer);
      page.wakeTimer = setTimeout(() => { page.wakeTimer = null; module._bw_wake(); },
                                  Math.max(0, seconds * 1000));
    },
    access(json) {
      if (access) access.update(json);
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
  let insets = [0, 0];

  // The edges of the screen the system draws over (a notch, a home indicator), in device
  // pixels: the app keeps its controls clear of them. (--bw-safe-top and --bw-safe-bottom
  // stand in for them where a browser reports none, as in tests.)
  const safeProbe = document.createElement('div');
  safeProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
    'padding-top:var(--bw-safe-top,env(safe-area-inset-top,0px));' +
    'padding-bottom:var(--bw-safe-bottom,env(safe-area-inset-bottom,0px))';
  document.body.appendChild(safeProbe);

  function safeInsets(dpr) {
    const style = getComputedStyle(safeProbe);
    return [(parseFloat(style.paddingTop) || 0) * dpr, (parseFloat(style.paddingBottom) || 0) * dpr];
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
    const [top, bottom] = safeInsets(dpr);
    if (w === pixelSize[0] && h === pixelSize[1] && top === insets[0] && bottom === insets[1] &&
        entry) return;
    const resized = w !== pixelSize[0] || h !== pixelSize[1];
    pixelSize = [w, h];
    insets = [top, bottom];
    if (resized) {
      canvas.width = w;
      canvas.height = h;
    }
    if (module) module._bw_resize(w, h, canvas.getBoundingClientRect().width / w, top, bottom);
  }

  // --- input: pointers as taps, the back key and the back gesture ---

  function canvasPoint(event) {
    const rect = canvas.getBoundingClientRect();
    return [event.clientX - rect.left, event.clientY - rect.top];
  }

  function listen() {
    canvas.addEventListener('pointerdown', (event) => {
      unlockAudio();
      access.pointerDown();
      if (!event.isPrimary || (event.pointerType === 'mouse' && event.button !== 0)) return;
      const [x, y] = canvasPoint(event);
      module._bw_pointer_down(event.pointerId, x, y);
    });
    canvas.addEventListener('pointerup', (event) => {
      unlockAudio();
      const [x, y] = canvasPoint(event);
      module._bw_pointer_up(event.pointerId, x, y);
    });
    canvas.addEventListener('pointercancel', () => module._bw_pointer_cancel());
    canvas.addEventListener('pointerleave', () => module._bw_pointer_cancel());
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('keydown', (event) => {
      unlockAudio();
      if (access.key(event)) event.preventDefault();
    });
    // A guard entry above the app's own: going back from it is the app's back key, and the
    // guard comes back, unless the app quit.
    if (!history.state || history.state.bodywords !== 'guard') {
      history.replaceState({ bodywords: 'app' }, '');
      history.pushState({ bodywords: 'guard' }, '');
    }
    window.addEventListener('popstate', (event) => {
      if (quitted || (event.state && event.state.bodywords === 'guard')) return;
      module._bw_back();
      if (!quitted) history.pushState({ bodywords: 'guard' }, '');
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
  // back past the app's entries.
  function leave() {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    window.close();
    const atGuard = history.state && history.state.bodywords === 'guard';
    history.go(atGuard ? -2 : -1);
  }

  function showMessage(text) {
    const message = document.createElement('div');
    message.className = 'message';
    message.textContent = text;
    document.getElementById('app').appendChild(message);
  }

  // --- start ---

  // A new build that a visit before installed takes over before the app starts, so that one
  // launch never mixes two builds' files.
  async function takeOverWaitingBuild() {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return false;
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.waiting) return false;
    const changed = new Promise((resolve) =>
      navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    registration.waiting.postMessage('take-over');
    await changed;
    location.reload();
    return true;
  }

  async function start() {
    // What the first frame waits for, begun at once and side by side: the content index, the
    // WebAssembly (compiled as it streams in) and the store. Should a waiting build take over,
    // the page reloads and these are dropped.
    const indexRequest = fetch(CONTENT + 'index.json').then((r) => r.json());
    const moduleRequest = createBodyWords({ print: page.log, printErr: page.log });
    const storeRequest = openDatabase().then(async (db) => {
      database = db;
      return readStore(db);
    }).catch(() => ({}));
    if (await takeOverWaitingBuild()) return;
    const index = await indexRequest;
    await loadFonts(index.fonts);
    module = await moduleRequest;
    // Only the files the engine reads itself are handed to it (its content index, the
    // scenes, the word tables); every other asset it finds in that index and names to the
    // page, which fetches it by address.
    for (const [file, text] of Object.entries(index.scenes)) module.app.contentFile(file, text);
    const stored = await storeRequest;
    for (const [key, value] of Object.entries(stored)) module.app.presetStored(key, value);
    access = createAccessLayer(document.getElementById('app'), {
      key: (name) => module.app.key(name) !== 0,
      focus: (object) => module.app.focus(object) !== 0,
      activate: (object) => module.app.activate(object) !== 0,
    }, unlockAudio);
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
                         insets[0], insets[1]) !== 0) {
      showMessage('Body Words could not start.');
      return;
    }
    // The tab's icon, the offline copy and the audio context come after the first frame, not
    // before it.
    setTimeout(audioContext, 0);
    const icon = document.createElement('link');
    icon.rel = 'icon';
    icon.href = 'icons/icon-192.png';
    document.head.appendChild(icon);
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch((e) => page.log('no offline copy: ' + e));
    }
  }

  hooks.ready = start().catch((error) => {
    page.log(String(error && error.stack || error));
    showMessage('Body Words could not start: ' + error);
    throw error;
  });
})();
