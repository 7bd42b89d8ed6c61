// Plays the web build in a real headless Chromium, served by `scripts/web.sh serve`, and looks at what a
// player would: the canvas, the page's line, the page's sound. Run by `scripts/web.sh test`, which builds
// the page first; YOKERO_SIM names yokero-sim, which draws the reference title frame.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';
import { launchChromium, readCanvas, serve, waitFor } from './page.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const work = mkdtempSync(join(tmpdir(), 'yokero-web-'));
let server;
let browser;
let page;

before(async () => {
  server = await serve(root);
  browser = await launchChromium(puppeteer);
  page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(server.url);
});

after(async () => {
  await browser?.close();
  server?.stop();
  rmSync(work, { recursive: true, force: true });
});

// The frame yokero-sim presents third: the Screen cycle's test shows the start-up frame, the Title
// loop's test a cleared one, and the next one the first title frame, which every later one repeats.
function simTitleFrame() {
  const sim = process.env.YOKERO_SIM;
  assert.ok(sim, 'YOKERO_SIM must name yokero-sim');
  writeFileSync(join(work, 'title.script'), '3 -\n');
  execFileSync(sim, [join(work, 'title.script'), '--frames', join(work, 'sim'), '--assets', join(root, 'assets')]);
  return PNG.sync.read(readFileSync(join(work, 'sim', 'frame_000002.png')));
}

// The player's column: where the ink in the band of rows the player walks in (y 52 to 147, away from
// the Wanderer's corner) lies on average, left of x 400.
function inkCentreX(image) {
  let sum = 0;
  let count = 0;
  for (let y = 52; y < 148; ++y) {
    for (let x = 0; x < 400; ++x) {
      const i = (y * image.width + x) * 4;
      if (image.data[i] !== 255 || image.data[i + 1] !== 255 || image.data[i + 2] !== 255) {
        sum += x;
        ++count;
      }
    }
  }
  return count ? sum / count : NaN;
}

test('the title frame equals the one yokero-sim draws, pixel for pixel', async () => {
  const expected = simTitleFrame();
  await waitFor(page, () => window.yokero.frames >= 3, 'three frames presented');
  const shown = await readCanvas(page);
  assert.equal(shown.width, expected.width);
  assert.equal(shown.height, expected.height);
  let differing = 0;
  for (let i = 0; i < shown.data.length; i += 4) {
    if (shown.data[i] !== expected.data[i] || shown.data[i + 1] !== expected.data[i + 1] ||
        shown.data[i + 2] !== expected.data[i + 2]) {
      ++differing;
    }
  }
  if (differing) {
    writeFileSync(join(tmpdir(), 'yokero-web-title.png'), PNG.sync.write(shown));
    writeFileSync(join(tmpdir(), 'yokero-web-title-expected.png'), PNG.sync.write(expected));
  }
  assert.equal(differing, 0, `${differing} pixels differ (see ${tmpdir()}/yokero-web-title*.png)`);
});

test('the sound waits for the first key, then the audio context runs', async () => {
  assert.equal(await page.evaluate(() => window.yokero.audioState), 'none');
  await page.keyboard.press('Space');
  await waitFor(page, () => window.yokero.audioState === 'running', 'the audio context running');
});

test('Space starts the stage and holding Right moves the player', async () => {
  // Space was pressed above; after the 500 ms pause play begins.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const before = inkCentreX(await readCanvas(page));
  assert.ok(Math.abs(before - 100) < 10, `the player stands at x 100 (ink centred at ${before})`);
  await page.keyboard.down('ArrowRight');
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.keyboard.up('ArrowRight');
  const moved = inkCentreX(await readCanvas(page));
  assert.ok(moved > before + 60, `the player walked right (ink centred at ${before}, then ${moved})`);
});

test('the game ticks 60 times a second', async () => {
  const rate = await page.evaluate(async () => {
    const start = [window.yokero.frames, performance.now()];
    await new Promise((resolve) => setTimeout(resolve, 5000));
    return ((window.yokero.frames - start[0]) * 1000) / (performance.now() - start[1]);
  });
  assert.ok(Math.abs(rate - 60) <= 1, `${rate.toFixed(2)} frames a second`);
});

test('Escape ends the game and the page says how to play again', async () => {
  await page.keyboard.press('Escape');
  await waitFor(page, () => /has ended.*Reload/.test(document.getElementById('line').textContent),
    'the ended line');
  const frames = await page.evaluate(() => window.yokero.frames);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await page.evaluate(() => window.yokero.frames), frames, 'no frame after the end');
});
