// Plays the web build in a real headless Chromium and looks at what a player would: the screen, the
// page's line, the page's sound. The page runs on the game's clock, so its recording (the lines the kit
// hands out, written as the desktop's --record writes them) replays in yokero-sim to the very frame the
// screen showed when the game ended. Run by `tools/build/web.sh test`, which builds the page first;
// YOKERO_SIM names yokero-sim.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { PNG } from 'pngjs';
import {
  assertSamePixels, endAndReplay, furthestWalk, openPage, pageAddress, plugTestPad, readScreen,
  servedPage, simulator, sleep, waitFor, waitForFrames,
} from './page.mjs';

let page;
const sim = simulator();
const pageErrors = [];

const served = servedPage({ sim });

// Opens the page; `more` is added to its address (`&lang=ja`).
const open = (options = {}, more = '') =>
  openPage(served.browser, pageAddress(served.server) + more, { errors: pageErrors, ...options });

// Listens to what the player hears: window.soundLevel() is the loudest sample of the last 2048.
function listen(shown) {
  return shown.evaluate(() => {
    const output = window.yokero.soundOutput;
    const analyser = output.context.createAnalyser();
    analyser.fftSize = 2048;
    output.connect(analyser);
    window.soundLevel = () => {
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      return samples.reduce((loudest, v) => Math.max(loudest, Math.abs(v)), 0);
    };
  });
}

test('the game ticks 60 times a second', async (t) => {
  // Five seconds of the title, counted beside the browser's own animation frames. A machine too busy to
  // paint can make the browser itself drop frames, so up to three spells are tried: a pacing fault
  // (ticks at a timer's whim, or two a frame) shows in every one of them.
  const titlePage = await open();
  await waitForFrames(titlePage, 3, 'the title');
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
  page = await open({}, '&lang=ja');
  // The frame yokero-sim presents third: the Screen cycle's test shows the start-up frame, the Title
  // loop's test a cleared one, and the next one the first title frame, which every later one repeats.
  const expected = PNG.sync.read(readFileSync(sim.run('title', '3 -\n').frames[2]));
  await waitForFrames(page, 3, 'three frames presented');
  assertSamePixels(await readScreen(page), expected, 'title');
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

test('another tab in front holds the game, silences it and says so until the page is back', async () => {
  await listen(page);
  await waitFor(page, () => window.soundLevel() > 0.01, 'the stage music', 30_000);
  const other = await served.browser.newPage();
  await other.bringToFront();
  await waitFor(page, () => document.visibilityState === 'hidden', 'the page hidden');
  await sleep(500);
  const held = await page.evaluate(() => window.yokero.frames);
  await sleep(1000);
  assert.equal(await page.evaluate(() => window.yokero.frames), held, 'frames went on while hidden');
  assert.equal(await page.evaluate(() => window.soundLevel()), 0, 'sound went on while hidden');
  assert.equal(await page.evaluate(() => document.getElementById('paused').hidden), false, 'no pause shown');
  await page.bringToFront();
  await other.close();
  await waitFor(page, (before) => window.yokero.frames > before + 30, 'frames again', 20_000, held);
  await waitFor(page, () => window.soundLevel() > 0.01, 'the music again');
  assert.equal(await page.evaluate(() => document.getElementById('paused').hidden), true, 'the pause shown on');
});

test('the mute button silences the sound, the game going on', async () => {
  await page.click('#mute');
  await sleep(300);
  const frames = await page.evaluate(() => window.yokero.frames);
  assert.equal(await page.evaluate(() => window.soundLevel()), 0, 'sound while muted');
  await waitFor(page, (before) => window.yokero.frames > before + 30, 'frames while muted', 20_000, frames);
  await page.click('#mute');
  await waitFor(page, () => window.soundLevel() > 0.01, 'the music again');
});

test('Escape ends the game, and yokero-sim replays the page\'s recording to its last frame', async () => {
  const { recording, trace } = await endAndReplay(sim, page, 'keys');
  const frames = await page.evaluate(() => window.yokero.frames);
  await sleep(300);
  assert.equal(await page.evaluate(() => window.yokero.frames), frames, 'no frame after the end');
  assert.match(recording, /^inactive \d+$/m, 'the hidden page is an inactive spell of the recording');
  assert.ok(furthestWalk(trace) >= 100, `the player walked down (${furthestWalk(trace)} px)`);
  assert.equal(trace.at(-1).exit, 1, 'the game ended by Escape');
  assert.equal(await page.evaluate(() => document.getElementById('again').hidden), false, 'no Play again');
});

test('a pad starts the stage and its D-pad moves the player, as the same keys', async () => {
  const padPage = await open({ setUp: plugTestPad });
  await waitForFrames(padPage, 3, 'the title');
  const press = (button, down) => padPage.evaluate((b, d) => window.testPad.press(b, d), button, down);
  await press(0, true);  // south: Space
  await sleep(200);
  await press(0, false);
  await sleep(1000);
  await press(15, true);  // D-pad right
  await sleep(1000);
  await press(15, false);
  const { recording, trace } = await endAndReplay(sim, padPage, 'pad');
  assert.match(recording, /^\d+ space$/m, 'the south button reads as Space');
  assert.match(recording, /^\d+ right$/m, 'the D-pad reads as the arrow key');
  assert.ok(furthestWalk(trace) >= 100, `the player walked right (${furthestWalk(trace)} px)`);
  await padPage.close();
});

// Whether `selector` shows on the page, and its text.
const shownText = (page, selector) => page.$eval(selector, (e) => (e.hidden ? null : e.textContent));

// Waits until the notice over the picture shows `text`.
const waitForNotice = (page, text, what) => waitFor(page, (said) => {
  const notice = document.getElementById('notice');
  return !notice.hidden && notice.textContent === said;
}, what, 20_000, text);

test('P pauses the page, M silences it and says so, ? lists the keys paused; its script keeps both pauses', async () => {
  // The browser's own language (headless Chromium's is English) draws the lines.
  const shown = await open();
  await waitForFrames(shown, 3, 'the title');
  await shown.keyboard.press('Space');
  await waitFor(shown, () => window.yokero.audioState === 'running', 'the audio context running');
  await listen(shown);
  await waitFor(shown, () => window.soundLevel() > 0.01, 'the stage music', 30_000);
  await shown.keyboard.press('KeyP');
  await sleep(500);
  const held = await shown.evaluate(() => window.yokero.frames);
  await sleep(1000);
  assert.equal(await shown.evaluate(() => window.yokero.frames), held, 'frames went on while paused');
  assert.equal(await shown.evaluate(() => window.soundLevel()), 0, 'sound went on while paused');
  assert.equal(await shownText(shown, '#paused'), 'Paused: P to play on', 'the pause shown');
  await shown.keyboard.press('KeyP');
  await waitFor(shown, (before) => window.yokero.frames > before + 30, 'frames again', 20_000, held);
  // M says what it did over the picture, and the notice goes again by itself.
  // The game reads M at its next tick and then tells the page, so its notice comes a frame later.
  await shown.keyboard.press('KeyM');
  await waitForNotice(shown, 'Sound off', 'the notice of M');
  await sleep(500);
  assert.equal(await shown.evaluate(() => window.soundLevel()), 0, 'sound after M');
  await waitFor(shown, () => document.getElementById('notice').hidden, 'the notice gone');
  await shown.keyboard.press('KeyM');
  await waitForNotice(shown, 'Sound on', 'the notice of M again');
  await waitFor(shown, () => window.soundLevel() > 0.01, 'the music after M again');
  await waitFor(shown, () => document.getElementById('notice').hidden, 'the notice gone again');
  // ? lists every action of the kit's table with its key and its touch control, and pauses the game as P
  // does; Escape on the list only closes it, and F1 shows it too.
  await shown.keyboard.press('?');
  assert.notEqual(await shownText(shown, '#help'), null, 'the list of keys');
  const listed = await shown.evaluate(() => Object.fromEntries([...document.querySelectorAll('#help-rows tr')]
    .map((tr) => [tr.dataset.name, [...tr.cells].map((td) => td.textContent)])));
  const actions = await shown.evaluate(() => window.YokeroPage.actions.map((a) => ({ ...a })));
  assert.ok(actions.length >= 9, 'the table\'s actions');
  const arrows = { ArrowUp: '\u2191', ArrowDown: '\u2193', ArrowLeft: '\u2190', ArrowRight: '\u2192' };
  for (const action of actions) {
    const [key, , touch] = listed[action.name] || [];
    assert.equal(key, arrows[action.key] || action.key.replace(/^Key/, ''), `${action.name}'s key`);
    assert.ok(touch.includes(action.label), `${action.name}'s touch control: ${touch}`);
  }
  assert.deepEqual(['pause', 'mute', 'help'].filter((name) => !listed[name]), [], 'the page\'s own keys');
  await waitFor(shown, () => window.yokero.held, 'the pause of the list');
  const listedAt = await shown.evaluate(() => window.yokero.frames);
  await sleep(500);
  assert.equal(await shown.evaluate(() => window.yokero.frames), listedAt, 'frames went on under the list');
  assert.equal(await shown.evaluate(() => window.soundLevel()), 0, 'sound went on under the list');
  assert.equal(await shownText(shown, '#paused'), null, 'the pause\'s line over the list');
  await shown.keyboard.press('Escape');
  await waitFor(shown, (before) => window.yokero.frames > before + 30, 'frames after the list', 20_000, listedAt);
  assert.equal(await shownText(shown, '#help'), null, 'the list after Escape');
  assert.equal(await shown.evaluate(() => window.yokero.ended), null, 'Escape on the list ended the game');
  await shown.keyboard.press('F1');
  await waitFor(shown, () => window.yokero.held, 'the pause of the list by F1');
  await shown.keyboard.press('KeyP');
  await waitFor(shown, () => !window.yokero.held, 'P closing the list');
  assert.equal(await shownText(shown, '#help'), null, 'the list after P');
  const { recording } = await endAndReplay(sim, shown, 'pause');
  assert.match(recording, /^epoch \d+\nlang en$/m, 'the recording names its language after its epoch');
  assert.equal(recording.match(/^inactive \d+$/mg)?.length, 3, 'P and the list twice, each an inactive spell');
  await shown.close();
});

// The Title screen's hint sits under the game's line (at y 240 of the frame, 16 pixels high) at any size,
// and only while the title shows.
const hintSizes = [
  { width: 800, height: 600, deviceScaleFactor: 1 },
  { width: 1500, height: 1100, deviceScaleFactor: 1 },
  { width: 360, height: 640, deviceScaleFactor: 3 },
];

test('the title shows "?: keys" under its line, at every size, and the stage does not', async () => {
  for (const viewport of hintSizes) {
    const shown = await open({ viewport });
    await waitForFrames(shown, 3, 'the title');
    await waitFor(shown, () => !document.getElementById('title-hint').hidden, 'the title\'s hint');
    const [hint, picture] = await shown.evaluate(() => [document.getElementById('title-hint'),
      document.getElementById('screen')].map((e) => e.getBoundingClientRect().toJSON()));
    const frame = picture.height / 480;
    const at = { x: (hint.left - picture.left) / frame, top: (hint.top - picture.top) / frame,
      bottom: (hint.bottom - picture.top) / frame };
    const where = `${JSON.stringify(viewport)}: the hint at ${JSON.stringify(at)} frame pixels`;
    assert.ok(Math.abs(at.x - 20) < 1, where);
    assert.ok(at.top >= 256 && at.bottom <= 300, where);
    assert.equal(await shownText(shown, '#title-hint'), '?: keys');
    await shown.keyboard.press('Space');
    await waitFor(shown, () => document.getElementById('title-hint').hidden, 'the hint gone with the title');
    await shown.close();
  }
});

test('the page raised no script error', () => {
  assert.deepEqual(pageErrors, []);
});
