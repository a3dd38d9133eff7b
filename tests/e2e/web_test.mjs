// The browser build in a real Chromium, driven over the DevTools protocol (scripts/test-web.sh
// starts it): the page's screens as a player sees them, and the route replayed in the page
// with the same trace as the desktop build's.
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
// whatever --lang says) and the page's console kept for the log.
async function openPage(name) {
  const page = await browser.newPage();
  await page.setViewport({ width: 960, height: 720 });
  await page.setExtraHTTPHeaders({ 'Accept-Language': 'ru-RU,ru' });
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'ru-RU' });
    Object.defineProperty(navigator, 'languages', { get: () => ['ru-RU', 'ru'] });
  });
  const log = fs.createWriteStream(path.join(out, name + '-console.txt'));
  page.on('console', (m) => log.write(m.text() + '\n'));
  page.on('pageerror', (e) => fail(name + ': the page threw ' + e.message));
  page.on('error', (e) => fail(name + ': the tab crashed: ' + e.message));
  return page;
}

// The panel the page shows (loading, start, replay, message), or null for the game itself.
function shownPanel(page) {
  return page.evaluate(() => {
    const p = [...document.querySelectorAll('.panel')].find((e) => !e.hidden);
    return p ? p.id : null;
  });
}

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
} catch (e) {
  fail(String(e && e.stack || e));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

if (failures.length > 0) process.exit(1);
console.log('web: the page loads, starts and replays the route as the Linux build does; ' +
            'screenshots in ' + out);
