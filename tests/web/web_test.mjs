// The browser build end to end in headless Chromium: the files are served compressed and decode to
// themselves, the bundle holds the set's eight files alone, the page loads with its progress bar
// and tells its keys (the README's table), a click starts the program with sound, keys go through
// the sign-on, the title and New Game into level 1, the screens are checked by their colours, a
// game is saved, the page is reloaded and the saved game found and loaded again. Then the frame
// rate and the main thread's time per frame are measured in a level at 640 x 400 and 1280 x 800,
// and a gamepad stubbed in the page turns the player, fires and changes the weapon. Last, on a
// phone held sideways with touch, the touch controls alone start the game, pick the difficulty,
// walk the player to a door, open it, go through and fire, checked by the game's own state, and
// again on a touch screen of a desktop's size; the controls are laid out clear of the view on a
// phone and a tablet either way up.
//
//   node --experimental-websocket tests/web/web_test.mjs [BUILD_DIR [SHOTS_DIR]]
//
// BUILD_DIR is the browser build (default build-web/); screenshots go to SHOTS_DIR (default
// BUILD_DIR/shots). Ends with "N passed, N failed" and a non-zero status on a failure.
import {mkdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {request} from 'node:http';
import {brotliDecompressSync, gunzipSync, gzipSync} from 'node:zlib';
import {launch} from './chromium.mjs';
import {serve} from '../../tools/web/serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = resolve(process.argv[2] || join(root, 'build-web'));
const shotsDir = resolve(process.argv[3] || join(buildDir, 'shots'));
mkdirSync(shotsDir, {recursive: true});

// The base palette as the program has it: every settled screen shows only these colours.
const PALETTE = [...readFileSync(join(root, 'src/video/palette.h'), 'utf8')
                     .matchAll(/\{0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2})\}/g)]
                    .slice(0, 256).map((m) => m.slice(1).join('').toLowerCase());

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAIL'} - ${name}${ok || !detail ? '' : `: ${detail}`}`);
  return ok;
}

// Runs in the page: colour counts of a region given in fractions of the canvas.
const PAGE_HELPERS = `
window.regionStats = function(x0, y0, x1, y1, palette) {
  const c = document.getElementById('canvas');
  const x = Math.floor(x0 * c.width), y = Math.floor(y0 * c.height);
  const d = c.getContext('2d').getImageData(x, y, Math.floor(x1 * c.width) - x, Math.floor(y1 * c.height) - y).data;
  const counts = new Map();
  for (let i = 0; i < d.length; i += 4) {
    const k = ((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]).toString(16).padStart(6, '0');
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  const known = new Set(palette);
  const n = d.length / 4, share = (test) => [...counts].reduce((s, [k, v]) => s + (test(k) ? v : 0), 0) / n;
  const rgb = (k) => [parseInt(k.slice(0, 2), 16), parseInt(k.slice(2, 4), 16), parseInt(k.slice(4), 16)];
  return {
    hash: [...counts].reduce((h, [k, v]) => (h * 31 + parseInt(k, 16) * 7 + v) % 1000000007, 0),
    distinct: counts.size,
    foreign: share((k) => !known.has(k)),
    largest: Math.max(...counts.values()) / n,
    darkBlue: share((k) => { const [r, g, b] = rgb(k); return r < 0x30 && g < 0x30 && b >= 0x30 && b < 0x90; }),
    yellow: share((k) => { const [r, g, b] = rgb(k); return r >= 0xe0 && g >= 0xc0 && b < 0xa0; }),
    green: share((k) => { const [r, g, b] = rgb(k); return g > r + 0x20 && g > b + 0x20; }),
    grey: share((k) => { const [r, g, b] = rgb(k); return r === g && g === b && r > 0x40; }),
    dark: share((k) => { const [r, g, b] = rgb(k); return r < 0x30 && g < 0x30 && b < 0x30; }),
  };
};
`;

// What each screen looks like. The sign-on and the title: a night sky over the yellow name; the
// sign-on takes a key only once its prompt line says "Press a key" in yellow; the title stands on
// green land. A level: the 3-D view and the status bar's dark panel with grey frames
// and yellow figures. Each region is [x0, y0, x1, y1] in fractions of the screen.
const SCREENS = {
  signon: {
    top: [[0, 0, 1, 0.33], (s) => s.darkBlue > 0.5 && s.yellow > 0.05],
    prompt: [[0.3, 0.95, 0.65, 1], (s) => s.yellow > 0.05],
  },
  title: {
    top: [[0, 0, 1, 0.33], (s) => s.darkBlue > 0.5 && s.yellow > 0.02],
    land: [[0, 0.8, 1, 1], (s) => s.green > 0.2],
    whole: [[0, 0, 1, 1], (s) => s.distinct >= 40],
  },
  level: {
    bar: [[0.05, 0.82, 0.95, 0.98], (s) => s.dark > 0.25 && s.grey > 0.2 && s.yellow > 0.01],
    view: [[0.1, 0.05, 0.9, 0.75], (s) => s.distinct >= 20 && s.largest < 0.5 && s.grey > 0.3],
  },
};

async function screenIs(browser, name) {
  const stats = {};
  for (const [part, [region, test]] of Object.entries(SCREENS[name])) {
    const s = await browser.evaluate(`regionStats(${region.join(',')}, ${JSON.stringify(PALETTE)})`);
    stats[part] = s;
    // A settled screen (not mid-fade) shows the palette's own colours and nothing else.
    if (s.foreign > 0 || !test(s)) return {ok: false, stats};
  }
  return {ok: true, stats};
}

async function waitForScreen(browser, name, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await screenIs(browser, name);
    if (last.ok) return last;
    await browser.sleep(100);
  }
  return last;
}

// Presses a key (or does what `action` does: a tap, a swipe) and waits for the screen to change
// and settle: a menu takes keys only once it has faded in, and the machine may be slow.
async function step(browser, action, timeoutMs = 15000) {
  const stats = () => browser.evaluate(`regionStats(0, 0, 1, 1, ${JSON.stringify(PALETTE)})`);
  const before = (await stats()).hash;
  if (typeof action === 'function') await action();
  else await browser.press(action);
  const end = Date.now() + timeoutMs;
  // Settled: a new picture (not the black between two screens) that held for three looks.
  let same = 0, last = null;
  while (Date.now() < end) {
    await browser.sleep(150);
    const now = await stats();
    const settled = now.hash !== before && now.foreign === 0 && now.distinct > 1;
    same = settled && last && now.hash === last.hash ? same + 1 : 0;
    if (same >= 2) return true;
    last = now;
  }
  return false;
}

async function shot(browser, name) {
  writeFileSync(join(shotsDir, `${name}.png`), await browser.screenshot());
}

const frameCounters = `({frames: Module.pfw.frames, busy: Module.pfw.busyMs, now: performance.now()})`;

// Frames per second and main-thread time per frame while the player turns on the spot. With the
// mouse grabbed the arrow keys strafe and the player would stop at a wall: Scroll Lock lets the
// mouse go for the measurement, so they turn.
async function measure(browser, label) {
  await browser.press('ScrollLock');
  await browser.key('ArrowLeft', 'keyDown');
  await browser.sleep(500);
  const a = await browser.evaluate(frameCounters), ma = await browser.metrics();
  await browser.sleep(4000);
  const b = await browser.evaluate(frameCounters), mb = await browser.metrics();
  await browser.key('ArrowLeft', 'keyUp');
  await browser.press('ScrollLock');
  const frames = b.frames - a.frames, seconds = (b.now - a.now) / 1000;
  const result = {
    fps: frames / seconds,
    programMs: (b.busy - a.busy) / Math.max(1, frames),
    taskMs: 1000 * (mb.TaskDuration - ma.TaskDuration) / Math.max(1, frames),
  };
  console.log(`bench: ${label}: ${result.fps.toFixed(1)} frames/s, main thread ${result.taskMs.toFixed(2)} ms per ` +
              `frame (the program itself ${result.programMs.toFixed(2)} ms), ${frames} frames in ${seconds.toFixed(1)} s`);
  return result;
}

// Loads the page, checks the download's progress bar, and starts the program with a click.
async function open(browser, url) {
  await browser.navigate(url);
  await browser.evaluate(PAGE_HELPERS);
  await browser.until('Module.ready === true', 'the data set to load', 30000);
  const page = await browser.evaluate(`({bar: document.getElementById('progress-bar').style.width,
      start: !document.getElementById('start').hidden})`);
  await browser.click(200, 200);
  await browser.until('Module.pfw && Module.pfw.frames > 0', 'the first frame', 10000);
  return page;
}

// From the sign-on, once it waits for a key, to the title.
async function pastSignon(browser) {
  const signon = await waitForScreen(browser, 'signon', 10000);
  await browser.press('Enter');
  return {signon, title: await waitForScreen(browser, 'title', 25000)};
}

async function intoLevel(browser) {
  const {signon, title} = await pastSignon(browser);
  for (let i = 0; i < 3; i++)  // the control panel, New Game, the episode
    await step(browser, 'Enter');
  await browser.press('Enter');  // the difficulty
  return {signon, title, level: await waitForScreen(browser, 'level', 15000)};
}

// The set's files: the bundle holds these and nothing else.
const SET_FILES = ['vswap', 'maphead', 'gamemaps', 'vgadict', 'vgahead', 'vgagraph', 'audiohed', 'audiot']
                      .map((base) => `${base}.bk6`).sort();
// The README's table of keys, read here on its own: the page must show the same rows.
const README_KEYS = (() => {
  const lines = readFileSync(join(root, 'README.md'), 'utf8').split('\n');
  const rows = [];
  for (let i = lines.findIndex((l) => /^\| *key *\| *does *\|$/.test(l)) + 2; /^\|/.test(lines[i] || ''); i++)
    rows.push(lines[i].replace(/^\| *| *\|$/g, '').split(/ *\| */).map((cell) => cell.replace(/`/g, '')));
  return rows;
})();
const SERVED = ['brakmoor.html', 'brakmoor.js', 'brakmoor.wasm', 'brakmoor.data', 'favicon.ico'];

function get(url, headers) {
  return new Promise((done, fail) => {
    request(url, {headers}, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => done({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    }).on('error', fail).end();
  });
}

// Each file as the server sends it for each encoding a request may accept, decoded again.
async function checkServing(base) {
  const cases = [
    {accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync},
    {accept: 'gzip, deflate', encoding: 'gzip', decode: gunzipSync},
    {accept: 'identity', encoding: undefined, decode: (b) => b},
    {accept: 'br;q=0, gzip;q=0', encoding: undefined, decode: (b) => b},
  ];
  for (const c of cases) {
    const wrong = [];
    let sent = 0, whole = 0;
    for (const name of SERVED) {
      const file = readFileSync(join(buildDir, name));
      const r = await get(base + name, {'Accept-Encoding': c.accept});
      sent += r.body.length;
      whole += file.length;
      if (r.status !== 200 || r.headers['content-encoding'] !== c.encoding || !c.decode(r.body).equals(file))
        wrong.push(`${name}: ${r.status} ${r.headers['content-encoding']}`);
    }
    check(`every file is served ${c.encoding ? `as ${c.encoding}` : 'as it is'} for "${c.accept}" and decodes to ` +
          `itself`, !wrong.length, wrong.join(', '));
    if (c.encoding) console.log(`download: ${c.encoding} sends ${sent} bytes of ${whole}`);
  }
  const icon = await get(base + 'favicon.ico', {});
  const sizes = [];
  for (let i = 0; icon.body.length >= 6 && i < icon.body.readUInt16LE(4); i++) {
    const at = icon.body.readUInt32LE(6 + 16 * i + 12);
    if (icon.body.toString('latin1', at + 1, at + 4) === 'PNG') sizes.push(icon.body.readUInt32BE(at + 16));
  }
  check('favicon.ico is an icon of the forge\'s picture at 16, 32 and 48 pixels',
        icon.status === 200 && /icon/.test(icon.headers['content-type']) && sizes.join() === '16,32,48',
        `${icon.status} ${icon.headers['content-type']} ${sizes.join()}`);
  const js = readFileSync(join(buildDir, 'brakmoor.js'), 'utf8');
  const bundle = /loadPackage\((\{"files":.*?\})\)/.exec(js);
  const listed = bundle ? JSON.parse(bundle[1]).files.map((f) => f.filename).sort() : [];
  check('the bundle\'s listing holds the set\'s eight files alone',
        listed.join() === SET_FILES.map((f) => `/data/${f}`).join(), listed.join(' '));
}

// What the page says of itself: its name, the README's keys, the way to the debug keys and the
// full-screen key; the data folder as the program sees it.
async function checkPageText(browser) {
  const page = await browser.evaluate(`({
    title: document.title, heading: document.querySelector('h1').textContent,
    keys: [...document.querySelectorAll('#keys tr')].map((tr) => [...tr.cells].map((td) => td.textContent)),
    text: document.body.innerText, icon: document.querySelector('link[rel=icon]')?.getAttribute('href'),
    data: FS.readdir('/data').filter((f) => f !== '.' && f !== '..').sort(),
    touch: !document.getElementById('touch').hidden})`);
  check('the page is titled Brakmoor and names its icon', page.title === 'Brakmoor' && page.heading === 'Brakmoor' &&
        page.icon === 'favicon.ico', JSON.stringify([page.title, page.heading, page.icon]));
  check('the page\'s table of keys is the README\'s', README_KEYS.length >= 5 &&
        JSON.stringify(page.keys) === JSON.stringify(README_KEYS), JSON.stringify(page.keys));
  const wanted = ['?args=--goobers', 'Del, Ins and F11', '` (the key left of 1)', 'On a touch screen', 'With a gamepad'];
  const missing = wanted.filter((w) => !page.text.includes(w));
  check('the page tells the debug keys, the full-screen key, the touch controls and the gamepad', !missing.length,
        `missing ${missing.join(' | ')}`);
  check('the program finds the set\'s eight files alone in /data', page.data.join() === SET_FILES.join(),
        page.data.join(' '));
  check('a screen without touch shows no touch controls', !page.touch);
}

const gameState = (browser) => browser.evaluate('Module.gameState()');

async function waitForState(browser, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let state;
  do {
    state = await gameState(browser);
    if (test(state)) return state;
    await browser.sleep(20);
  } while (Date.now() < end);
  return state;
}

// A gamepad in the page: navigator.getGamepads answers with this one, in the standard layout.
const PAD_STUB = `(() => {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  window.testPad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                    axes: [0, 0, 0, 0], buttons};
  navigator.getGamepads = () => [window.testPad, null, null, null];
})()`;
const turned = (a, b) => Math.min(Math.abs(a.facing - b.facing), 360 - Math.abs(a.facing - b.facing)) >= 5;
// What each part of the pad does through the joystick; the triggers and Back are where the Gamepad
// API's layout and SDL's order differ.
const GAMEPAD_FORWARD = {what: 'the left stick pushed forward walks the player forward', set: 'axes[1] = -1',
                         done: (a, b) => Math.hypot(b.x - a.x, b.y - a.y) > 0.2};
const GAMEPAD_CASES = [
  {what: 'the left stick pushed right turns the player', set: 'axes[0] = 1', done: turned},
  {what: 'the direction pad (the joystick\'s hat) turns the player', set: 'buttons[14].pressed = true', done: turned},
  {what: 'A fires', set: 'buttons[0].pressed = true', done: (a, b) => b.ammo < a.ammo},
  {what: 'the right trigger changes the weapon', set: 'buttons[7].pressed = true', done: (a, b) => b.weapon !== a.weapon},
];

async function checkGamepad(browser, where, cases) {
  await browser.evaluate(PAD_STUB);
  for (const c of cases) {
    const before = await gameState(browser);
    await browser.evaluate(`testPad.${c.set}`);
    const after = await waitForState(browser, (s) => c.done(before, s), 1500);
    await browser.evaluate(PAD_STUB);
    await browser.sleep(250);
    check(`in ${where}, ${c.what}`, before.inLevel && c.done(before, after),
          `${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
  }
}

// Start pauses the game, and the pause waits for a button: A, pressed and let go, ends it. A wait
// for a button is woken by the joystick's events, so it ends only if the pad's changes become
// events; the stick turns the player only once the game runs again.
async function checkGamepadPause(browser) {
  const pulse = async (button) => {
    await browser.evaluate(`testPad.buttons[${button}].pressed = true`);
    await browser.sleep(150);
    await browser.evaluate(`testPad.buttons[${button}].pressed = false`);
    await browser.sleep(300);
  };
  const turn = async () => {
    const before = await gameState(browser);
    await browser.evaluate('testPad.axes[0] = 1');
    const after = await waitForState(browser, (s) => turned(before, s), 800);
    await browser.evaluate('testPad.axes[0] = 0');
    await browser.sleep(200);
    return turned(before, after);
  };
  await browser.evaluate(PAD_STUB);
  await pulse(9);
  const whilePaused = await turn();
  await pulse(0);
  const afterwards = await turn();
  check('with a gamepad, Start pauses the game and A, pressed and let go, resumes it', !whilePaused && afterwards,
        JSON.stringify({whilePaused, afterwards}));
}

// The pad in the control panel: Back (the Gamepad API's button 8, the joystick's button 6) opens
// it, the direction pad moves the cursor up from New Game past Quit to "Back to Game", and A
// chooses it.
async function checkGamepadMenus(browser) {
  const pulse = async (button) => {
    await browser.evaluate(`testPad.buttons[${button}].pressed = true`);
    await browser.sleep(150);
    await browser.evaluate(`testPad.buttons[${button}].pressed = false`);
    await browser.sleep(400);
  };
  await browser.evaluate(PAD_STUB);
  await pulse(8);
  const menu = !(await waitForScreen(browser, 'level', 300)).ok;
  await browser.sleep(600);
  await pulse(12);
  await pulse(12);
  await pulse(0);
  const back = await waitForScreen(browser, 'level', 8000);
  check('with a gamepad, Back opens the control panel, the direction pad moves its cursor and A chooses',
        menu && back.ok, JSON.stringify({menu, back: back.stats}));
}

// Where the touch controls lie: all inside the window, none on another, none over the middle of
// the picture (its central half each way).
const TOUCH_LAYOUT = `(() => {
  const box = (e) => e.getBoundingClientRect();
  const c = box(document.getElementById('canvas'));
  const middle = {left: c.left + c.width / 4, right: c.right - c.width / 4, top: c.top + c.height / 4,
                  bottom: c.bottom - c.height / 4};
  const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  const controls = [...document.querySelectorAll('#touch [data-key], #stick')].map((e) => ({name: e.dataset.key || 'stick', r: box(e)}));
  const faults = [];
  for (const {name, r} of controls) {
    if (r.width < 30 || r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight) faults.push(name + ' outside or too small');
    if (meet(r, middle)) faults.push(name + ' over the middle');
  }
  for (let i = 0; i < controls.length; i++)
    for (let j = i + 1; j < controls.length; j++)
      if (meet(controls[i].r, controls[j].r)) faults.push(controls[i].name + ' on ' + controls[j].name);
  return {shown: !document.getElementById('touch').hidden, count: controls.length, faults,
          canvas: [Math.round(c.width), Math.round(c.height)]};
})()`;

async function checkTouchLayout(browser, base, viewport) {
  await browser.emulate(viewport);
  await browser.navigate(base);
  await browser.until('Module.ready === true', 'the data set to load', 30000);
  const layout = await browser.evaluate(TOUCH_LAYOUT);
  const name = `${viewport.width}x${viewport.height}`;
  await shot(browser, `6-touch-layout-${name}`);
  check(`on a ${name} touch screen the controls are shown, inside the window and clear of the view's middle`,
        layout.shown && layout.count === 10 && !layout.faults.length && layout.canvas[0] >= 300, JSON.stringify(layout));
  return layout;
}

// Fingers on the phone's controls: the stick pushed by a fraction of its radius, a key held.
async function centreOf(browser, selector) {
  return browser.evaluate(`(() => { const r = document.querySelector('${selector}').getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2, r: r.width / 2}; })()`);
}

// The game played by touch alone: the start button, a tap through the sign-on, the title and the
// menus, a swipe that moves the difficulty's cursor one down (from normal to hard), then in level
// 1 the stick walks the player east to the wall, Strafe with the stick steps him north beside the
// door, Open opens it, the stick turns him half left and walks him through (sliding along the
// frame) into the next room, and Fire fires.
async function touchPlay(browser, base, viewport) {
  const name = `${viewport.width} x ${viewport.height}`;
  const layout = await checkTouchLayout(browser, base, viewport);
  await browser.evaluate(PAGE_HELPERS);
  const start = await centreOf(browser, '#start button');
  await browser.tap(start.x, start.y);
  await browser.until('Module.pfw && Module.pfw.frames > 0', 'the first frame after the tap', 10000);
  check(`on a ${name} touch screen a tap on the start button starts the game with sound`,
        (await browser.evaluate('Module.audioContext.state')) === 'running');
  const view = await centreOf(browser, '#canvas');
  const tapView = () => browser.tap(view.x, view.y);
  await waitForScreen(browser, 'signon', 10000);
  await tapView();
  await waitForScreen(browser, 'title', 25000);
  for (let i = 0; i < 3; i++)  // the control panel, New Game, the episode
    await step(browser, tapView);
  await step(browser, () => browser.swipe(view.x, view.y - 40, 50));
  await tapView();
  const level = await waitForScreen(browser, 'level', 15000);
  const begun = await gameState(browser);
  check(`on ${name}, taps and a swipe lead through the menus into level 1 at the difficulty below the first one offered`,
        level.ok && begun.inLevel && !begun.demo && begun.map === 0 && begun.difficulty === 3,
        JSON.stringify({begun, layout}));

  const stick = await centreOf(browser, '#stick');
  const push = async (dx, dy) => {
    await browser.touchDown(1, stick.x, stick.y);
    await browser.touchMove(1, stick.x + dx * stick.r, stick.y + dy * stick.r);
  };
  const release = () => browser.touchUp(1);
  const walk = [];
  await push(0, -0.8);
  walk.push(await waitForState(browser, (s) => s.x > 38.3, 8000));
  await release();
  const strafe = await centreOf(browser, '[data-key="AltLeft"]');
  await browser.touchDown(2, strafe.x, strafe.y);
  await push(-0.8, 0);
  walk.push(await waitForState(browser, (s) => s.y < 37.9, 6000));
  await release();
  await browser.touchUp(2);
  const open = await centreOf(browser, '[data-key="Space"]');
  await browser.tap(open.x, open.y, 120);
  await browser.sleep(1200);
  await push(-0.8, 0);
  walk.push(await waitForState(browser, (s) => s.facing >= 30 && s.facing <= 90, 3000));
  await release();
  await push(0, -0.8);
  walk.push(await waitForState(browser, (s) => s.x > 40.5, 8000));
  await release();
  const there = await waitForState(browser, () => true, 0);
  check(`on ${name}, the stick, Strafe and Open walk the player to the door, open it and take him into the next room`,
        there.x > 40.2 && there.y > 36 && there.y < 39, JSON.stringify(walk));
  const fire = await centreOf(browser, '[data-key="ControlLeft"]');
  await browser.tap(fire.x, fire.y, 120);
  const fired = await waitForState(browser, (s) => s.ammo < there.ammo, 2000);
  await shot(browser, `5-touch-play-${viewport.width}x${viewport.height}`);
  check(`on ${name}, Fire fires`, fired.ammo < there.ammo, `${there.ammo} -> ${fired.ammo}`);
}

const sizes = {};
for (const ext of ['html', 'js', 'wasm', 'data']) {
  const bytes = readFileSync(join(buildDir, `brakmoor.${ext}`));
  sizes[ext] = {bytes: bytes.length, gzip: gzipSync(bytes, {level: 9}).length};
}
const total = Object.values(sizes).reduce((s, v) => ({bytes: s.bytes + v.bytes, gzip: s.gzip + v.gzip}), {bytes: 0, gzip: 0});
console.log('download: ' + Object.entries(sizes).map(([e, v]) => `${e} ${v.bytes} (${v.gzip} gzipped)`).join(', ') +
            `; in all ${total.bytes} bytes, ${total.gzip} gzipped`);

const server = await serve(buildDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch({width: 1024, height: 700});
const started = Date.now();
const bench = {};
try {
  await checkServing(base);

  // The first visit: into level 1, with sound, then a saved game.
  const page = await open(browser, base);
  await checkPageText(browser);
  const transfer = await browser.evaluate(`performance.getEntriesByType('resource')
      .filter((e) => /brakmoor\\.(data|wasm)$/.test(e.name)).map((e) => [e.encodedBodySize, e.decodedBodySize])`);
  check('the browser downloads the data and the program compressed and decodes them',
        transfer.length === 2 && transfer.every(([sent, whole]) => sent > 0 && sent < 0.8 * whole), JSON.stringify(transfer));
  check('the progress bar fills while the data set downloads', parseFloat(page.bar) >= 99.9, page.bar);
  check('the page asks for a click before it starts', page.start);
  check('the audio context runs after the click',
        (await browser.evaluate('Module.audioContext.state')) === 'running');
  const {signon, title, level} = await intoLevel(browser);
  check('the sign-on screen shows in the palette\'s colours', signon.ok, JSON.stringify(signon.stats));
  check('the title shows its night sky, yellow name and green land', title.ok, JSON.stringify(title.stats));
  await shot(browser, '1-level');
  check('New Game leads into level 1 with the view and the status bar', level.ok, JSON.stringify(level.stats));

  // The full-screen key is one the game has no use for; F11 stays the debug keys'.
  const fullscreen = [];
  for (const code of ['Backquote', 'Backquote', 'F11']) {
    await browser.press(code);
    await browser.sleep(300);
    fullscreen.push(await browser.evaluate('document.fullscreenElement ? document.fullscreenElement.id : "-"'));
  }
  check('` switches the picture to full screen and back; F11 does not', fullscreen.join() === 'screen,-,-',
        fullscreen.join());

  const sound0 = await browser.evaluate('({...Module.audioStats})');
  await browser.sleep(1500);
  const sound1 = await browser.evaluate('({...Module.audioStats})');
  const heard = sound1.audible - sound0.audible, played = sound1.buffers - sound0.buffers;
  const seconds = played * sound1.frames / sound1.rate;
  check('the output receives audible buffers in real time', seconds > 1.2 && seconds < 1.9 && heard >= played / 2,
        `${heard} of ${played} buffers audible, ${seconds.toFixed(2)} s of sound in 1.5 s`);

  bench['640x400'] = await measure(browser, '640x400');

  // A recorded demo lands in the working directory, outside the kept folder: the page offers it
  // as a download with the same bytes, and does not store it.
  const offered = await browser.evaluate(`(async () => {
    FS.writeFile('DEMO3.bk6', new Uint8Array([7, 1, 2, 3, 250]));
    const link = document.querySelector('#files a[download="DEMO3.bk6"]');
    if (!link || document.getElementById('downloads').hidden) return 'no link';
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    return Array.from(bytes).join() + (Module.storage.queued || Module.storage.syncing ? ' stored' : '');
  })()`);
  check('a recorded demo is offered as a download with its bytes', offered === '7,1,2,3,250', offered);

  await step(browser, 'F2');
  await step(browser, 'Enter');  // the first slot
  for (const code of ['KeyW', 'KeyE', 'KeyB']) await browser.press(code);
  await browser.press('Enter');
  await browser.until(`(() => { try { return FS.stat('/persist/savegam0.bk6').size > 0; } catch (e) { return false; } })()`,
                      'the saved game', 10000);
  await browser.evaluate('Module.storage.idle()');
  check('the saved game is written and stored', (await browser.evaluate('Module.storage.errors')) === 0,
        `${await browser.evaluate('Module.storage.errors')} failed stores`);

  // The keeper writes the settings within a few seconds; the stored key numbers are the native ones.
  await browser.until(`(() => { try { return FS.stat('/persist/config.bk6').size >= 724; } catch (e) { return false; } })()`,
                      'the settings file', 10000);
  await browser.evaluate('Module.storage.idle()');
  const moveKeys = await browser.evaluate(
      `Array.from(new Int32Array(FS.readFile('/persist/config.bk6').slice(484, 500).buffer))`);
  check('the settings file stores the arrow keys as 273, 275, 274, 276', moveKeys.join() === '273,275,274,276',
        moveKeys.join());

  // The second visit: the saved game is still there and loads.
  await browser.reload();
  await browser.evaluate(PAGE_HELPERS);
  await browser.until('Module.ready === true', 'the data set to load again', 30000);
  const kept = await browser.evaluate(
      `(() => { try { return String.fromCharCode(...FS.readFile('/persist/savegam0.bk6').slice(0, 4)); } catch (e) { return ''; } })()`);
  check('the saved game survives a reload', kept === 'web\0', JSON.stringify(kept));
  await browser.click(200, 200);
  await browser.until('Module.pfw && Module.pfw.frames > 0', 'the first frame', 10000);
  await pastSignon(browser);
  await step(browser, 'Enter');  // the control panel
  await step(browser, 'KeyL');  // Load Game, by its letter
  await step(browser, 'Enter');
  await shot(browser, '2-load-menu');
  await browser.press('Enter');  // the first slot
  const loaded = await waitForScreen(browser, 'level', 15000);
  await shot(browser, '3-loaded');
  check('the saved game is found in its slot and loads', loaded.ok, JSON.stringify(loaded.stats));

  // With --widescreen the screen takes the shape of a window as wide as a 16:9 monitor's for its
  // height, and the canvas shows it with square pixels.
  await browser.navigate(`${base}?args=--widescreen`);
  await browser.evaluate(PAGE_HELPERS);
  await browser.until('Module.ready === true', 'the data set to load', 30000);
  await browser.evaluate(`(() => { const s = document.getElementById('screen'); s.style.flex = 'none';
      s.style.height = '480px'; })()`);
  await browser.click(200, 200);
  await browser.until('Module.pfw && Module.pfw.frames > 0', 'the first frame', 10000);
  const wide = await intoLevel(browser);
  await shot(browser, '4-level-widescreen');
  const shape = await browser.evaluate(`(() => { const c = Module.canvas, s = document.getElementById('screen');
      return {width: c.width, height: c.height, shownWidth: c.clientWidth, shownHeight: c.clientHeight,
              boxWidth: s.clientWidth, boxHeight: s.clientHeight}; })()`);
  check('with --widescreen the screen takes the window\'s shape and is shown unstretched',
        shape.height === 400 && Math.abs(shape.width / 400 - shape.boxWidth / shape.boxHeight) < 0.01 &&
        Math.abs(shape.shownWidth / shape.shownHeight - shape.width / 400) < 0.01, JSON.stringify(shape));
  check('with --widescreen New Game leads into level 1', wide.level.ok, JSON.stringify(wide.level.stats));

  // The larger screen, with the debug keys.
  await open(browser, `${base}?res=1280x800&args=--goobers`);
  const large = await intoLevel(browser);
  await shot(browser, '5-level-1280x800');
  check('at 1280 x 800 New Game leads into level 1', large.level.ok, JSON.stringify(large.level.stats));
  bench['1280x800'] = await measure(browser, '1280x800');
  await checkGamepad(browser, 'a desktop window', GAMEPAD_CASES);
  await checkGamepadPause(browser);
  await checkGamepadMenus(browser);

  // A screenshot: the debug keys unlocked, Tab+P writes it and the page offers it as a bitmap of
  // the 8-bit screen with its palette.
  for (const code of ['Delete', 'Insert', 'F11']) await browser.key(code, 'keyDown');
  await browser.sleep(300);
  for (const code of ['Delete', 'Insert', 'F11']) await browser.key(code, 'keyUp');
  await step(browser, 'Enter');
  await browser.key('Tab', 'keyDown');
  await browser.press('KeyP');
  await browser.key('Tab', 'keyUp');
  const bitmap = await browser.evaluate(`(async () => {
    for (let i = 0; i < 100 && !document.querySelector('#files a[download="WSHOT000.BMP"]'); i++)
      await new Promise((done) => setTimeout(done, 100));
    const link = document.querySelector('#files a[download="WSHOT000.BMP"]');
    if (!link) return {};
    const bytes = new DataView(await (await fetch(link.href)).arrayBuffer());
    return {magic: bytes.getUint16(0, true), size: bytes.byteLength, width: bytes.getInt32(18, true),
            height: bytes.getInt32(22, true), bits: bytes.getUint16(28, true)};
  })()`);
  check('a screenshot is offered as a 1280 x 800 bitmap of 8 bits',
        bitmap.magic === 0x4d42 && bitmap.width === 1280 && bitmap.height === 800 && bitmap.bits === 8 &&
        bitmap.size === 14 + 40 + 1024 + 1280 * 800, JSON.stringify(bitmap));
  await browser.press('Enter');

  // A phone held sideways, then a touch screen of a desktop's size.
  for (const viewport of [{width: 844, height: 390}, {width: 1280, height: 800}]) {
    await touchPlay(browser, base, viewport);
    await checkGamepad(browser, `${viewport.width} x ${viewport.height} with touch`, [GAMEPAD_FORWARD]);
  }
  for (const viewport of [{width: 390, height: 844}, {width: 1024, height: 768}, {width: 768, height: 1024}])
    await checkTouchLayout(browser, base, viewport);

  const problems = browser.console.filter((line) => /exception|abort|error/i.test(line));
  check('the page reports no errors', problems.length === 0, problems.join(' | '));
} catch (error) {
  check('the run completes', false, error.stack || String(error));
  console.log(browser.console.slice(-20).join('\n'));
} finally {
  await browser.close();
  server.close();
}
console.log(`web test: ${((Date.now() - started) / 1000).toFixed(1)} s, screenshots in ${shotsDir}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
