// Figures of the browser build in headless Chromium (bench/web_bench.sh starts it): what the
// page downloads, how long from navigation until the game can be started and until its first
// picture, how long the route replay takes in the page (the game and the engine at full speed
// in WebAssembly), and the CPU the browser spends on live play.
//
// Usage: node web_bench.mjs URL RUNS [CPU_OUT]   (URL serves the page with route.replay beside
// it; CPU_OUT, when given, gets the live play's CPU as "intro MS" and "play MS" lines)
import { createRequire } from 'module';
import fs from 'fs';
import os from 'os';
import path from 'path';

const [base, runsArg, cpuOut] = process.argv.slice(2);
const runs = Number(runsArg || 5);
const require = createRequire(path.join(process.env.PUPPETEER_DIR, 'node_modules') + '/');
const puppeteer = require('puppeteer-core');

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-chromium-'));
const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--disable-quic', '--use-angle=swiftshader',
              '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: true,
                                         userDataDir: profile, args: args,
                                         protocolTimeout: 600000 });
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// One cold load (a fresh context: nothing cached): ms from navigation to the start screen, and
// the bytes the page fetched.
async function coldLoad() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((_, observer) => {
      const start = document.getElementById('start');
      if (start && !start.hidden) {
        window.velmoraStartAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { subtree: true, attributes: true, childList: true });
  });
  await page.goto(base + '/index.html');
  await page.waitForFunction(() => window.velmoraStartAt !== undefined, { timeout: 60000 });
  const r = await page.evaluate(() => ({
    ms: window.velmoraStartAt,
    bytes: performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .reduce((n, e) => n + e.encodedBodySize, 0),
  }));
  await context.close();
  return r;
}

async function replayInPage() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(base + '/index.html?replay=route.replay');
  await page.waitForFunction(() => document.getElementById('replay') &&
                             !document.getElementById('replay').hidden, { timeout: 60000 });
  const t0 = Date.now();
  await page.waitForFunction(() => window.velmoraReplay && window.velmoraReplay.ended,
                             { timeout: 600000, polling: 100 });
  const ms = Date.now() - t0;
  await context.close();
  return ms;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Notes when the page first draws into WebGL after the start screen went (the game's first
// picture) and when the start screen showed; pins the language as the tests do.
const noteFirstPicture = () => {
  Object.defineProperty(navigator, 'language', { get: () => 'ru-RU' });
  Object.defineProperty(navigator, 'languages', { get: () => ['ru-RU', 'ru'] });
  new MutationObserver((_, observer) => {
    const start = document.getElementById('start');
    if (start && !start.hidden && window.velmoraStartAt === undefined) {
      window.velmoraStartAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, attributes: true, childList: true });
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attrs) {
    const gl = getContext.call(this, kind, attrs);
    if (gl && /webgl/.test(kind) && !gl.velmoraNoted) {
      gl.velmoraNoted = true;
      for (const f of ['drawArrays', 'drawElements']) {
        const draw = gl[f].bind(gl);
        gl[f] = (...a) => {
          if (window.velmoraPictureAt === undefined) window.velmoraPictureAt = performance.now();
          return draw(...a);
        };
      }
    }
    return gl;
  };
};

// The start screen dismissed at once (a key down and up, as a player's); ms from navigation to
// the start screen, and to the first picture.
async function toFirstPicture(page, reload) {
  if (reload) await page.reload();
  else await page.goto(base + '/index.html');
  await page.waitForFunction(() => window.velmoraStartAt !== undefined, { timeout: 60000 });
  await page.keyboard.down('Space');
  await sleep(50);
  await page.keyboard.up('Space');
  await page.waitForFunction(() => window.velmoraPictureAt !== undefined, { timeout: 60000 });
  return page.evaluate(() => ({ start: window.velmoraStartAt, picture: window.velmoraPictureAt }));
}

// A first visit (nothing kept: the notice is the first picture), then a return once the game
// has played 3 s (the offer to continue is).
async function firstPictures() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 720 });
  await page.evaluateOnNewDocument(noteFirstPicture);
  const first = await toFirstPicture(page, false);
  await page.keyboard.press('Space');
  await sleep(3000);
  const again = await toFirstPicture(page, true);
  await context.close();
  return { first, again };
}

// CPU time (ms) of the browser's processes now, by kind: the page's renderer (the game and the
// engine in WebAssembly), the GPU process (WebGL and the page's compositing, in software here),
// and the rest (the browser itself, its helpers).
function browserCpuMs() {
  const hz = 100;
  const root = browser.process().pid;
  const procs = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + d + '/stat', 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const type = (fs.readFileSync('/proc/' + d + '/cmdline', 'utf8').match(/--type=([a-z-]+)/) || [])[1];
      procs.set(Number(d), { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]), type: type });
    } catch (e) { /* gone meanwhile */ }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = procs.get(p) ? procs.get(p).ppid : 0) if (p === root) return true;
    return false;
  };
  const ms = { renderer: 0, gpu: 0, rest: 0 };
  for (const [pid, p] of procs) {
    if (!inTree(pid)) continue;
    const kind = p.type === 'renderer' ? 'renderer' : p.type === 'gpu-process' ? 'gpu' : 'rest';
    ms[kind] += p.ticks * 1000 / hz;
  }
  return ms;
}

// Live play in the page, as bench/web_bench.sh measures the desktop's: the notice answered, then
// the browser's CPU over 10 s of the intro (from 3 s into it) and over 10 s of play standing at
// the level's start (from 32 s).
async function liveCpu() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 720 });
  await page.evaluateOnNewDocument(noteFirstPicture);
  await toFirstPicture(page, false);
  await sleep(1000);
  await page.keyboard.press('Space'); // the notice
  const t0 = Date.now();
  const over = async (fromMs) => {
    await sleep(fromMs - (Date.now() - t0));
    const c0 = browserCpuMs(), w0 = Date.now();
    await sleep(10000);
    const c1 = browserCpuMs(), s = (Date.now() - w0) / 1000, r = {};
    for (const k of Object.keys(c0)) r[k] = (c1[k] - c0[k]) / s;
    return r;
  };
  const intro = await over(3000), play = await over(32000);
  await context.close();
  return { intro, play };
}

const loads = [];
for (let i = 0; i < runs; ++i) loads.push(await coldLoad());
console.log('download: ' + (loads[0].bytes / 1e6).toFixed(2) + ' MB (' + loads[0].bytes + ' bytes)');
console.log('navigation to the start screen: median ' + median(loads.map((l) => l.ms)).toFixed(0) +
            ' ms of ' + runs + ' cold loads (' + loads.map((l) => l.ms.toFixed(0)).join(', ') + ')');
const pictures = [];
for (let i = 0; i < runs; ++i) pictures.push(await firstPictures());
const list = (xs) => xs.map((x) => x.toFixed(0)).join(', ');
const firsts = pictures.map((p) => p.first.picture), agains = pictures.map((p) => p.again.picture);
console.log('navigation to the first picture (the notice), the start screen dismissed at once: median ' +
            median(firsts).toFixed(0) + ' ms (' + list(firsts) + '); of that, the start screen to the picture: ' +
            list(pictures.map((p) => p.first.picture - p.first.start)) + ' ms');
console.log('a return (reload; the offer to continue): median ' + median(agains).toFixed(0) + ' ms (' +
            list(agains) + ')');
const cpu = await liveCpu();
const cpuText = (c) => 'page ' + c.renderer.toFixed(0) + ' ms/s, GPU process ' + c.gpu.toFixed(0) +
  ' ms/s, rest ' + c.rest.toFixed(0) + ' ms/s';
console.log('live play in the page, CPU: intro ' + cpuText(cpu.intro) + '; play ' + cpuText(cpu.play));
if (cpuOut) fs.writeFileSync(cpuOut, 'intro ' + cpuText(cpu.intro) + '\nplay ' + cpuText(cpu.play) + '\n');
const replays = [];
for (let i = 0; i < Math.min(runs, 3); ++i) replays.push(await replayInPage());
console.log('route replay in the page: median ' + median(replays) + ' ms (' + replays.join(', ') + ')');
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
