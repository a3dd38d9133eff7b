// The browser build in a real Chromium, driven over the DevTools protocol (scripts/test-web.sh
// starts it): the page's screens as a player sees them, the route replayed in the page with the
// same trace as the desktop build's, and live play: the first start's notice, the menu and full
// screen, a setting kept over a reload, keys by position, the mouse and a gamepad, the tab
// killed mid-session and continued to the same place, and the end; and full screen in a frame
// that forbids it.
//
// Usage: node web_test.mjs URL OUT_DIR LINUX_TRACE
//   URL          the page's folder, served on the loopback, with route.replay beside the page
//   OUT_DIR      screenshots and the page's trace are written here
//   LINUX_TRACE  the trace of the same replay played by the Linux build
// Environment: PUPPETEER_DIR (where puppeteer-core is installed), CHROMIUM (the browser).
import { createRequire } from 'module';
import fs from 'fs';
import os from 'os';
import path from 'path';
import zlib from 'zlib';

const [base, out, linuxTracePath] = process.argv.slice(2);
if (!linuxTracePath) {
  console.error('usage: node web_test.mjs URL OUT_DIR LINUX_TRACE');
  process.exit(2);
}
const require = createRequire(path.join(process.env.PUPPETEER_DIR, 'node_modules') + '/');
const puppeteer = require('puppeteer-core');

// How long a step may take before the test gives up on it (a hang is a failure, not a figure).
const LoadMs = 60000;
const ReplayMs = 600000;
// How long live play may take to reach a screen or a file (the intro alone lasts 31 s).
const LiveMs = 90000;

const failures = [];
function fail(what) {
  console.log('web: FAIL ' + what);
  failures.push(what);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-chromium-'));
const args = [
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  // The game's menus follow the browser's language: the tests see them in Russian.
  '--lang=ru-RU', '--accept-lang=ru-RU,ru',
];
// Chromium refuses to run as root inside its sandbox.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: args,
  protocolTimeout: ReplayMs,
});

// A page with the browser's language pinned to Russian (headless Chromium reports English
// whatever --lang says) and the page's console kept for the log, in `context` (the browser's
// own by default).
async function openPage(name, context = browser) {
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 720 });
  await page.setExtraHTTPHeaders({ 'Accept-Language': 'ru-RU,ru' });
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'ru-RU' });
    Object.defineProperty(navigator, 'languages', { get: () => ['ru-RU', 'ru'] });
  });
  const log = fs.createWriteStream(path.join(out, name + '-console.txt'));
  page.consoleText = '';
  page.on('console', (m) => { log.write(m.text() + '\n'); page.consoleText += m.text() + '\n'; });
  page.on('pageerror', (e) => fail(name + ': the page threw ' + e.message));
  page.on('error', (e) => { if (!page.crashAsked) fail(name + ': the tab crashed: ' + e.message); });
  return page;
}

// The panel the page shows (loading, start, replay, message), or null for the game itself.
function shownPanel(page) {
  return page.evaluate(() => {
    const p = [...document.querySelectorAll('.panel')].find((e) => !e.hidden);
    return p ? p.id : null;
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until `check` gives a true value (polled), or fails with `what` after `ms`.
async function until(what, check, ms = LiveMs) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error('gave up waiting for ' + what);
    await sleep(200);
  }
}

// The pixels of a PNG screenshot (8-bit RGB or RGBA, as Chromium writes them).
function decodePng(buf) {
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), kind = buf.toString('ascii', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9]; }
    if (kind === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat)), px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      px[y * stride + x] = (row[x] + pred) & 0xFF;
    }
  }
  return { width, height, at: (x, y) => [...px.subarray(y * stride + x * bpp, y * stride + x * bpp + 3)] };
}

// The page's picture now, with the colour at a point of the game's 640 x 480 screen (the page
// scales the picture to fit; the tests' window holds it whole at 1.5 times).
const Scale = 1.5;
async function screen(page, file) {
  const png = decodePng(await page.screenshot(file ? { path: path.join(out, file) } : {}));
  return { at: (x, y) => png.at(Math.round(x * Scale), Math.round(y * Scale)) };
}
// Colours of the engine's own screens (0xRRGGBB): the menu's and the notice's panel, the offer's
// choice marked.
const PanelColour = [0x10, 0x18, 0x30], ChosenColour = [40, 60, 90];
const near = (rgb, want) => rgb.every((v, i) => Math.abs(v - want[i]) <= 8);
const dark = (rgb) => rgb.every((v) => v < 24);
// What the engine shows, by its colours: the notice, the menu, the offer to continue.
const showsNotice = (s) => near(s.at(70, 140), PanelColour) && dark(s.at(30, 240));
const showsMenu = (s) => near(s.at(70, 40), PanelColour) && !near(s.at(30, 240), PanelColour);
const showsOffer = (s) => near(s.at(206, 196), ChosenColour) && dark(s.at(206, 256));

// A key pressed and let go as a player does (a browser grants full screen only on a key's
// own events, so the press must not be over before the engine has seen it).
async function key(page, name, holdMs = 120) {
  await page.keyboard.down(name);
  await sleep(holdMs);
  await page.keyboard.up(name);
  await sleep(120);
}

// A file of the program's file system as text, or null.
const fileText = (page, file) => page.evaluate((f) => {
  try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; }
}, file);
// A file of the player's folder as the browser's storage holds it, as text, or null.
const storedText = (page, file) => page.evaluate((key) => new Promise((resolve) => {
  const open = indexedDB.open('/libsdl');
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { resolve(null); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
    get.onsuccess = () => {
      resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      db.close();
    };
    get.onerror = () => resolve(null);
  };
  open.onerror = () => resolve(null);
}), file);
// The loop ms of the last whole second a session's recording holds, or -1.
function lastCheck(recording) {
  const checks = (recording || '').split('\n').filter((l) => / check /.test(l));
  return checks.length ? Number(checks[checks.length - 1].split(' ')[0]) : -1;
}
// The lines of a trace before loop ms `ms`.
const traceBefore = (trace, ms) => trace.split('\n').filter((l) => l && Number(l.split(' ')[0]) < ms);

// Before the page's program starts: its calls traced into /trace.txt, and a gamepad the test
// plugs in and presses (the browser's Gamepad API as a player's pad gives it).
async function liveHooks(page) {
  await page.evaluateOnNewDocument(() => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        module = m;
        if (m && m.preRun) m.preRun.push(() => { m.ENV.VEXOR_TRACE = '/trace.txt'; });
      },
    });
    const buttons = [];
    for (let i = 0; i < 17; ++i) buttons.push({ pressed: false, value: 0 });
    const pad = { id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                  axes: [0, 0, 0, 0], buttons: buttons };
    let plugged = false;
    navigator.getGamepads = () => (plugged ? [pad] : []);
    window.testPad = {
      plugIn: () => {
        plugged = true;
        const e = new Event('gamepadconnected');
        e.gamepad = pad;
        window.dispatchEvent(e);
      },
      set: (b, down) => { pad.buttons[b] = { pressed: down, value: down ? 1 : 0 }; pad.timestamp++; },
    };
  });
}
// A button of the test's pad (the standard mapping's numbers) pressed and let go.
async function padPress(page, button) {
  await page.evaluate((b) => window.testPad.set(b, true), button);
  await sleep(150);
  await page.evaluate((b) => window.testPad.set(b, false), button);
  await sleep(150);
}
const PadA = 0, PadB = 1, PadStart = 9, PadDown = 13, PadLeft = 14;

// Opens the page and starts the game from its start screen.
async function startGame(page) {
  await page.goto(base + '/index.html');
  await page.waitForSelector('#start:not([hidden])', { timeout: LoadMs });
  if (await page.$eval('#elsewhere', (e) => !e.hidden)) fail('live: the only tab says another keeps the game');
}
const dismissStart = (page) => key(page, 'Space');
const Settings = '/libsdl/Velmora/settings.ini', Session = '/libsdl/Velmora/session.replay';
// The settings file of a page (or a frame) asks for full screen.
const asksFullScreen = async (page) => /fullscreen = 1/.test(await fileText(page, Settings));

try {
  // 1. Loading and the start screen. The download is slowed so that the bar is seen filling.
  {
    const page = await openPage('load');
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 5, downloadThroughput: 3 * 1024 * 1024, uploadThroughput: -1,
    });
    await page.goto(base + '/index.html', { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => {
      const f = document.getElementById('fill');
      return f && parseFloat(f.style.width) >= 20 && parseFloat(f.style.width) < 90;
    }, { timeout: LoadMs, polling: 50 });
    await page.screenshot({ path: path.join(out, 'loading.png') });
    const bytes = await page.$eval('#bytes', (e) => e.textContent);
    if (!/^Загрузка: [0-9.]+ из [0-9.]+ МБ$/.test(bytes)) fail('loading: the bar says "' + bytes + '"');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
    });
    await page.waitForSelector('#start:not([hidden])', { timeout: LoadMs });
    await page.screenshot({ path: path.join(out, 'start.png') });
    await page.close();
  }

  // 2. The player's folder kept by the browser: a file written there reaches IndexedDB within
  // a second and is in the folder again after a reload; a second tab says that it keeps
  // nothing, and what it writes never reaches the browser's storage.
  {
    const inStorage = (page, file) => page.evaluate((key) => new Promise((resolve) => {
      const open = indexedDB.open('/libsdl');
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { resolve(false); return; }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
        get.onsuccess = () => { resolve(get.result !== undefined); db.close(); };
        get.onerror = () => resolve(false);
      };
      open.onerror = () => resolve(false);
    }), file);
    const write = (page, file, text) => page.evaluate((f, t) => {
      Module.FS.mkdirTree('/libsdl/probe');
      Module.FS.writeFile(f, t);
    }, file, text);
    const first = await openPage('store');
    await first.goto(base + '/index.html');
    await first.waitForSelector('#start:not([hidden])', { timeout: LoadMs });
    if (await first.$eval('#elsewhere', (e) => !e.hidden)) fail('store: the only tab says another keeps the game');
    await write(first, '/libsdl/probe/kept.txt', 'kept');
    await new Promise((r) => setTimeout(r, 1500));
    if (!(await inStorage(first, '/libsdl/probe/kept.txt'))) fail('store: a written file was not in IndexedDB after 1.5 s');

    // The second tab is left alone once the first has gone: whatever it would keep, it keeps
    // by itself.
    const second = await openPage('store-second');
    await second.goto(base + '/index.html');
    await second.waitForSelector('#start:not([hidden])', { timeout: LoadMs });
    await second.screenshot({ path: path.join(out, 'second-tab.png') });
    if (await second.$eval('#elsewhere', (e) => e.hidden)) fail('store: a second tab does not say that it keeps nothing');
    await first.close();
    await write(second, '/libsdl/probe/second.txt', 'second');
    await new Promise((r) => setTimeout(r, 1500));
    if (await inStorage(second, '/libsdl/probe/second.txt')) fail('store: a second tab wrote into IndexedDB');
    await second.close();

    // A new tab after both: the folder as the first tab left it, and the tab keeps it.
    const again = await openPage('store-again');
    await again.goto(base + '/index.html');
    await again.waitForSelector('#start:not([hidden])', { timeout: LoadMs });
    const text = await again.evaluate(() => {
      try { return Module.FS.readFile('/libsdl/probe/kept.txt', { encoding: 'utf8' }); } catch (e) { return null; }
    });
    if (text !== 'kept') fail('store: a new tab finds in the folder ' + JSON.stringify(text));
    if (await again.$eval('#elsewhere', (e) => !e.hidden)) fail('store: a tab after the others were closed says another keeps the game');
    await again.close();
  }

  // 3. The route replayed in the page: headless, as fast as it goes, the trace offered.
  {
    const page = await openPage('replay');
    await page.goto(base + '/index.html?replay=route.replay');
    await page.waitForFunction(() => window.velmoraReplay && window.velmoraReplay.ended,
                               { timeout: ReplayMs, polling: 500 });
    const r = await page.evaluate(() => window.velmoraReplay);
    await page.screenshot({ path: path.join(out, 'replay-end.png') });
    if (r.status !== 0) fail('replay: the program ended with status ' + r.status);
    if (r.trace === null) {
      fail('replay: no trace');
    } else {
      fs.writeFileSync(path.join(out, 'trace.txt'), r.trace);
      const web = r.trace.split('\n'), linux = fs.readFileSync(linuxTracePath, 'utf8').split('\n');
      for (let i = 0; i < Math.max(web.length, linux.length); ++i) {
        if (web[i] !== linux[i]) {
          fail('replay: trace line ' + (i + 1) + ' is "' + (web[i] ?? '(none)') +
               '" in the browser, "' + (linux[i] ?? '(none)') + '" on Linux');
          break;
        }
      }
      console.log('web: the replay\'s trace: ' + (web.length - 1) + ' lines');
    }
    const link = await page.$eval('#replay-files a.main', (a) => a.download).catch(() => null);
    if (link !== 'trace.txt') fail('replay: the page offers no trace to download');
    if (!r.shots.includes('final_screen.png')) fail('replay: no shot of the final screen');
    // The last shot, as the page offers it, for looking at.
    const png = await page.evaluate(async () => {
      const a = [...document.querySelectorAll('#replay-files a')]
        .find((e) => e.download === 'final_screen.png');
      const b = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
      return Array.from(b);
    }).catch(() => null);
    if (png) fs.writeFileSync(path.join(out, 'replay-final_screen.png'), Buffer.from(png));
    await page.close();
  }

  // 4. Live play in a browser context of its own (its own storage), as a player has it.
  const context = await browser.createBrowserContext();
  let reference = null; // the killed tab's trace, read just before it was killed
  {
    // The first start: the notice before anything of the game runs, answered; an intro card.
    const page = await openPage('live', context);
    await liveHooks(page);
    await startGame(page);
    await dismissStart(page);
    await until('the notice', async () => showsNotice(await screen(page)));
    await screen(page, 'live-notice.png');
    if ((await fileText(page, '/trace.txt')) !== '') fail('live: the game ran before the notice was answered');
    await key(page, 'Space');
    await until('the splash', async () => /Media_Play Data\/Sound\/start\.mp3/.test(await fileText(page, '/trace.txt')));
    await sleep(2000);
    const card = await screen(page, 'live-intro-card.png');
    let lit = 0;
    for (let y = 230; y < 276; y += 2)
      for (let x = 200; x < 440; x += 2) lit += card.at(x, y).some((v) => v > 100) ? 1 : 0;
    if (lit === 0) fail('live: nothing of the first intro card is seen 2 s into the intro');

    // The menu: the music one step down, kept in the settings file (and so in the browser).
    await key(page, 'F1');
    await until('the menu', async () => showsMenu(await screen(page)));
    await screen(page, 'live-menu.png');
    await key(page, 'ArrowLeft');
    await key(page, 'F1');
    await until('the music at 90 in the settings',
                async () => /music = 90/.test(await fileText(page, Settings)), 5000);

    // Full screen from F11 and from the menu's row, and back; and the browser leaving it by
    // itself (the player's Esc there), which the setting follows. The picture is in its
    // place afterwards: the menu's panel where it belongs.
    const fullNow = () => page.evaluate(() => document.fullscreenElement !== null);
    await key(page, 'F11');
    await until('full screen from F11', fullNow, 5000);
    if (!(await asksFullScreen(page))) fail('live: F11 went full screen, the settings do not say so');
    await key(page, 'F11');
    await until('the window again after F11', async () => !(await fullNow()), 5000);
    await key(page, 'F1');
    await key(page, 'ArrowDown');
    await key(page, 'ArrowDown');
    await key(page, 'Enter');
    await until('full screen from the menu', fullNow, 5000);
    await page.evaluate(() => document.exitFullscreen());
    await until('the setting following the browser out of full screen',
                async () => !(await asksFullScreen(page)), 5000);
    const back = await screen(page, 'live-menu-after-fullscreen.png');
    if (!showsMenu(back)) fail('live: after full screen the menu is not where it belongs');
    await key(page, 'F1');

    // A reload: the setting is kept, there is no notice, and the session is offered.
    await sleep(1500);
    await page.reload();
    await page.waitForSelector('#start:not([hidden])', { timeout: LoadMs });
    if (!/music = 90/.test(await fileText(page, Settings) || '')) fail('live: the music setting was not kept over a reload');
    await dismissStart(page);
    await until('the offer to continue after the reload', async () => showsOffer(await screen(page)));
    await screen(page, 'live-offer-after-reload.png');
    await key(page, 'ArrowDown');
    await key(page, 'Enter'); // a new game

    // Play: the intro to its end, then the pointer moved, Right held, and the key at A's place
    // that types "q" on a French keyboard: the game hears A.
    await until('play', async () => lastCheck(await fileText(page, Session)) >= 32000);
    await page.mouse.move(240, 540);
    await page.keyboard.down('ArrowRight');
    await sleep(1500);
    await page.keyboard.up('ArrowRight');
    const cdp = await page.createCDPSession();
    for (const type of ['keyDown', 'keyUp'])
      await cdp.send('Input.dispatchKeyEvent', { type: type, code: 'KeyA', key: 'q',
                                                 windowsVirtualKeyCode: 81, nativeVirtualKeyCode: 81 });
    await sleep(500);
    await screen(page, 'live-play.png');
    const played = await fileText(page, Session);
    if (!/ move 160 360\n/.test(played)) fail('live: the pointer at the page\'s (240, 540) is not the game\'s (160, 360)');
    if (!/ down 39\n/.test(played)) fail('live: Right never reached the game');
    if (!/ down 65\n/.test(played) || / down 81\n/.test(played)) fail('live: the key at A\'s place did not reach the game as A');

    // The tab killed once the browser holds two more seconds: nothing of the page runs after.
    const walked = lastCheck(played);
    await until('two seconds more in the browser\'s storage',
                async () => lastCheck(await storedText(page, Session)) >= walked + 2000, 10000);
    reference = await fileText(page, '/trace.txt');
    page.crashAsked = true;
    cdp.send('Page.crash').catch(() => {});
    await sleep(1000);
    await page.close().catch(() => {});
  }
  {
    // Opened again: «Продолжить» offered and taken; the catch-up reaches the same place: its
    // calls are the killed tab's second by second (a difference would be said on the console),
    // and its trace the same.
    const page = await openPage('live-continued', context);
    await liveHooks(page);
    await startGame(page);
    const good = lastCheck(await fileText(page, Session));
    if (good < 34000) fail('live: the browser kept the session only to ' + good + ' ms');
    await dismissStart(page);
    await until('the offer to continue after the kill', async () => showsOffer(await screen(page)));
    await screen(page, 'live-offer-after-kill.png');
    await key(page, 'Enter');
    await until('the catch-up\'s end', async () =>
      (await fileText(page, Session + '.new')) === null && /\n[0-9]+ check /.test(await fileText(page, Session)));
    await sleep(500);
    await screen(page, 'live-continued.png');
    if (/diverges/.test(page.consoleText)) fail('live: the continued session diverged: ' + page.consoleText);
    const continued = traceBefore(await fileText(page, '/trace.txt'), good);
    const killed = traceBefore(reference, good);
    if (continued.join('\n') !== killed.join('\n') || killed.length === 0)
      fail('live: the continued trace up to ' + good + ' ms (' + continued.length + ' lines) is not the killed tab\'s (' + killed.length + ' lines)');
    else
      console.log('web: continued at ' + good + ' ms with the killed tab\'s trace (' + killed.length + ' lines)');

    // A gamepad plugged in: Start opens the menu, the D-pad moves and changes, B closes.
    await page.evaluate(() => window.testPad.plugIn());
    await sleep(300);
    await padPress(page, PadStart);
    await until('the menu from the pad', async () => showsMenu(await screen(page)), 5000);
    await padPress(page, PadDown);
    await padPress(page, PadLeft);
    await screen(page, 'live-pad-menu.png');
    await padPress(page, PadB);
    await until('the effects at 90 from the pad',
                async () => /effects = 90/.test(await fileText(page, Settings)), 5000);

    // F12: the screenshot handed over as a download, the picture as the player sees it.
    const downloads = await browser.target().createCDPSession();
    const shotDir = path.join(out, 'downloads');
    fs.mkdirSync(shotDir, { recursive: true });
    await downloads.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: shotDir, browserContextId: context.id, eventsEnabled: true,
    });
    const named = {};
    downloads.on('Browser.downloadWillBegin', (e) => { named[e.guid] = e.suggestedFilename; });
    const done = new Promise((resolve) => downloads.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed') resolve(named[e.guid]);
    }));
    await key(page, 'F12');
    const shotName = await Promise.race([done, sleep(10000).then(() => null)]);
    if (shotName !== 'screenshot-0001.png') {
      fail('live: F12 gave no download of screenshot-0001.png (' + shotName + ')');
    } else {
      const png = fs.readFileSync(path.join(shotDir, shotName));
      if (png.toString('ascii', 1, 4) !== 'PNG' || png.readUInt32BE(16) !== 640 || png.readUInt32BE(20) !== 480)
        fail('live: the downloaded screenshot is not a 640 x 480 PNG');
    }
    await downloads.detach();

    // The end from the menu: the page says so and offers to start again; the engine's end ran
    // once (the session's recording ends with one end).
    await key(page, 'F1');
    await key(page, 'ArrowUp'); // «Выйти из игры», the last row
    await key(page, 'Enter');
    await key(page, 'ArrowUp'); // «Да, выйти»
    await key(page, 'Enter');
    await page.waitForSelector('#message:not([hidden]) #again:not([hidden])', { timeout: 10000 });
    await page.screenshot({ path: path.join(out, 'live-ended.png') });
    const ends = (await fileText(page, Session) || '').split('\n').filter((l) => / end$/.test(l));
    if (ends.length !== 1) fail('live: the ended session\'s recording has ' + ends.length + ' end lines');
    await page.click('#again');
    await page.waitForSelector('#start:not([hidden])', { timeout: LoadMs });
    await page.close();
  }
  await context.close();

  // 5. The page in a frame that may not go full screen (a site embedding it may forbid it): F11
  // and the menu's row ask, the browser gives nothing, and the setting says so, a window.
  {
    const framedContext = await browser.createBrowserContext();
    const page = await openPage('framed', framedContext);
    await page.goto(base + '/framed.html');
    const frame = await until('the game\'s frame',
                              async () => page.frames().find((f) => /\/index\.html$/.test(f.url())), LoadMs);
    await frame.waitForSelector('#start:not([hidden])', { timeout: LoadMs });
    // The engine's writes of the player's files, counted: each asks the page to store them.
    await frame.evaluate(() => {
      const store = window.velmoraStore;
      window.testWrites = 0;
      window.velmoraStore = () => { window.testWrites++; store(); };
    });
    await page.mouse.click(480, 360); // the start screen, and the keys to the frame
    await until('the notice in the frame', async () => showsNotice(await screen(page)));
    const writes = () => frame.evaluate(() => window.testWrites);
    const before = await writes();
    await key(page, 'F11');
    await until('the settings written after F11', async () => (await writes()) > before, 5000);
    await sleep(1000);
    if (await frame.evaluate(() => document.fullscreenElement !== null)) fail('framed: full screen in a frame that forbids it');
    if (await asksFullScreen(frame)) fail('framed: after F11 the settings ask for a full screen the page cannot have');
    await key(page, 'Space'); // the notice answered
    await key(page, 'F1');
    await until('the menu in the frame', async () => showsMenu(await screen(page)), 10000);
    await key(page, 'ArrowDown');
    await key(page, 'ArrowDown');
    const asked = await writes();
    await key(page, 'Enter');
    await until('the settings written after the menu\'s row', async () => (await writes()) > asked, 5000);
    await sleep(1000);
    await screen(page, 'framed-menu.png');
    if (await asksFullScreen(frame)) fail('framed: after the menu\'s row the settings ask for a full screen the page cannot have');
    await page.close();
    await framedContext.close();
  }
} catch (e) {
  fail(String(e && e.stack || e));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

if (failures.length > 0) process.exit(1);
console.log('web: the page loads, starts, replays the route as the Linux build does, plays live, ' +
            'continues a killed tab and keeps to a window in a frame; screenshots in ' + out);
