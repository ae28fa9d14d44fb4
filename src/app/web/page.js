// The page around the game: checks for WebGL2, downloads the program and its data with a progress bar
// (and a retry when the download fails), mounts the lasting storage, waits for the tap that lets the
// browser play sound, then starts the game on the canvas. `?scenario=URL` plays a scenario script and
// `?driver` takes a test driver's scenario lines; both report through window.m120.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const t0 = performance.now();
  const m120 = {
    state: 'loading',       // loading, retry (a download failed), ready (waits for the tap), running, ended, failed
    log: [],                // every line the game printed
    timings: {},            // milliseconds since the page started: download, compile, start, firstFrame
    scenario: null,         // {code, message} once a scenario has ended
    bench: null,            // ?bench=LEVEL: {level, frameMicroseconds, playerMoved, objects}
    storage: 'lasting',     // or 'visit' when the browser's storage cannot be used
    saved: 0,               // store flushes copied to the lasting storage
    error: '',
    run: null,              // driver: run(line) -> Promise<{code, message}>
    rect: null,             // driver: rect(path) -> {left, top, width, height} in page pixels, or null
    position: null,         // driver: position(path) -> [x, y, z] in the world, or null
  };
  window.m120 = m120;

  function say(text) { $('status').textContent = text; }
  function notice(text) { const n = $('notice'); n.textContent = text; n.hidden = false; }
  function fail(text) {
    m120.state = 'failed';
    m120.error = text;
    $('loading').hidden = true;
    $('message-text').textContent = text;
    $('message').hidden = false;
  }
  function printed(text) {
    m120.log.push(text);
    if (m120.log.length > 20000) m120.log.splice(0, 10000);
    console.log(text);
  }

  // The drawing buffer follows the window and the device's pixel ratio, so the game's scaling UI sees
  // the real pixels; orientation changes resize too.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
  }
  window.addEventListener('resize', fitCanvas);
  window.addEventListener('orientationchange', () => setTimeout(fitCanvas, 100));
  fitCanvas();

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser cannot draw the game: it needs WebGL2, which is switched off or missing here. ' +
         'Try an up-to-date Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
    return;
  }

  // Fingers go to the game as touch points 1, 2, ... in the order they went down (the mouse is 0).
  // These listeners come before the game's own, which would turn a touch into a mouse click.
  const fingers = new Map();
  function touches(event, phase) {
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!Module._m120_touch) return;
    const box = canvas.getBoundingClientRect();
    const sx = canvas.width / box.width, sy = canvas.height / box.height;
    for (const t of event.changedTouches) {
      let slot = fingers.get(t.identifier);
      if (slot === undefined) {
        if (phase !== 0) continue;
        slot = 1;
        while ([...fingers.values()].includes(slot)) slot++;
        fingers.set(t.identifier, slot);
      }
      Module._m120_touch(slot, phase, (t.clientX - box.left) * sx, (t.clientY - box.top) * sy);
      if (phase === 2) fingers.delete(t.identifier);
    }
  }
  const capture = { capture: true, passive: false };
  canvas.addEventListener('touchstart', (e) => touches(e, 0), capture);
  canvas.addEventListener('touchmove', (e) => touches(e, 1), capture);
  canvas.addEventListener('touchend', (e) => touches(e, 2), capture);
  canvas.addEventListener('touchcancel', (e) => touches(e, 2), capture);

  // One file at a time with its share of the bar; the error names the file.
  async function download(url, share, done) {
    const response = await fetch(url, { cache: 'no-cache' });
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done: end, value } = await reader.read();
      if (end) break;
      parts.push(value);
      got += value.length;
      $('bar').firstElementChild.style.width = (100 * (done + share * Math.min(got / total, 1))) + '%';
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    return bytes;
  }

  let wasmModule = null;
  let data = null;
  let script = null;
  async function load() {
    m120.state = 'loading';
    $('retry').hidden = true;
    say('Downloading the game…');
    try {
      if (!data) data = await download('mission120.data', 0.3, 0);
      if (!wasmModule) {
        const wasm = await download('mission120.wasm', 0.7, 0.3);
        m120.timings.download = performance.now() - t0;
        say('Preparing…');
        wasmModule = await WebAssembly.compile(wasm);
        m120.timings.compile = performance.now() - t0;
      }
      if (params.has('scenario') && script === null) {
        const url = params.get('scenario');
        const response = await fetch(url, { cache: 'no-cache' }).catch((e) => ({ ok: false, status: e.message }));
        if (!response.ok) {
          m120.scenario = { code: 2, message: url + ': the scenario cannot be loaded (' + response.status + ')' };
          fail(m120.scenario.message);
          return;
        }
        script = await response.text();
      }
    } catch (e) {
      m120.state = 'retry';
      say('The download failed: ' + e.message);
      $('retry').hidden = false;
      return;
    }
    $('bar').firstElementChild.style.width = '100%';
    m120.state = 'ready';
    if (params.has('scenario') || params.has('bench')) { start(); return; }
    say('');
    $('play').hidden = false;
    $('fullscreen').hidden = !document.fullscreenEnabled;
  }
  $('retry').addEventListener('click', load);
  $('play').addEventListener('click', start);

  // The lasting storage: IndexedDB under /persistent, read once before the game starts. A browser that
  // refuses it (a private window) gets a store for this visit alone.
  function mountStorage(done) {
    FS.mkdir('/persistent');
    FS.mkdir('/visit');
    let settled = false;
    const give = (ok) => {
      if (settled) return;
      settled = true;
      if (!ok) {
        m120.storage = 'visit';
        notice('This browser does not let the game keep anything: progress lasts for this visit only.');
      }
      done();
    };
    try {
      FS.mount(IDBFS, {}, '/persistent');
      FS.syncfs(true, (err) => give(!err));
      setTimeout(() => give(false), 5000);
    } catch (e) {
      give(false);
    }
  }

  // A store flush is copied to IndexedDB in one transaction, so a reload in the middle leaves the old
  // progress or the new, never a mixture.
  let persisting = false, again = false;
  function persist() {
    if (persisting) { again = true; return; }
    persisting = true;
    FS.syncfs(false, (err) => {
      persisting = false;
      if (err) notice('Progress could not be saved in this browser: it lasts for this visit only.');
      else m120.saved++;
      if (again) { again = false; persist(); }
    });
  }

  let started = false;
  function start() {
    if (started) return;
    started = true;
    $('loading').hidden = true;
    canvas.focus();
    const args = [];
    for (const name of ['scene', 'promo-feed']) if (params.has(name)) args.push('--' + name, params.get(name));
    if (!params.has('promo-feed')) args.push('--promo-feed', location.origin);
    if (params.has('dev')) args.push('--dev');
    if (navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches) args.push('--touch-screen');
    if (params.has('driver')) args.push('--driver');
    if (params.has('speed')) args.push('--scenario-speed', params.get('speed'));
    if (params.has('bench')) args.push('--bench', params.get('bench'));
    if (script !== null) args.push('--scenario', '/scenario.play', '--scenario-label', params.get('scenario'));
    const Module = window.Module = {
      canvas,
      arguments: args,
      print: printed,
      printErr: printed,
      getPreloadedPackage: () => data.buffer,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance, wasmModule));
        return {};
      },
      preRun: [() => {
        if (script !== null) FS.writeFile('/scenario.play', script);
        Module.addRunDependency('storage');
        mountStorage(() => {
          if (m120.storage === 'visit') args.push('--visit-storage');
          Module.removeRunDependency('storage');
        });
      }],
      onRuntimeInitialized: () => { m120.timings.start = performance.now() - t0; m120.state = 'running'; },
      m120Persist: persist,
      m120Failed: fail,
      m120FirstFrame: () => { m120.timings.firstFrame = performance.now() - t0; },
      m120Quit: () => {
        m120.state = 'ended';
        $('message-text').textContent = 'Thanks for playing. Reload the page to play again.';
        $('message').hidden = false;
      },
      m120ScenarioEnded: (code, message) => {
        m120.scenario = { code, message };
        printed('scenario ended with ' + code + (message ? ': ' + message : ''));
      },
      m120BenchEnded: (level, frameMicroseconds, playerMoved, objects) => {
        m120.bench = { level, frameMicroseconds, playerMoved, objects };
      },
      m120LineEnded: (code, message) => { const r = pending.shift(); if (r) r({ code, message }); },
    };
    const pending = [];
    m120.run = (line) => new Promise((resolve) => { pending.push(resolve); Module.ccall('m120_run_line', null, ['string'], [line]); });
    m120.rect = (path) => {
      const r = Module.ccall('m120_rect', 'string', ['string'], [path]);
      if (!r) return null;
      const [x0, y0, x1, y1, cw, ch] = JSON.parse(r);
      const box = canvas.getBoundingClientRect();
      const sx = box.width / cw, sy = box.height / ch;
      return { left: box.left + x0 * sx, top: box.top + (ch - y1) * sy, width: (x1 - x0) * sx, height: (y1 - y0) * sy };
    };
    m120.position = (path) => {
      const r = Module.ccall('m120_position', 'string', ['string'], [path]);
      return r ? JSON.parse(r) : null;
    };
    const tag = document.createElement('script');
    tag.src = 'mission120.js';
    tag.onerror = () => fail('mission120.js could not be loaded: reload the page to try again.');
    document.body.appendChild(tag);
  }

  // Full screen is asked for on the start panel (the game's own buttons fill the screen in play): the
  // tap that asks for it also starts the game. Phones turn to landscape where they allow it.
  $('fullscreen').addEventListener('click', () => {
    document.documentElement.requestFullscreen()
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape').catch(() => {}))
      .catch(() => notice('Full screen is not allowed here.'))
      .finally(() => { setTimeout(fitCanvas, 100); start(); });
  });
  document.addEventListener('fullscreenchange', () => setTimeout(fitCanvas, 100));

  load();
})();
