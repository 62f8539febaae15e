// The page side of the browser platform's calls (web_sdl.h): the canvas, the cursor, the pointer
// lock, the window title, the gamepad, the program's sleeps and the audio output.
//
// Audio: the page schedules buffers of the device's size a little ahead of the output clock,
// filling each from the program (pf_web_audio_fill) on a timer that runs while the program sleeps.
// Before the output runs (no click yet, or a tab the browser put to sleep) the buffers are still
// pulled at real-time pace and dropped, so that the program's sound clock never stops and a wait
// for an effect to end always ends.

mergeInto(LibraryManager.library, {
  $PFW__postset: "Module['pfw'] = PFW;",
  $PFW: {
    canvas: null,
    context: null,
    frame: null,
    frames: 0,
    grabWanted: false,
    audio: null,
    channel: null,
    wake: null,
    // Time the program ran between its sleeps (ms), for the page's frame statistics.
    resumedAt: 0,
    busyMs: 0,

    // The output is kept this far ahead of the clock (seconds): enough to ride over a slow frame.
    LEAD: 0.1,

    playBuffer: function(a, when) {
      var ptr = _pf_web_audio_fill(a.frames);
      var samples = HEAP16.subarray(ptr >> 1, (ptr >> 1) + a.frames * 2);
      var buffer = a.context.createBuffer(2, a.frames, a.rate);
      var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
      var peak = 0;
      for (var i = 0; i < a.frames; i++) {
        var l = samples[2 * i], r = samples[2 * i + 1];
        left[i] = l / 32768;
        right[i] = r / 32768;
        peak = Math.max(peak, Math.abs(l), Math.abs(r));
      }
      a.stats.buffers++;
      if (peak > 0) a.stats.audible++;
      var source = a.context.createBufferSource();
      source.buffer = buffer;
      source.connect(a.context.destination);
      source.start(when);
    },

    pumpAudio: function() {
      var a = PFW.audio;
      if (!a) return;
      var seconds = a.frames / a.rate;
      if (a.context.state === 'running') {
        var now = a.context.currentTime;
        if (a.next < now) a.next = now + 0.01;
        while (a.next < now + PFW.LEAD) {
          PFW.playBuffer(a, a.next);
          a.next += seconds;
        }
      } else {
        var clock = performance.now() / 1000;
        if (a.quietNext < clock - 1) a.quietNext = clock;
        while (a.quietNext < clock) {
          _pf_web_audio_fill(a.frames);
          a.stats.dropped++;
          a.quietNext += seconds;
        }
      }
    },
  },

  pfw_canvas_size__deps: ['$PFW'],
  pfw_canvas_size: function(width, height) {
    PFW.canvas = Module['canvas'];
    PFW.canvas.width = width;
    PFW.canvas.height = height;
    // A low-latency canvas, which the browser may show outside the page's compositing of each
    // frame: the main thread then spends about a quarter less on each.
    PFW.context = PFW.canvas.getContext('2d', {alpha: false, desynchronized: true});
    if (Module['onCanvasSize']) Module['onCanvasSize'](width, height);
  },

  // The frame is the program's memory seen as an image, made again only when that memory moved;
  // the canvas takes only the part that changed.
  pfw_present__deps: ['$PFW'],
  pfw_present: function(rgba, width, height, x, y, w, h) {
    var f = PFW.frame;
    if (!f || f.buffer !== HEAPU8.buffer || f.rgba !== rgba || f.image.width !== width || f.image.height !== height) {
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
      f = PFW.frame = {buffer: HEAPU8.buffer, rgba: rgba, image: new ImageData(pixels, width, height)};
    }
    if (w > 0 && h > 0) PFW.context.putImageData(f.image, 0, 0, x, y, w, h);
    PFW.frames++;
  },

  // The program's window is the canvas; the page keeps its own title.
  pfw_set_title: function(title) {
    Module['canvas'].setAttribute('aria-label', UTF8ToString(title));
  },

  pfw_show_cursor__deps: ['$PFW'],
  pfw_show_cursor: function(shown) {
    Module['canvas'].style.cursor = shown ? 'default' : 'none';
  },

  pfw_grab__deps: ['$PFW'],
  pfw_grab: function(on) {
    PFW.grabWanted = !!on;
    var canvas = Module['canvas'];
    if (on) {
      // Refused without a click; the page asks again on the next one.
      if (document.pointerLockElement !== canvas && canvas.requestPointerLock) {
        var asked = canvas.requestPointerLock();
        if (asked && asked.catch) asked.catch(function() {});
      }
    } else if (document.pointerLockElement === canvas) {
      document.exitPointerLock();
    }
  },

  // The Gamepad API's standard layout has the triggers as buttons 6 and 7, back and start as 8 and
  // 9, the direction pad as 12 to 15 and the middle button as 16. The program's joystick buttons
  // come in the order SDL 1.2 gives such a pad on Linux, the order its default bindings assume
  // (back opens the menu, start pauses, the triggers change the weapon); the direction pad is the
  // hat. A pad without the standard layout gives its first buttons in its own order.
  pfw_gamepad: function(state) {
    var STANDARD = [0, 1, 2, 3, 4, 5, 8, 9, 6, 7, 10, 11, 16];
    var HAT = [[12, 1], [15, 2], [13, 4], [14, 8]];  // up, right, down, left: SDL_HAT_* bits
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var pad = null;
    for (var i = 0; i < pads.length && !pad; i++)
      if (pads[i] && pads[i].connected) pad = pads[i];
    var at = state >> 2;
    for (var a = 0; a < 4; a++) {
      var value = pad && a < pad.axes.length ? pad.axes[a] : 0;
      HEAP32[at + a] = Math.max(-32768, Math.min(32767, Math.round(value * 32767)));
    }
    var pressed = function(b) { return pad && b < pad.buttons.length && pad.buttons[b].pressed; };
    var standard = pad && pad.mapping === 'standard';
    var order = standard ? STANDARD : [];
    if (!standard) for (var n = 0; n < 16; n++) order.push(n);
    var buttons = 0, hat = 0;
    order.forEach(function(b, bit) { if (pressed(b)) buttons |= 1 << bit; });
    if (standard) HAT.forEach(function(h) { if (pressed(h[0])) hat |= h[1]; });
    HEAP32[at + 4] = buttons;
    HEAP32[at + 5] = hat;
  },

  pfw_sleep__deps: ['$PFW', '$Asyncify'],
  pfw_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (PFW.resumedAt) PFW.busyMs += performance.now() - PFW.resumedAt;
      var resume = function() {
        PFW.resumedAt = performance.now();
        wakeUp();
      };
      if (ms > 0) {
        setTimeout(resume, ms);
      } else {
        // A message is not held back as a nested timeout is, and still lets the page paint.
        if (!PFW.channel) {
          PFW.channel = new MessageChannel();
          PFW.channel.port1.onmessage = function() {
            var w = PFW.wake;
            PFW.wake = null;
            if (w) w();
          };
        }
        PFW.wake = resume;
        PFW.channel.port2.postMessage(0);
      }
    });
  },

  pfw_audio_open__deps: ['$PFW'],
  pfw_audio_open: function(rate, channels, frames) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || channels !== 2) return -1;
    // The page makes the context on the click that starts the program, so the browser lets it play.
    var context = Module['audioContext'];
    if (!context || context.sampleRate !== rate) {
      try {
        context = new Context({sampleRate: rate});
      } catch (e) {
        return -1;
      }
      Module['audioContext'] = context;
    }
    PFW.audio = {context: context, rate: rate, frames: frames, next: 0, quietNext: 0,
                 stats: {buffers: 0, audible: 0, dropped: 0, frames: frames, rate: rate}};
    PFW.audio.timer = setInterval(PFW.pumpAudio, 10);
    Module['audioStats'] = PFW.audio.stats;
    return 0;
  },

  pfw_audio_close__deps: ['$PFW'],
  pfw_audio_close: function() {
    if (!PFW.audio) return;
    clearInterval(PFW.audio.timer);
    PFW.audio = null;
  },
});
