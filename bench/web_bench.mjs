// The page's figures, as rows of bench/README.md's table: page load to the first presented frame, the
// game's work per frame in the browser beside the same work headless, the cost of showing a frame on
// the canvas, ticks a second, and what the page downloads.
//
//   node bench/web_bench.mjs NATIVE_US_PER_FRAME
//
// build-web/ must hold a built page (scripts/web.sh build). NATIVE_US_PER_FRAME is yokero-sim's time
// per frame over a whole stage, every frame drawn (bench/run.sh measures it as figure 4a).
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { launchChromium, pageAddress, serve, waitFor } from '../tests/web/page.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const nativeUs = Number(process.argv[2]);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const row = (...cells) => console.log(`| ${cells.join(' | ')} |`);

const server = await serve(root);
const browser = await launchChromium(puppeteer);
try {
  // 8a. Each load in a fresh context, so nothing comes from the browser's cache.
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await waitFor(page, () => window.yokero.firstFrameAt !== null, 'the first frame', 60_000);
    loads.push(await page.evaluate(() => window.yokero.firstFrameAt));
    await context.close();
  }

  // 8b. Ten seconds of play with a held arrow, after the title and the start, as figure 1 does, from the
  // tests' start-up second, whose dice keep the Wanderer away so that no defeat comes in between.
  const page = await browser.newPage();
  await page.goto(pageAddress(server));
  await waitFor(page, () => window.yokero.frames > 60, 'the title');
  await page.keyboard.press('Space');
  await sleep(1500);
  await page.keyboard.down('ArrowDown');
  const sample = () => page.evaluate(() => [window.yokero.frames, window.yokero.workMs, performance.now(),
    window.yokero.presentMs]);
  const start = await sample();
  await sleep(10_000);
  const end = await sample();
  await page.keyboard.up('ArrowDown');
  const webUs = ((end[1] - start[1]) / (end[0] - start[0])) * 1000;
  const presentUs = ((end[3] - start[3]) / (end[0] - start[0])) * 1000;
  const rate = ((end[0] - start[0]) * 1000) / (end[2] - start[2]);

  // 8e. The files a player's browser fetches, as they are and gzipped as a server would send them.
  let raw = 0;
  let gzipped = 0;
  for (const name of ['index.html', 'yokero.js', 'yokero.wasm', 'yokero.data']) {
    const bytes = readFileSync(join(root, 'build-web', name));
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  const mb = (bytes) => (bytes / 1e6).toFixed(2);

  row('8a. page load to the first frame, local server (ms, median of 5)', median(loads).toFixed(0), '-', '-',
    '-');
  const ratio = Number.isFinite(nativeUs) && nativeUs > 0 ? (webUs / nativeUs).toFixed(2) : '-';
  row('8b. game work per frame in the page (µs)', webUs.toFixed(0),
    `${Number.isFinite(nativeUs) ? nativeUs.toFixed(0) : '-'} (yokero-sim, every frame drawn)`, ratio, '-');
  row('8c. showing a frame on the canvas (µs)', presentUs.toFixed(0), '-', '-', '-');
  row('8d. ticks a second in the page, 10 s of play', rate.toFixed(2), '60', (rate / 60).toFixed(3), '60 ± 1');
  row('8e. page download (MB)', `${mb(raw)} (${mb(gzipped)} gzipped)`, '3 (target)', (raw / 3e6).toFixed(2),
    '< 3 MB');
} finally {
  await browser.close();
  server.stop();
}
