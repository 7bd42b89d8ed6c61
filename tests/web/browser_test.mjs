// Plays the web build in a real headless Chromium, served by `scripts/web.sh serve`, and looks at what a
// player would: the canvas, the page's line, the page's sound. The page runs on the game's clock, so the
// lines it hands out (Module.onScriptLine, kept as window.yokero.script) make a script that yokero-sim
// replays to the very frame the canvas showed when the game ended. Run by `scripts/web.sh test`, which
// builds the page first; YOKERO_SIM names yokero-sim.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';
import { launchChromium, pageAddress, plugTestPad, readCanvas, serve, waitFor } from './page.mjs';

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
});

after(async () => {
  await browser?.close();
  server?.stop();
  rmSync(work, { recursive: true, force: true });
});

// Opens the page; `more` is added to its address (`&lang=ja`).
async function openPage(setUp = async () => {}, more = '') {
  const opened = await browser.newPage();
  opened.on('pageerror', (error) => pageErrors.push(error.message));
  await setUp(opened);
  await opened.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await opened.goto(pageAddress(server) + more);
  return opened;
}

// Listens to what SDL hands the page's audio output: window.soundLevel() is the loudest sample of the
// last 2048.
function listen(shown) {
  return shown.evaluate(() => {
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
}

// Runs yokero-sim on `script` and returns the frames it presented (as PNG files) and its trace's objects.
function simulate(name, script) {
  const sim = process.env.YOKERO_SIM;
  assert.ok(sim, 'YOKERO_SIM must name yokero-sim');
  const scriptFile = join(work, `${name}.script`);
  const frames = join(work, `${name}-frames`);
  const trace = join(work, `${name}.jsonl`);
  writeFileSync(scriptFile, script);
  const run = spawnSync(sim, [scriptFile, '--frames', frames, '--trace', trace, '--assets', join(root, 'assets')],
    { encoding: 'utf8' });
  assert.ok(run.status === 0 || run.status === 1, `yokero-sim ended with ${run.status}: ${run.stderr}`);
  const files = readdirSync(frames).filter((f) => f.endsWith('.png')).sort();
  const objects = readFileSync(trace, 'utf8').trim().split('\n').map((line) => JSON.parse(line));
  return { frames: files.map((f) => join(frames, f)), trace: objects };
}

function assertSamePixels(shown, expected, name) {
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
    writeFileSync(join(tmpdir(), `yokero-web-${name}.png`), PNG.sync.write(shown));
    writeFileSync(join(tmpdir(), `yokero-web-${name}-expected.png`), PNG.sync.write(expected));
  }
  assert.equal(differing, 0, `${differing} pixels differ (see ${tmpdir()}/yokero-web-${name}*.png)`);
}

// Ends the game on `shown` with Escape and replays the page's script in yokero-sim: it presents as many
// frames as the page did, the last one the canvas as the game left it. Returns the replay's trace.
async function endAndReplay(shown, name) {
  await shown.keyboard.press('Escape');
  await waitFor(shown, () => /has ended.*Reload/.test(document.getElementById('line').textContent),
    'the ended line');
  const script = await shown.evaluate(() => window.yokero.script);
  const presented = await shown.evaluate(() => window.yokero.frames);
  assert.match(script, /^epoch \d+\n/, 'the script begins with its epoch');
  const replay = simulate(name, script);
  assert.equal(replay.frames.length, presented, 'yokero-sim presented as many frames as the page');
  assertSamePixels(await readCanvas(shown), PNG.sync.read(readFileSync(replay.frames.at(-1))), name);
  return { script, trace: replay.trace };
}

// The furthest the player got from its start (100, 100) in play, by the replay's trace.
function furthestWalk(trace) {
  return Math.max(0, ...trace.filter((o) => o.screen === 'play')
    .map((o) => Math.abs(o.state.playerX - 100) + Math.abs(o.state.playerY - 100)));
}

test('the game ticks 60 times a second', async (t) => {
  // Five seconds of the title, counted beside the browser's own animation frames. A machine too busy to
  // paint can make the browser itself drop frames, so up to three spells are tried: a pacing fault
  // (ticks at a timer's whim, or two a frame) shows in every one of them.
  const titlePage = await openPage();
  await waitFor(titlePage, () => window.yokero.frames >= 3, 'the title');
  const spells = [];
  try {
    for (let i = 0; i < 3; ++i) {
      spells.push(await titlePage.evaluate(async () => {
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
  } finally {
    await titlePage.close();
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

test('the title frame equals the one yokero-sim draws, pixel for pixel', async () => {
  // yokero-sim draws a script without a lang line in Japanese: the page is asked for it.
  page = await openPage(undefined, '&lang=ja');
  // The frame yokero-sim presents third: the Screen cycle's test shows the start-up frame, the Title
  // loop's test a cleared one, and the next one the first title frame, which every later one repeats.
  const expected = PNG.sync.read(readFileSync(simulate('title', '3 -\n').frames[2]));
  await waitFor(page, () => window.yokero.frames >= 3, 'three frames presented');
  assertSamePixels(await readCanvas(page), expected, 'title');
});

test('the sound waits for the first key, then the audio context runs', async () => {
  assert.equal(await page.evaluate(() => window.yokero.audioState), 'none');
  await page.keyboard.press('Space');
  await waitFor(page, () => window.yokero.audioState === 'running', 'the audio context running');
  // Space started the stage; after the 500 ms pause the player walks down for a second.
  await sleep(1000);
  await page.keyboard.down('ArrowDown');
  await sleep(1000);
  await page.keyboard.up('ArrowDown');
});

test('another tab in front holds the game and silences it until the page is back', async () => {
  await listen(page);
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

test('Escape ends the game, and yokero-sim replays the page\'s lines to its last frame', async () => {
  const { script, trace } = await endAndReplay(page, 'keys');
  const frames = await page.evaluate(() => window.yokero.frames);
  await sleep(300);
  assert.equal(await page.evaluate(() => window.yokero.frames), frames, 'no frame after the end');
  assert.match(script, /^inactive \d+$/m, 'the hidden page is an inactive spell of the script');
  assert.ok(furthestWalk(trace) >= 100, `the player walked down (${furthestWalk(trace)} px)`);
  assert.equal(trace.at(-1).exit, 1, 'the game ended by Escape');
});

test('a pad starts the stage and its D-pad moves the player, as the same keys', async () => {
  const padPage = await openPage(plugTestPad);
  await waitFor(padPage, () => window.yokero.frames >= 3, 'the title');
  const press = (button, down) => padPage.evaluate((b, d) => window.testPad.press(b, d), button, down);
  await press(0, true);  // south: Space
  await sleep(200);
  await press(0, false);
  await sleep(1000);
  await press(15, true);  // D-pad right
  await sleep(1000);
  await press(15, false);
  const { script, trace } = await endAndReplay(padPage, 'pad');
  assert.match(script, /^\d+ space$/m, 'the south button reads as Space');
  assert.match(script, /^\d+ right$/m, 'the D-pad reads as the arrow key');
  assert.ok(furthestWalk(trace) >= 100, `the player walked right (${furthestWalk(trace)} px)`);
  await padPage.close();
});

test('P pauses the page and M silences it; its script names its language and keeps the pause', async () => {
  // The browser's own language (headless Chromium's is English) draws the lines.
  const shown = await openPage();
  await waitFor(shown, () => window.yokero.frames >= 3, 'the title');
  await shown.keyboard.press('Space');
  await waitFor(shown, () => window.yokero.audioState === 'running', 'the audio context running');
  await listen(shown);
  await waitFor(shown, () => window.soundLevel() > 0.01, 'the stage music');
  await shown.keyboard.press('KeyP');
  await sleep(500);
  const held = await shown.evaluate(() => window.yokero.frames);
  await sleep(1000);
  assert.equal(await shown.evaluate(() => window.yokero.frames), held, 'frames went on while paused');
  assert.equal(await shown.evaluate(() => window.soundLevel()), 0, 'sound went on while paused');
  // The pause over the frame: the white field dimmed to grey, two white bars in the middle.
  const canvas = await readCanvas(shown);
  const at = (x, y) => Array.from(canvas.data.slice((y * 640 + x) * 4, (y * 640 + x) * 4 + 3));
  assert.deepEqual(at(320, 20), [127, 127, 127], 'the field dimmed');
  assert.deepEqual(at(305, 240), [255, 255, 255], 'a bar');
  await shown.keyboard.press('KeyP');
  await waitFor(shown, (before) => window.yokero.frames > before + 30, 'frames again', 20_000, held);
  await shown.keyboard.press('KeyM');
  await sleep(500);
  assert.equal(await shown.evaluate(() => window.soundLevel()), 0, 'sound after M');
  await shown.keyboard.press('KeyM');
  await waitFor(shown, () => window.soundLevel() > 0.01, 'the music after M again');
  const { script } = await endAndReplay(shown, 'pause');
  assert.match(script, /^epoch \d+\nlang en\n/, 'the script names its language after its epoch');
  assert.match(script, /^inactive \d+$/m, 'the pause is an inactive spell of the script');
  await shown.close();
});

test('the page raised no script error', () => {
  assert.deepEqual(pageErrors, []);
});
