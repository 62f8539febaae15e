// The browser build end to end in headless Chromium: the page loads with its progress bar, a click
// starts the program with sound, keys go through the sign-on, the title and New Game into level 1,
// the screens are checked by their colours, a game is saved, the page is reloaded and the saved
// game found and loaded again. Then the frame rate and the main thread's time per frame are
// measured in a level at 640 x 400 and 1280 x 800.
//
//   node --experimental-websocket tests/web/web_test.mjs [BUILD_DIR [SHOTS_DIR]]
//
// BUILD_DIR is the browser build (default build-web/); screenshots go to SHOTS_DIR (default
// BUILD_DIR/shots). Ends with "N passed, N failed" and a non-zero status on a failure.
import {mkdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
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

// Presses a key and waits for the screen to change and settle: a menu takes keys only once it
// has faded in, and the machine may be slow.
async function step(browser, code, timeoutMs = 15000) {
  const stats = () => browser.evaluate(`regionStats(0, 0, 1, 1, ${JSON.stringify(PALETTE)})`);
  const before = (await stats()).hash;
  await browser.press(code);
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
  // The first visit: into level 1, with sound, then a saved game.
  const page = await open(browser, base);
  check('the progress bar fills while the data set downloads', parseFloat(page.bar) >= 99.9, page.bar);
  check('the page asks for a click before it starts', page.start);
  check('the audio context runs after the click',
        (await browser.evaluate('Module.audioContext.state')) === 'running');
  const {signon, title, level} = await intoLevel(browser);
  check('the sign-on screen shows in the palette\'s colours', signon.ok, JSON.stringify(signon.stats));
  check('the title shows its night sky, yellow name and green land', title.ok, JSON.stringify(title.stats));
  await shot(browser, '1-level');
  check('New Game leads into level 1 with the view and the status bar', level.ok, JSON.stringify(level.stats));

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
