// Headless Chromium driven over its DevTools protocol, with nothing but node: the browser is
// started with a fresh profile, its DevTools address read from the profile's DevToolsActivePort,
// and one page is attached over a WebSocket (node 20 needs --experimental-websocket).
import {spawn} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {delimiter, join} from 'node:path';

// CHROMIUM names the browser; otherwise the first of the usual names on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'chrome']) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error('No chromium found on PATH; set CHROMIUM to its path');
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function launch({width = 1024, height = 700} = {}) {
  if (typeof WebSocket === 'undefined') throw new Error('node needs --experimental-websocket');
  const profile = mkdtempSync(join(tmpdir(), 'brakmoor-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--remote-debugging-port=0', '--autoplay-policy=no-user-gesture-required',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    `--window-size=${width},${height}`, 'about:blank',
  ];
  // Chromium refuses to start as root with its sandbox; only then is it turned off.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const child = spawn(findChromium(), args, {stdio: ['ignore', 'ignore', 'pipe']});
  let errors = '';
  child.stderr.on('data', (d) => { errors = (errors + d).slice(-4000); });

  const portFile = join(profile, 'DevToolsActivePort');
  for (let i = 0; !existsSync(portFile) || !readFileSync(portFile, 'utf8').includes('\n'); i++) {
    if (i > 300 || child.exitCode !== null) {
      child.kill('SIGKILL');
      throw new Error(`chromium did not start:\n${errors}`);
    }
    await sleep(50);
  }
  const [port, path] = readFileSync(portFile, 'utf8').trim().split('\n');
  const socket = new WebSocket(`ws://127.0.0.1:${port}${path}`);
  await new Promise((done, fail) => {
    socket.onopen = done;
    socket.onerror = () => fail(new Error('no DevTools connection'));
  });

  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  socket.onmessage = (message) => {
    const data = JSON.parse(message.data);
    if (data.id && pending.has(data.id)) {
      const {done, fail, method} = pending.get(data.id);
      pending.delete(data.id);
      if (data.error) fail(new Error(`${method}: ${data.error.message}`));
      else done(data.result);
    } else if (data.method) {
      for (const l of listeners) l(data);
    }
  };
  const send = (method, params = {}, sessionId) =>
    new Promise((done, fail) => {
      const id = nextId++;
      pending.set(id, {done, fail, method});
      socket.send(JSON.stringify({id, method, params, sessionId}));
    });

  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  const page = (method, params) => send(method, params, sessionId);
  await page('Page.enable');
  await page('Runtime.enable');
  await page('Performance.enable');

  const consoleLines = [];
  listeners.push((event) => {
    if (event.sessionId !== sessionId) return;
    if (event.method === 'Runtime.consoleAPICalled')
      consoleLines.push(event.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    if (event.method === 'Runtime.exceptionThrown')
    {
      const d = event.params.exceptionDetails;
      consoleLines.push(`exception: ${d.exception?.description ?? d.exception?.value ?? d.text} at ${d.url}:${d.lineNumber}`);
    }
  });

  const waitForEvent = (method, timeoutMs = 30000) =>
    new Promise((done, fail) => {
      const timer = setTimeout(() => fail(new Error(`no ${method} within ${timeoutMs} ms`)), timeoutMs);
      const listener = (event) => {
        if (event.sessionId === sessionId && event.method === method) {
          clearTimeout(timer);
          listeners.splice(listeners.indexOf(listener), 1);
          done(event.params);
        }
      };
      listeners.push(listener);
    });

  async function evaluate(expression) {
    const result = await page('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (result.exceptionDetails)
      throw new Error(`page: ${result.exceptionDetails.exception?.description ?? result.exceptionDetails.text}`);
    return result.result.value;
  }

  async function navigate(url) {
    const loaded = waitForEvent('Page.loadEventFired');
    await page('Page.navigate', {url});
    await loaded;
  }

  async function reload() {
    const loaded = waitForEvent('Page.loadEventFired');
    await page('Page.reload', {ignoreCache: true});
    await loaded;
  }

  // Waits until the expression is true in the page; fails with `what` after timeoutMs.
  async function until(expression, what, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (await evaluate(expression)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(50);
    }
  }

  // A key by its DOM code, as a player's keyboard would send it.
  const KEYS = {
    Enter: ['Enter', 13], Escape: ['Escape', 27], Space: [' ', 32], ArrowUp: ['ArrowUp', 38],
    ArrowDown: ['ArrowDown', 40], ArrowLeft: ['ArrowLeft', 37], ArrowRight: ['ArrowRight', 39],
    ControlLeft: ['Control', 17], ShiftLeft: ['Shift', 16], AltLeft: ['Alt', 18], F2: ['F2', 113],
    F3: ['F3', 114], F11: ['F11', 122], Backspace: ['Backspace', 8], ScrollLock: ['ScrollLock', 145],
    Delete: ['Delete', 46], Insert: ['Insert', 45], Tab: ['Tab', 9], Backquote: ['`', 192],
  };
  function keyInfo(code) {
    if (KEYS[code]) return KEYS[code];
    const m = /^Key([A-Z])$/.exec(code) || /^Digit(\d)$/.exec(code);
    if (m) return [m[1].toLowerCase(), m[1].charCodeAt(0)];
    throw new Error(`no key ${code}`);
  }
  async function key(code, type) {
    const [keyName, vk] = keyInfo(code);
    await page('Input.dispatchKeyEvent', {type, code, key: keyName, windowsVirtualKeyCode: vk});
  }
  async function press(code, holdMs = 60) {
    await key(code, 'keyDown');
    await sleep(holdMs);
    await key(code, 'keyUp');
  }

  async function click(x, y) {
    for (const type of ['mousePressed', 'mouseReleased'])
      await page('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1});
  }

  // A phone or tablet: the viewport's size, a mobile page (the meta viewport counts) and touch.
  async function emulate({width, height}) {
    await page('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: true});
    await page('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  }

  // Fingers on the screen, by id: every event carries all the fingers still down, as a touch
  // screen reports them; the protocol tells the page which one changed.
  const fingers = new Map();
  const touchPoints = () => [...fingers].map(([id, p]) => ({x: p.x, y: p.y, id}));
  async function touchDown(id, x, y) {
    fingers.set(id, {x, y});
    await page('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: touchPoints()});
  }
  async function touchMove(id, x, y) {
    fingers.set(id, {x, y});
    await page('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: touchPoints()});
  }
  async function touchUp(id) {
    fingers.delete(id);
    await page('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: touchPoints()});
  }
  async function tap(x, y, holdMs = 60) {
    await touchDown(99, x, y);
    await sleep(holdMs);
    await touchUp(99);
  }
  // A finger drawn dy pixels down (up when negative) in steps of a few pixels.
  async function swipe(x, y, dy, steps = 8) {
    await touchDown(98, x, y);
    for (let i = 1; i <= steps; i++) {
      await sleep(25);
      await touchMove(98, x, y + (dy * i) / steps);
    }
    await touchUp(98);
  }

  async function screenshot() {
    const {data} = await page('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(data, 'base64');
  }

  async function metrics() {
    const {metrics} = await page('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  }

  async function close() {
    try {
      await send('Browser.close');
    } catch {}
    socket.close();
    await Promise.race([new Promise((done) => child.once('exit', done)), sleep(3000)]);
    if (child.exitCode === null) child.kill('SIGKILL');
    rmSync(profile, {recursive: true, force: true});
  }

  return {page, evaluate, navigate, reload, until, key, press, click, emulate, touchDown, touchMove, touchUp,
          tap, swipe, screenshot, metrics, close, console: consoleLines, sleep};
}
