// The page's figures, as rows of bench/README.md's table: page load to the first presented frame, on
// this machine and over a throttled line, with the bytes on the wire before it; the game's work per tick
// in the browser beside the same work headless, the cost of showing a frame on the canvas, ticks a
// second (also with the processor throttled), and what the page downloads; and a whole stage played
// quietly (a link's &t= at its last frame: drawing skipped) beside a seek on the watching controls to that
// frame.
//
//   node bench/web_bench.mjs NATIVE_US_PER_FRAME
//
// build-web/ must hold a built page (tools/build/web.sh build). It is served by programs/page/serve.mjs, gzipped as a
// static host serves it. NATIVE_US_PER_FRAME is yokero-sim's time per frame over a whole stage, every
// frame drawn (bench/run.sh measures it as figure 4a).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join } from 'node:path';
import { deflateRawSync, gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { launchChromium, pageAddress, root, serve, sleep, waitFor } from '../tests/web/page.mjs';

const nativeUs = Number(process.argv[2]);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const row = (...cells) => console.log(`| ${cells.join(' | ')} |`);
const mb = (bytes) => (bytes / 1e6).toFixed(2);
// The line a player on a fair connection has: 10 Mbit/s down, 40 ms each way.
const line = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 };

// Loads the page in a fresh context (nothing from the browser's cache), over `network` when given: the
// milliseconds to the first presented frame and the bytes on the wire until then.
async function load(browser, server, network = null) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const client = await page.createCDPSession();
    if (network) await client.send('Network.emulateNetworkConditions', network);
    await page.goto(server.url);
    await waitFor(page, () => window.yokero.firstFrameAt !== null, 'the first frame', 60_000);
    return await page.evaluate(() => {
      const at = window.yokero.firstFrameAt;
      const navigation = performance.getEntriesByType('navigation')[0];
      const bytes = navigation.transferSize + performance.getEntriesByType('resource')
        .filter((r) => r.responseEnd <= at).reduce((sum, r) => sum + r.transferSize, 0);
      return { ms: at, bytes };
    });
  } finally {
    await context.close();
  }
}

// Ten seconds of play with a held arrow, after the title and the start, from the tests' start-up second,
// whose dice keep the Wanderer away so that no defeat comes in between; the processor slowed `cpuRate`
// times. Per tick: the game's work and showing the frame (µs), and ticks a second.
async function play(browser, server, cpuRate = 1) {
  const page = await browser.newPage();
  try {
    const client = await page.createCDPSession();
    await client.send('Emulation.setCPUThrottlingRate', { rate: cpuRate });
    await page.goto(pageAddress(server));
    await waitFor(page, () => window.yokero.frames > 60, 'the title', 60_000);
    await page.keyboard.press('Space');
    await sleep(1500);
    await page.keyboard.down('ArrowDown');
    const sample = () => page.evaluate(() => [window.yokero.frames, window.yokero.workMs, performance.now(),
      window.yokero.presentMs]);
    const start = await sample();
    await sleep(10_000);
    const end = await sample();
    await page.keyboard.up('ArrowDown');
    const ticks = end[0] - start[0];
    return {
      workUs: ((end[1] - start[1]) / ticks) * 1000,
      presentUs: ((end[3] - start[3]) / ticks) * 1000,
      rate: (ticks * 1000) / (end[2] - start[2]),
    };
  } finally {
    await page.close();
  }
}

// A whole stage to the goal, as a link; its last frame.
const stage = readFileSync(join(root, 'tests', 'replays', 'win.script'), 'utf8');
const stageLink = (server, t) => `${server.url}#watch=${deflateRawSync(Buffer.from(stage)).toString('base64url')}&t=${t}`;
const lastFrame = [...stage.matchAll(/^(\d+) /gm)].reduce((sum, m) => sum + Number(m[1]), 0) - 1;

// The milliseconds from the page's start to its first frame, watching the stage from `t`.
async function firstFrameWatching(browser, server, t) {
  const page = await browser.newPage();
  try {
    await page.goto(stageLink(server, t));
    await waitFor(page, () => window.yokero.firstFrameAt !== null, 'the first frame', 120_000);
    return await page.evaluate(() => window.yokero.firstFrameAt);
  } finally {
    await page.close();
  }
}

// The milliseconds a seek on the watching controls takes from near the stage's start to its last frame,
// until that frame is shown.
async function seekToTheEnd(browser, server) {
  const page = await browser.newPage();
  try {
    await page.goto(stageLink(server, 0));
    await waitFor(page, () => window.yokero.frames > 60, 'the watched stage', 60_000);
    return await page.evaluate((last) => new Promise((resolve) => {
      const start = performance.now();
      window.YokeroPage.module._yokero_seek(last);
      const look = () => {
        if (window.yokero.frame >= last) resolve(performance.now() - start);
        else requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }), lastFrame);
  } finally {
    await page.close();
  }
}

// The site's files: all of them, and gzipped as the server sends them (pictures and sounds as they are).
function siteBytes() {
  let raw = 0;
  let sent = 0;
  const walk = (folder) => {
    for (const name of readdirSync(folder)) {
      const path = join(folder, name);
      if (name === 'cmake') continue;
      if (statSync(path).isDirectory()) {
        walk(path);
        continue;
      }
      const bytes = readFileSync(path);
      raw += bytes.length;
      sent += ['.ogg', '.png'].includes(extname(name)) ? bytes.length : gzipSync(bytes, { level: 9 }).length;
    }
  };
  walk(join(root, 'build-web'));
  return { raw, sent };
}

const server = await serve();
const browser = await launchChromium(puppeteer);
try {
  const local = [];
  for (let i = 0; i < 5; ++i) local.push((await load(browser, server)).ms);
  const slow = [];
  for (let i = 0; i < 3; ++i) slow.push(await load(browser, server, line));
  const normal = await play(browser, server);
  const throttled = await play(browser, server, 4);
  const site = siteBytes();
  const fromStart = [];
  const fromEnd = [];
  for (let i = 0; i < 3; ++i) {
    fromStart.push(await firstFrameWatching(browser, server, '0'));
    fromEnd.push(await firstFrameWatching(browser, server, `${lastFrame}f`));
  }
  const quietMs = median(fromEnd) - median(fromStart);
  const seeks = [];
  for (let i = 0; i < 3; ++i) seeks.push(await seekToTheEnd(browser, server));

  const ratio = (value, base) => (Number.isFinite(base) && base > 0 ? (value / base).toFixed(2) : '-');
  row('8a. page load to the first frame, local server (ms, median of 5)', median(local).toFixed(0), '-', '-', '-');
  const slowMs = median(slow.map((s) => s.ms));
  row('8f. page load to the first frame, 10 Mbit/s and 40 ms latency (ms, median of 3)', slowMs.toFixed(0),
    '1500 (target)', ratio(slowMs, 1500), '< 1500');
  const before = median(slow.map((s) => s.bytes));
  row('8g. bytes on the wire before the first frame (MB)', mb(before), '1.2 (target)', ratio(before, 1.2e6),
    '≤ 1.2 MB');
  row('8b. game work per tick in the page (µs)', normal.workUs.toFixed(0),
    `${Number.isFinite(nativeUs) ? nativeUs.toFixed(0) : '-'} (yokero-sim, every frame drawn)`,
    ratio(normal.workUs, nativeUs), '≤ 3');
  row('8c. showing a frame on the canvas (µs)', normal.presentUs.toFixed(0), '300 (target)',
    ratio(normal.presentUs, 300), '< 300 µs');
  row('8d. ticks a second in the page, 10 s of play', normal.rate.toFixed(2), '60', (normal.rate / 60).toFixed(3),
    '60 ± 1');
  row('8h. ticks a second, processor throttled 4 x', throttled.rate.toFixed(2), '60',
    (throttled.rate / 60).toFixed(3), '60 ± 1');
  row('8e. page download, all files (MB)', `${mb(site.raw)} (${mb(site.sent)} as sent)`, '-', '-', '-');
  row('8i. whole stage played quietly in the page, drawing skipped (ms, median of 3)', quietMs.toFixed(0), '-',
    '-', '-');
  const seekMax = Math.max(...seeks);
  row('8j. seek on the watching controls to the stage\'s last frame (ms, max of 3)', seekMax.toFixed(0),
    `${quietMs.toFixed(0)} (8i)`, ratio(seekMax, quietMs), '≤ 2');
} finally {
  await browser.close();
  server.stop();
}
