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
import { holdCalendarSecond, launchChromium, plugTestPad, readCanvas, serve, waitFor } from './page.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const work = mkdtempSync(join(tmpdir(), 'yokero-web-'));
let server;
let browser;
let page;
const pageErrors = [];

before(async () => {
  server = await serve(root);
  browser = await launchChromium(puppeteer);
  page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await holdCalendarSecond(page);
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
  await sleep(1000);
  const before = inkCentreX(await readCanvas(page));
  assert.ok(Math.abs(before - 100) < 10, `the player stands at x 100 (ink centred at ${before})`);
  await page.keyboard.down('ArrowRight');
  await sleep(1000);
  await page.keyboard.up('ArrowRight');
  const moved = inkCentreX(await readCanvas(page));
  assert.ok(moved > before + 60, `the player walked right (ink centred at ${before}, then ${moved})`);
});

test('the game ticks 60 times a second', async (t) => {
  // Five seconds of play, counted beside the browser's own animation frames. A machine too busy to
  // paint can make the browser itself drop frames, so up to three spells are tried: a pacing fault
  // (ticks at a timer's whim, or two a frame) shows in every one of them.
  const spells = [];
  for (let i = 0; i < 3; ++i) {
    spells.push(await page.evaluate(async () => {
      let animationFrames = 0;
      let counting = true;
      const count = () => {
        ++animationFrames;
        if (counting) requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
      const frames = window.yokero.frames;
      const start = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 5000));
      counting = false;
      const seconds = (performance.now() - start) / 1000;
      return { ticks: (window.yokero.frames - frames) / seconds, animationFrames: animationFrames / seconds };
    }));
    if (Math.abs(spells[i].ticks - 60) <= 1) return;
  }
  const said = spells.map((s) => `${s.ticks.toFixed(2)} (the browser's frames: ${s.animationFrames.toFixed(2)})`);
  // A browser that painted fewer than 59 frames a second in every spell cannot show the rate; a game that
  // ticked once on each of them paced right for what it was given.
  if (spells.every((s) => s.animationFrames < 59 && Math.abs(s.ticks - s.animationFrames) <= 1)) {
    t.skip(`the browser painted fewer than 59 frames a second here: ${said.join(', ')}`);
    return;
  }
  assert.fail(`ticks a second in three spells of 5 s: ${said.join(', ')}`);
});

test('another tab in front holds the game and silences it until the page is back', async () => {
  // Listens to what SDL hands the page's audio output: the loudest sample of the last 2048.
  await page.evaluate(() => {
    const sdl = Module.SDL2;
    const analyser = sdl.audioContext.createAnalyser();
    analyser.fftSize = 2048;
    sdl.audio.scriptProcessorNode.connect(analyser);
    window.soundLevel = () => {
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      return samples.reduce((loudest, v) => Math.max(loudest, Math.abs(v)), 0);
    };
  });
  await waitFor(page, () => window.soundLevel() > 0.01, 'the stage music');
  const other = await browser.newPage();
  await other.bringToFront();
  await waitFor(page, () => document.visibilityState === 'hidden', 'the page hidden');
  await sleep(500);
  const held = await page.evaluate(() => window.yokero.frames);
  await sleep(1000);
  assert.equal(await page.evaluate(() => window.yokero.frames), held, 'frames went on while hidden');
  assert.equal(await page.evaluate(() => window.soundLevel()), 0, 'sound went on while hidden');
  await page.bringToFront();
  await other.close();
  await waitFor(page, (before) => window.yokero.frames > before + 30, 'frames again', 20_000, held);
  await waitFor(page, () => window.soundLevel() > 0.01, 'the music again');
});

test('Escape ends the game and the page says how to play again', async () => {
  await page.keyboard.press('Escape');
  await waitFor(page, () => /has ended.*Reload/.test(document.getElementById('line').textContent),
    'the ended line');
  const frames = await page.evaluate(() => window.yokero.frames);
  await sleep(300);
  assert.equal(await page.evaluate(() => window.yokero.frames), frames, 'no frame after the end');
});

test('a pad starts the stage and its D-pad moves the player', async () => {
  const padPage = await browser.newPage();
  padPage.on('pageerror', (error) => pageErrors.push(error.message));
  await holdCalendarSecond(padPage);
  await plugTestPad(padPage);
  await padPage.goto(server.url);
  await waitFor(padPage, () => window.yokero.frames >= 3, 'the title');
  const title = await readCanvas(padPage);
  const press = (button, down) => padPage.evaluate((b, d) => window.testPad.press(b, d), button, down);
  await press(0, true);  // south: Space
  await sleep(200);
  await press(0, false);
  await sleep(1000);
  const stage = await readCanvas(padPage);
  assert.ok(!stage.data.equals(title.data), 'the south button left the title');
  const before = inkCentreX(stage);
  assert.ok(Math.abs(before - 100) < 10, `the player stands at x 100 (ink centred at ${before})`);
  await press(15, true);  // D-pad right
  await sleep(1000);
  await press(15, false);
  const moved = inkCentreX(await readCanvas(padPage));
  assert.ok(moved > before + 60, `the player walked right (ink centred at ${before}, then ${moved})`);
  await padPage.close();
});

test('the page raised no script error', () => {
  assert.deepEqual(pageErrors, []);
});
