// Figures of the browser build in headless Chromium (bench/web_bench.sh starts it): what the
// page downloads, how long from navigation until the game can be started, and how long the
// route replay takes in the page (the game and the engine at full speed in WebAssembly).
//
// Usage: node web_bench.mjs URL RUNS   (URL serves the page with route.replay beside it)
import { createRequire } from 'module';
import fs from 'fs';
import os from 'os';
import path from 'path';

const [base, runsArg] = process.argv.slice(2);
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

const loads = [];
for (let i = 0; i < runs; ++i) loads.push(await coldLoad());
console.log('download: ' + (loads[0].bytes / 1e6).toFixed(2) + ' MB (' + loads[0].bytes + ' bytes)');
console.log('navigation to the start screen: median ' + median(loads.map((l) => l.ms)).toFixed(0) +
            ' ms of ' + runs + ' cold loads (' + loads.map((l) => l.ms.toFixed(0)).join(', ') + ')');
const replays = [];
for (let i = 0; i < Math.min(runs, 3); ++i) replays.push(await replayInPage());
console.log('route replay in the page: median ' + median(replays) + ' ms (' + replays.join(', ') + ')');
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
