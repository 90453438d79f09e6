// The page around the game: the letterboxed canvas, the loading bar, the full-screen button,
// the device's tilt, and the saved progress kept in IndexedDB, held by one tab at a time.
//
// Query: ?args=... passes arguments to the program (for tests and measures, e.g.
// "--headless --autoplay 1-20 --no-pictures"); ?renderer=software draws with SDL's software
// renderer instead of WebGL (pictures then match the native ones).
'use strict';

(function () {
  const DESIGN_W = 768, DESIGN_H = 1024;
  const DATA = '/glimmora-data';
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const statusText = document.getElementById('status');
  const waiting = document.getElementById('waiting');
  const logBox = document.getElementById('log');

  // What tests and measures read (through the DevTools protocol).
  const page = (window.glimmora = {
    started: false, // the program's main has run
    firstFrameMs: null, // page time of the first frame drawn
    keeps: 0, // copies of the data folder into the database, completed
    keepErrors: 0,
    soundsArrived: false,
    orientation: 'asks first', // 'listening' once the page hears the device's orientation
    autoplayStatus: null, // what the program's --headless --autoplay returned
    mainStartMs: null,
    autoplayDoneMs: null,
    lines: [],
    stats: () => JSON.parse(UTF8ToString(Module._glimmora_web_frame_stats())),
    // "state", or "nodes texture=play_portrait.png ..." (the driver's filters).
    query: (question) => JSON.parse(ccall('glimmora_web_query', 'string', ['string'], [question])),
  });

  // ---- the letterbox: the largest 3:4 box in the window, in whole CSS pixels ----
  function box() {
    const vw = document.documentElement.clientWidth || innerWidth;
    const vh = document.documentElement.clientHeight || innerHeight;
    let w = Math.min(vw, Math.floor((vh * DESIGN_W) / DESIGN_H));
    let h = Math.round((w * DESIGN_H) / DESIGN_W);
    if (h > vh) {
      h = vh;
      w = Math.floor((h * DESIGN_W) / DESIGN_H);
    }
    return { w: Math.max(1, w), h: Math.max(1, h) };
  }
  function layout() {
    const b = box();
    canvas.style.width = b.w + 'px';
    canvas.style.height = b.h + 'px';
    // The program sizes the canvas's pixels (CSS size times the device pixel ratio) itself.
    if (page.started && Module._glimmora_web_resize) Module._glimmora_web_resize(b.w, b.h);
  }
  addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  // A change of the device pixel ratio alone (zoom, another screen) fires no resize everywhere.
  function watchRatio() {
    const m = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
    m.addEventListener('change', () => { layout(); watchRatio(); }, { once: true });
  }
  watchRatio();
  layout();

  // ---- full screen ----
  const fullscreenButton = document.getElementById('fullscreen');
  const canFullscreen = document.fullscreenEnabled || document.webkitFullscreenEnabled;
  if (!canFullscreen) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener('click', () => {
    const root = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      (root.requestFullscreen || root.webkitRequestFullscreen).call(root);
    }
    canvas.focus();
  });

  // ---- tilt: the device's orientation as the accelerometer, in g ----
  function onOrientation(e) {
    if (!page.started || e.beta == null || e.gamma == null) return;
    const rad = Math.PI / 180;
    const x = Math.sin(e.gamma * rad);
    const y = -Math.sin(e.beta * rad);
    const z = -Math.sqrt(Math.max(0, 1 - x * x - y * y));
    Module._glimmora_web_tilt(x, y, z);
  }
  function listenToOrientation() {
    addEventListener('deviceorientation', onOrientation);
    page.orientation = 'listening';
  }
  // Some browsers ask the player first, and only from a touch.
  const asksForOrientation =
    typeof DeviceOrientationEvent !== 'undefined' &&
    typeof DeviceOrientationEvent.requestPermission === 'function';
  if (asksForOrientation) {
    addEventListener('pointerdown', function ask() {
      removeEventListener('pointerdown', ask);
      DeviceOrientationEvent.requestPermission()
        .then((answer) => {
          if (answer === 'granted') listenToOrientation();
          else page.orientation = answer;
        })
        .catch(() => {});
    });
  } else {
    listenToOrientation();
  }

  // ---- the saved progress: one tab holds it, and every write goes to the database ----
  // Two tabs each with a copy of the progress in memory would overwrite each other's writes, so
  // the second tab waits until the first one is closed; then it reads what the first one kept.
  function holdTheProgress(then) {
    if (!navigator.locks) return then();
    navigator.locks.request('glimmora-progress', { ifAvailable: true }, (lock) => {
      if (lock) {
        then();
        return new Promise(() => {}); // held for the life of the page
      }
      waiting.hidden = false;
      loading.hidden = true;
      navigator.locks.request('glimmora-progress', () => {
        waiting.hidden = true;
        loading.hidden = false;
        then();
        return new Promise(() => {});
      });
      return undefined;
    });
  }

  // IDBFS writes the whole folder's changes in one transaction, so a tab closed mid-copy leaves
  // the previous copy whole; a write arriving during a copy is copied right after it.
  let keeping = false, keepAgain = false;
  function keepData() {
    if (keeping) { keepAgain = true; return; }
    keeping = true;
    FS.syncfs(false, (err) => {
      keeping = false;
      if (err) {
        page.keepErrors++;
        console.error('glimmora: the progress could not be kept: ' + err);
      } else {
        page.keeps++;
      }
      if (keepAgain) { keepAgain = false; keepData(); }
    });
  }

  // ---- the program ----
  function show(line) {
    page.lines.push(line);
    console.log(line);
    if (!logBox.hidden) logBox.textContent += line + '\n';
  }
  const extra = (query.get('args') || '').split(/\s+/).filter(Boolean);
  const headless = extra.includes('--headless');
  if (headless) logBox.hidden = false;
  const b = box();
  const args = ['--assets', '/assets/', '--window', `${b.w}x${b.h}`];
  if (!extra.includes('--data')) args.push('--data', DATA + '/');
  if (!extra.includes('--device-lang')) args.push('--device-lang', (navigator.language || 'en').slice(0, 2).toLowerCase());
  args.push(...extra);

  window.Module = {
    canvas,
    arguments: args,
    print: show,
    printErr: (line) => console.warn(line),
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        const percent = Math.min(100, Math.round((100 * Number(m[1])) / Number(m[2])));
        fill.style.width = percent + '%';
        loading.setAttribute('aria-valuenow', String(percent));
        statusText.textContent = 'Loading… ' + percent + '%';
      } else if (text) {
        statusText.textContent = text.replace(/\.\.\./g, '…');
      }
    },
    preRun: [
      () => {
        if (query.get('renderer') === 'software') ENV.SDL_RENDER_DRIVER = 'software';
        FS.mkdir(DATA);
        FS.mount(IDBFS, {}, DATA);
        addRunDependency('glimmora-progress');
        holdTheProgress(() => {
          FS.syncfs(true, (err) => {
            if (err) console.error('glimmora: the saved progress could not be read: ' + err);
            removeRunDependency('glimmora-progress');
          });
        });
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      },
    ],
    onRuntimeInitialized() {
      page.started = true;
      page.mainStartMs = performance.now();
      loading.hidden = true;
      if (!headless) layout();
    },
    monitorRunDependencies(left) {
      if (left === 0 && soundsRequested && !page.soundsArrived) {
        page.soundsArrived = true;
        Module._glimmora_web_sounds_arrived();
      }
    },
    glimmoraKeepData: keepData,
    glimmoraFirstFrame() {
      if (page.firstFrameMs !== null) return;
      page.firstFrameMs = performance.now();
      // The sounds are not needed for the first frame (nor heard before the first touch).
      load('glimmora-sounds.js');
    },
    glimmoraAutoplayDone(status) {
      page.autoplayDoneMs = performance.now();
      page.autoplayStatus = status;
    },
  };
  if (headless) canvas.hidden = true;

  let soundsRequested = false;
  function load(src) {
    if (src === 'glimmora-sounds.js') soundsRequested = true;
    const s = document.createElement('script');
    s.src = src;
    s.async = false;
    document.body.appendChild(s);
  }
  // The data package first (it registers itself with the module), then the program.
  load('glimmora-data.js');
  load('glimmora.js');
})();
