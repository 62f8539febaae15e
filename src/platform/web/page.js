// The page around the program: the data download's progress, the click that starts the program
// (browsers keep a page silent until the player does something), the key and mouse listeners, the
// canvas scaled to the window with the 320 x 200 aspect kept (the window's own with --widescreen),
// full screen, the storage that keeps the configuration file, the saved games and the high scores
// across visits, and the recorded demos and screenshots offered as downloads. The elements it uses
// are in brakmoor.html.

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
  // program's options, ?args=--goobers+--tedlevel+3. With --widescreen and no size the screen takes
  // the window's shape, within the 4:3 to 32:9 the option allows, the smallest such screen that
  // holds the usual 640 x 400.
  var widescreen = false;
  function programArguments() {
    var args = ['--configdir', KEEP];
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

  function modsOf(event) {
    var mods = 0;
    for (var code in held)
      if (MODS[code]) mods |= MODS[code];
    if (event.getModifierState && event.getModifierState('CapsLock')) mods |= 64;
    if (event.getModifierState && event.getModifierState('NumLock')) mods |= 128;
    return mods;
  }

  function onKey(event) {
    if (!started || ended) return;
    var down = event.type === 'keydown';
    // F11 is full screen, and still a key of the program's own (a debug combination holds it).
    if (event.code === 'F11' && down && !event.repeat) toggleFullscreen();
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
    _pf_web_key(down ? 1 : 0, sym, modsOf(event));
  }

  // Keys held when the page loses the keyboard would otherwise stay down for ever.
  function releaseAll() {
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
      if (document.visibilityState === 'hidden') keep();
    });
    window.addEventListener('pagehide', keep);
  }

  // ---- Screen --------------------------------------------------------------------------------

  function fit() {
    var canvas = Module['canvas'], box = $('screen');
    var width = box.clientWidth, height = box.clientHeight;
    // The screens are drawn for 320 x 200: the picture keeps that shape whatever the mode, but for
    // a widescreen, whose pixels are square at any shape.
    var across = widescreen ? canvas.width : 320, down = widescreen ? canvas.height : 200;
    var scale = Math.min(width / across, height / down);
    canvas.style.width = Math.floor(across * scale) + 'px';
    canvas.style.height = Math.floor(down * scale) + 'px';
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
  fit();
})();
