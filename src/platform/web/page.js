// The page around the program: the data download's progress, the click that starts the program
// (browsers keep a page silent until the player does something), the key, mouse and touch
// listeners, the canvas scaled to the window with the 320 x 200 aspect kept (the window's own with
// --widescreen), full screen, the storage that keeps the configuration file, the saved games and
// the high scores across visits, and the recorded demos and screenshots offered as downloads. The
// elements it uses are in brakmoor.html.
//
// Touch controls are keys: the stick holds the arrow keys, each control holds its key, a tap on
// the picture presses Return and a swipe up or down presses the arrow keys, all through the same
// call as the keyboard's, so the program reads them as it reads the keyboard.

var Module = typeof Module !== 'undefined' ? Module : {};

(function() {
  var $ = function(id) { return document.getElementById(id); };
  // Where the files the player keeps live: a folder stored in the browser's IndexedDB.
  var KEEP = '/persist';
  var DATA = '/data';
  // The page calls the program's keeper this often (ms), besides when it is hidden.
  var KEEP_EVERY = 3000;

  Module['canvas'] = $('canvas');
  Module['noInitialRun'] = true;
  Module['output'] = [];
  Module['print'] = function(text) {
    Module['output'].push(text);
    console.log(text);
  };
  Module['printErr'] = function(text) {
    Module['output'].push(text);
    console.warn(text);
  };

  // The download: emscripten reports "Downloading data... (got/total)".
  Module['setStatus'] = function(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) {
      var share = Math.min(1, Number(m[1]) / Math.max(1, Number(m[2])));
      $('progress-bar').style.width = (100 * share).toFixed(1) + '%';
      $('status').textContent = 'Loading the data set: ' + Math.round(Number(m[1]) / 1024) + ' of ' +
                                Math.round(Number(m[2]) / 1024) + ' KB';
    } else if (text) {
      $('status').textContent = text;
    }
  };

  // The player's page may ask for another screen size, ?res=1280x800, and for more of the
  // program's options, ?args=--goobers+--tedlevel+3. A gamepad's direction pad is the joystick's
  // hat, which moves only when named. A touch screen has no mouse to hold: in a window the program
  // does not take it, so the stick's left and right turn, as the arrow keys do without the mouse.
  // With --widescreen and no size the screen takes the window's shape, within the 4:3 to 32:9 the
  // option allows, the smallest such screen that holds the usual 640 x 400.
  var widescreen = false;
  function programArguments() {
    var args = ['--configdir', KEEP, '--joystickhat', '0'];
    if (touch.shown) args.push('--windowed');
    var query = new URLSearchParams(location.search);
    var res = /^(\d+)x(\d+)$/.exec(query.get('res') || '');
    if (res) args.push('--res', res[1], res[2]);
    (query.get('args') || '').split(' ').forEach(function(arg) { if (arg) args.push(arg); });
    widescreen = args.indexOf('--widescreen') >= 0;
    if (widescreen && !res) {
      var box = $('screen');
      var shape = Math.min(32 / 9, Math.max(4 / 3, box.clientWidth / Math.max(1, box.clientHeight)));
      args.push('--res', String(Math.max(640, Math.ceil(400 * shape))),
                String(Math.max(400, Math.ceil(640 / shape))));
    }
    return args;
  }

  // ---- Storage -------------------------------------------------------------------------------

  var storage = {syncing: false, queued: false, again: false, waiters: [], syncs: 0, errors: 0, known: {}};
  Module['storage'] = storage;

  // Writes come in bursts (a saved game is written to a temporary file and renamed): the store
  // starts once the program sleeps, after the burst. A store overtaken by a later rename fails on
  // the vanished file and is simply made again.
  function sync() {
    if (storage.syncing) {
      storage.again = true;
      return;
    }
    if (storage.queued) return;
    storage.queued = true;
    setTimeout(store, 0);
  }

  function store(attempt) {
    storage.queued = false;
    storage.syncing = true;
    FS.syncfs(false, function(error) {
      storage.syncing = false;
      if (error && (attempt || 0) < 3) {
        setTimeout(function() { store((attempt || 0) + 1); }, 50);
        storage.syncing = true;
        return;
      }
      if (error) {
        storage.errors++;
        console.warn('Could not store the saved files:', error);
      } else {
        storage.syncs++;
      }
      if (storage.again) {
        storage.again = false;
        sync();
        return;
      }
      var waiters = storage.waiters;
      storage.waiters = [];
      waiters.forEach(function(w) { w(); });
    });
  }

  // Resolves once every write so far is in IndexedDB.
  storage.idle = function() {
    if (!storage.syncing && !storage.queued) return Promise.resolve();
    return new Promise(function(resolve) { storage.waiters.push(resolve); });
  };

  function kept(path) {
    return path.indexOf(KEEP + '/') === 0;
  }

  // A file written into the kept folder is stored, unless its bytes are the ones stored already
  // (the keeper rewrites the settings file every few seconds).
  function fileWritten(path) {
    if (kept(path)) {
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        sync();
        return;
      }
      var before = storage.known[path];
      if (before && before.length === bytes.length && before.every(function(b, i) { return b === bytes[i]; }))
        return;
      storage.known[path] = bytes;
      sync();
      return;
    }
    var name = path.split('/').pop();
    if (/^DEMO\d\.\w+$/.test(name) || /^WSHOT\d+\.BMP$/i.test(name)) offerDownload(path, name);
  }

  function offerDownload(path, name) {
    var bytes = FS.readFile(path);
    var url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    var list = $('files');
    var old = list.querySelector('a[download="' + name + '"]');
    if (old) {
      URL.revokeObjectURL(old.href);
      old.parentNode.remove();
    }
    var item = document.createElement('li');
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = name + ' (' + bytes.length + ' bytes)';
    item.appendChild(link);
    list.appendChild(item);
    $('downloads').hidden = false;
  }

  function watchFiles() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function(stream) {
      var written = (stream.flags & 3) !== 0 && stream.path;
      var result = close.apply(this, arguments);
      if (written) fileWritten(stream.path);
      return result;
    };
    // Saved games and screenshots are written under a temporary name and renamed.
    FS.rename = function(from, to) {
      var result = rename.apply(this, arguments);
      delete storage.known[from];
      fileWritten(FS.lookupPath(to).path);
      return result;
    };
    FS.unlink = function(path) {
      var full = FS.lookupPath(path).path;
      var result = unlink.apply(this, arguments);
      if (kept(full)) {
        delete storage.known[full];
        sync();
      }
      return result;
    };
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    FS.mkdir(KEEP);
    FS.mount(IDBFS, {}, KEEP);
    addRunDependency('keep');
    FS.syncfs(true, function(error) {
      if (error) console.warn('Could not read the saved files:', error);
      removeRunDependency('keep');
    });
  });

  // ---- Input ---------------------------------------------------------------------------------

  var keySyms = {};
  var held = {};
  var MODS = {ShiftLeft: 1, ShiftRight: 2, ControlLeft: 4, ControlRight: 8, AltLeft: 16, AltRight: 32};
  // Switches full screen; a key the program has no use for (the debug keys hold F11).
  var FULLSCREEN_KEY = 'Backquote';

  function readKeyTable() {
    var top = stackSave();
    var countAt = stackAlloc(4);
    var table = _pf_web_key_table(countAt);
    var count = HEAP32[countAt >> 2];
    stackRestore(top);
    for (var i = 0; i < count; i++) {
      var name = UTF8ToString(HEAP32[(table >> 2) + 2 * i]);
      keySyms[name] = HEAP32[(table >> 2) + 2 * i + 1];
    }
  }

  // The keyboard's keys and the touch controls' held keys, by DOM code, make up one modifier state.
  function modsOf(event) {
    var mods = 0;
    for (var code in MODS)
      if (held[code] || touch.held[code]) mods |= MODS[code];
    if (event && event.getModifierState && event.getModifierState('CapsLock')) mods |= 64;
    if (event && event.getModifierState && event.getModifierState('NumLock')) mods |= 128;
    return mods;
  }

  function onKey(event) {
    if (!started || ended) return;
    var down = event.type === 'keydown';
    if (event.code === FULLSCREEN_KEY) {
      event.preventDefault();
      if (down && !event.repeat) toggleFullscreen();
      return;
    }
    // Reloading stays the browser's.
    if (event.code === 'F5') return;
    event.preventDefault();
    var sym = keySyms[event.code];
    if (!sym) return;
    if (down) {
      if (held[event.code]) return;  // the browser's repeat; the program has its own pace
      held[event.code] = true;
    } else {
      delete held[event.code];
    }
    // A key a touch control holds as well is the program's until both let it go.
    if (!touch.held[event.code]) _pf_web_key(down ? 1 : 0, sym, modsOf(event));
  }

  // Keys held when the page loses the keyboard would otherwise stay down for ever.
  function releaseAll() {
    releaseTouches();
    for (var code in held) {
      delete held[code];
      _pf_web_key(0, keySyms[code], 0);
    }
  }

  function canvasPoint(event) {
    var canvas = Module['canvas'], rect = canvas.getBoundingClientRect();
    return {
      x: Math.floor((event.clientX - rect.left) * canvas.width / Math.max(1, rect.width)),
      y: Math.floor((event.clientY - rect.top) * canvas.height / Math.max(1, rect.height)),
    };
  }

  function locked() {
    return document.pointerLockElement === Module['canvas'];
  }

  function onMouseMove(event) {
    if (!started || ended) return;
    var p = canvasPoint(event);
    _pf_web_mouse_motion(p.x, p.y, event.movementX || 0, event.movementY || 0, locked() ? 1 : 0);
  }

  // DOM buttons 0, 1, 2 are left, middle, right; SDL's are 1, 2, 3 in the same order.
  function onMouseButton(event) {
    if (!started || ended) return;
    event.preventDefault();
    var down = event.type === 'mousedown';
    if (down && Module['pfw'].grabWanted && !locked()) {
      Module['canvas'].requestPointerLock();
    }
    _pf_web_mouse_button(event.button + 1, down ? 1 : 0);
  }

  // ---- Touch ---------------------------------------------------------------------------------

  // held: touch-held keys by DOM code, counted, as two touches may hold one key. roles: what each
  // finger on the screen does, by its identifier. pulses: keys to press and let go in turn.
  var touch = {shown: false, held: {}, roles: {}, pulses: [], pulsing: false};
  // A push of the stick past this share of its radius holds a direction.
  var STICK_DEAD = 0.3;
  // Vertical travel on the picture that moves a menu by one entry, and the most a tap may move.
  var SWIPE_STEP = 32, TAP_SLOP = 12, TAP_MS = 500;
  // A pressed key stays down long enough for the program to see it between two of its polls.
  var PULSE_DOWN_MS = 90, PULSE_GAP_MS = 70;

  function touchKey(code, down) {
    var count = touch.held[code] || 0;
    var now = Math.max(0, count + (down ? 1 : -1));
    if (now) touch.held[code] = now;
    else delete touch.held[code];
    if (!count !== !now && !held[code] && keySyms[code] && started && !ended)
      _pf_web_key(now ? 1 : 0, keySyms[code], modsOf(null));
  }

  function pulse(code) {
    touch.pulses.push(code);
    if (touch.pulsing) return;
    touch.pulsing = true;
    (function next() {
      var code = touch.pulses.shift();
      if (!code) {
        touch.pulsing = false;
        return;
      }
      touchKey(code, true);
      setTimeout(function() {
        touchKey(code, false);
        setTimeout(next, PULSE_GAP_MS);
      }, PULSE_DOWN_MS);
    })();
  }

  var STICK_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'];

  function moveStick(role, t) {
    var base = $('stick').getBoundingClientRect();
    var radius = base.width / 2;
    var dx = (t.clientX - base.left - radius) / radius, dy = (t.clientY - base.top - radius) / radius;
    var length = Math.hypot(dx, dy);
    if (length > 1) {
      dx /= length;
      dy /= length;
    }
    $('knob').style.transform = 'translate(' + (dx * radius * 0.75) + 'px, ' + (dy * radius * 0.75) + 'px)';
    var want = {ArrowUp: dy < -STICK_DEAD, ArrowDown: dy > STICK_DEAD, ArrowLeft: dx < -STICK_DEAD,
                ArrowRight: dx > STICK_DEAD};
    STICK_KEYS.forEach(function(code) {
      if (want[code] !== !!role.keys[code]) {
        role.keys[code] = want[code];
        touchKey(code, want[code]);
      }
    });
  }

  function endRole(role) {
    if (role.kind === 'key') {
      role.element.classList.remove('down');
      touchKey(role.code, false);
    } else if (role.kind === 'stick') {
      STICK_KEYS.forEach(function(code) { if (role.keys[code]) touchKey(code, false); });
      $('stick').classList.remove('down');
      $('knob').style.transform = '';
    } else if (role.kind === 'picture' && !role.swiped && Date.now() - role.at < TAP_MS) {
      pulse('Enter');
    }
  }

  function releaseTouches() {
    for (var id in touch.roles) {
      var role = touch.roles[id];
      delete touch.roles[id];
      if (role.kind !== 'picture') endRole(role);
    }
  }

  function showTouch() {
    if (touch.shown) return;
    touch.shown = true;
    $('touch').hidden = false;
    fit();
  }

  function onTouchStart(event) {
    showTouch();
    if (!started || ended) return;
    event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function(t) {
      var target = t.target;
      var key = target.closest && target.closest('[data-key]');
      var role;
      if (key) {
        role = {kind: 'key', code: key.dataset.key, element: key};
        key.classList.add('down');
        touchKey(role.code, true);
      } else if (target.closest && target.closest('#stick')) {
        role = {kind: 'stick', keys: {}};
        $('stick').classList.add('down');
        moveStick(role, t);
      } else {
        role = {kind: 'picture', x: t.clientX, y: t.clientY, lastY: t.clientY, at: Date.now(), swiped: false};
      }
      touch.roles[t.identifier] = role;
    });
  }

  function onTouchMove(event) {
    if (!started || ended) return;
    event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function(t) {
      var role = touch.roles[t.identifier];
      if (!role) return;
      if (role.kind === 'stick') {
        moveStick(role, t);
      } else if (role.kind === 'picture') {
        if (Math.hypot(t.clientX - role.x, t.clientY - role.y) > TAP_SLOP) role.swiped = true;
        while (Math.abs(t.clientY - role.lastY) >= SWIPE_STEP) {
          var up = t.clientY < role.lastY;
          pulse(up ? 'ArrowUp' : 'ArrowDown');
          role.lastY += up ? -SWIPE_STEP : SWIPE_STEP;
        }
      }
    });
  }

  function onTouchEnd(event) {
    if (!started) {
      // A tap on the start button starts the program; the end of a touch lets the page play sound.
      if (event.target.closest && event.target.closest('#start')) {
        event.preventDefault();
        start();
      }
      return;
    }
    event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function(t) {
      var role = touch.roles[t.identifier];
      delete touch.roles[t.identifier];
      if (role) endRole(role);
    });
  }

  function listen() {
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('keyup', onKey, true);
    window.addEventListener('blur', releaseAll);
    var canvas = Module['canvas'];
    canvas.addEventListener('mousemove', onMouseMove);
    document.addEventListener('mousemove', function(event) { if (locked()) onMouseMove(event); });
    canvas.addEventListener('mousedown', onMouseButton);
    canvas.addEventListener('mouseup', onMouseButton);
    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    var keep = function() { if (started && !ended) _pf_web_keep(); };
    setInterval(keep, KEEP_EVERY);
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') {
        keep();
        releaseAll();
      }
    });
    window.addEventListener('pagehide', keep);
  }

  // What the game shows of itself (brakmoor_state in main_web.cpp); positions in tiles.
  var STATE_FIELDS = ['inLevel', 'demo', 'map', 'x', 'y', 'facing', 'health', 'ammo', 'weapon', 'lives', 'difficulty'];
  Module['gameState'] = function() {
    var top = stackSave();
    var countAt = stackAlloc(4);
    var values = _brakmoor_state(countAt) >> 2;
    var count = HEAP32[countAt >> 2];
    stackRestore(top);
    var state = {};
    STATE_FIELDS.forEach(function(name, i) { if (i < count) state[name] = HEAP32[values + i]; });
    state.x /= 65536;
    state.y /= 65536;
    return state;
  };

  // ---- Screen --------------------------------------------------------------------------------

  // With the touch controls shown, the picture leaves a band for them on either side of a screen
  // held sideways or below it on one held upright.
  function touchBand(width, height) {
    var landscape = width >= height;
    var band = landscape ? Math.min(190, Math.max(100, 0.15 * width)) : Math.min(320, Math.max(170, 0.32 * height));
    var controls = $('touch');
    controls.className = landscape ? 'landscape' : 'portrait';
    // Upright, each cluster has half the width for two columns of controls.
    var unit = landscape ? band / 100 : Math.min(band / 100, width / 2 / 150);
    $('screen').style.setProperty('--u', unit + 'px');
    return landscape ? {width: 2 * band, height: 0} : {width: 0, height: band};
  }

  function fit() {
    var canvas = Module['canvas'], box = $('screen');
    var width = box.clientWidth, height = box.clientHeight;
    var band = touch.shown ? touchBand(width, height) : {width: 0, height: 0};
    // The screens are drawn for 320 x 200: the picture keeps that shape whatever the mode, but for
    // a widescreen, whose pixels are square at any shape.
    var across = widescreen ? canvas.width : 320, down = widescreen ? canvas.height : 200;
    var scale = Math.max(0.1, Math.min((width - band.width) / across, (height - band.height) / down));
    canvas.style.width = Math.floor(across * scale) + 'px';
    canvas.style.height = Math.floor(down * scale) + 'px';
    canvas.style.marginBottom = band.height + 'px';
  }

  function toggleFullscreen() {
    var box = $('screen');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (box.requestFullscreen) box.requestFullscreen().catch(function() {});
  }

  Module['onCanvasSize'] = fit;

  // ---- Start and end -------------------------------------------------------------------------

  var started = false, ended = false;

  Module['onRuntimeInitialized'] = function() {
    FS.chdir(DATA);
    watchFiles();
    readKeyTable();
    $('loading').hidden = true;
    $('start').hidden = false;
    Module['ready'] = true;
  };

  function start() {
    if (started || !Module['ready']) return;
    started = true;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context) {
      try {
        Module['audioContext'] = new Context({sampleRate: 44100});
        Module['audioContext'].resume();
      } catch (e) {
        console.warn('No sound:', e);
      }
    }
    $('start').hidden = true;
    Module['canvas'].focus();
    listen();
    callMain(programArguments());
  }

  Module['onExit'] = function(status) {
    ended = true;
    if (document.pointerLockElement) document.exitPointerLock();
    var text = Module['output'].join('\n').trim();
    $('ended-text').textContent = text;
    $('ended').hidden = false;
  };

  // A quit ends the program by unwinding it with this exception: it is the end, not an error.
  window.addEventListener('error', function(event) {
    if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
  });

  // The page's script stands at the end of its body: the elements are there.
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  $('start').addEventListener('click', start);
  $('fullscreen').addEventListener('click', toggleFullscreen);
  var screen = $('screen');
  screen.addEventListener('touchstart', onTouchStart, {passive: false});
  screen.addEventListener('touchmove', onTouchMove, {passive: false});
  screen.addEventListener('touchend', onTouchEnd, {passive: false});
  screen.addEventListener('touchcancel', onTouchEnd, {passive: false});
  // A screen that is touch first shows its controls from the start, and its start button says tap.
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
    $('start').querySelector('button').textContent = 'Tap to start';
    showTouch();
  }
  fit();
})();
