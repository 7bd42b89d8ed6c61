// What the player presses and touches: the game takes its own keys and leaves the browser's alone;
// touch controls start a game, start the sound and walk the player; Escape in fullscreen only leaves
// fullscreen; the page says when the game is held; after the end, Play again starts afresh.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  endAndReplay, furthestWalk, openPage, pageAddress, reloadedBy, servedPage, simulator, sleep, waitFor,
  waitForFrames,
} from './page.mjs';

const sim = simulator();
const errors = [];

const served = servedPage({ sim });

const open = (options = {}) => openPage(served.browser, pageAddress(served.server), { errors, ...options });

// A key pressed and let go as the browser dispatches it, from the focused page; true when nothing
// cancelled the press's default action (the browser then acts on it: reloads, zooms, moves the focus ...).
function dispatchKey(page, key) {
  return page.evaluate((k) => {
    const taken = document.body.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...k }));
    document.body.dispatchEvent(new KeyboardEvent('keyup', { bubbles: true, cancelable: true, ...k }));
    return taken;
  }, key);
}

// Browser keys and shortcuts, which the game must leave to the browser.
const browserKeys = [
  { code: 'F5', key: 'F5' },
  { code: 'F11', key: 'F11' },
  { code: 'F12', key: 'F12' },
  { code: 'Tab', key: 'Tab' },
  { code: 'Tab', key: 'Tab', shiftKey: true },
  { code: 'KeyR', key: 'r', ctrlKey: true },
  { code: 'KeyL', key: 'l', ctrlKey: true },
  { code: 'KeyF', key: 'f', ctrlKey: true },
  { code: 'KeyS', key: 's', ctrlKey: true },
  { code: 'KeyR', key: 'r', metaKey: true },
  { code: 'Equal', key: '=', ctrlKey: true },
  { code: 'Minus', key: '-', ctrlKey: true },
  { code: 'Digit0', key: '0', ctrlKey: true },
  { code: 'ArrowLeft', key: 'ArrowLeft', altKey: true },
  { code: 'Enter', key: 'Enter' },
];
// The game's keys, which it takes: the browser must not scroll or act on them. P pauses and P again plays
// on, and M twice leaves the sound as it was. Escape ends the game, so it comes last.
const gameKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'KeyS', 'KeyK', 'KeyR', 'KeyP', 'KeyP', 'KeyM',
  'KeyM', 'Space', 'Escape']
  .map((code) => ({ code, key: code === 'Space' ? ' ' : code.replace(/^Key/, '').toLowerCase() }));

test('browser keys reach the browser, game keys the game', async () => {
  const page = await open();
  await waitForFrames(page, 3, 'the title');
  for (const key of browserKeys) {
    assert.equal(await dispatchKey(page, key), true, `${JSON.stringify(key)} was cancelled`);
  }
  for (const key of gameKeys) {
    assert.equal(await dispatchKey(page, key), false, `${key.code} was left to the browser`);
  }
  await waitFor(page, () => window.yokero.ended === 1, 'Escape to end the game');
  await page.close();
});

test('touch controls start a game, start the sound after the tap and walk the player', async () => {
  const page = await open({ viewport: { width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true } });
  await waitForFrames(page, 3, 'the title');
  const middle = (selector) => page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2, r.width];
  });
  assert.equal(await page.evaluate(() => window.yokero.audioState), 'none');
  const [jx, jy] = await middle('#buttons [data-touch=jump]');
  await page.touchscreen.tap(jx, jy);
  await waitFor(page, () => window.yokero.audioState === 'running', 'the sound after the tap');
  await sleep(1000);  // the pause before the stage
  // The D-pad's right arm, held for a second.
  const [px, py, size] = await middle('#dpad');
  await page.touchscreen.touchStart(px + size * 0.35, py);
  await sleep(1000);
  await page.touchscreen.touchEnd();
  const { recording, trace } = await endAndReplay(sim, page, 'touch');
  assert.match(recording, /^\d+ space$/m, 'the Jump button reads as Space');
  assert.match(recording, /^\d+ right$/m, 'the D-pad reads as the arrow key');
  assert.ok(furthestWalk(trace) >= 100, `the player walked right (${furthestWalk(trace)} px)`);
  await page.close();
});

test('Escape while the page is fullscreen only leaves fullscreen', async () => {
  const page = await open();
  await waitForFrames(page, 3, 'the title');
  await page.click('#fullscreen');
  await waitFor(page, () => document.fullscreenElement === document.documentElement, 'fullscreen');
  assert.equal(await page.$eval('#fullscreen', (e) => e.textContent), 'Leave fullscreen');
  await page.keyboard.press('Escape');
  await waitFor(page, () => document.fullscreenElement === null, 'fullscreen left');
  const frames = await page.evaluate(() => window.yokero.frames);
  await waitFor(page, (n) => window.yokero.frames > n + 30, 'the game going on', 10_000, frames);
  assert.equal(await page.evaluate(() => window.yokero.ended), null, 'the game ended');
  assert.doesNotMatch(await page.evaluate(() => window.yokero.script), /esc/, 'the game read Escape');
  await page.close();
});

test('the page says when the game is held, and Play again starts afresh after the end', async () => {
  const page = await open();
  await waitForFrames(page, 3, 'the title');
  // The focus goes to another window, and comes back.
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await waitFor(page, () => window.yokero.held, 'the hold');
  assert.equal(await page.$eval('#paused', (e) => e.hidden ? '' : e.textContent), 'Paused: click or press a key');
  const frames = await page.evaluate(() => window.yokero.frames);
  await sleep(500);
  assert.equal(await page.evaluate(() => window.yokero.frames), frames, 'frames while held');
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  await waitFor(page, () => !window.yokero.held, 'the end of the hold');
  assert.equal(await page.$eval('#paused', (e) => e.hidden), true);
  await page.keyboard.press('Escape');
  await waitFor(page, () => window.yokero.ended === 1, 'the end');
  assert.equal(await page.$eval('#line', (e) => e.textContent), 'The game has ended.');
  await reloadedBy(page, () => page.click('#again'));
  await waitForFrames(page, 3, 'a new game');
  assert.equal(await page.evaluate(() => window.yokero.ended), null);
  await page.close();
});

test('the pages raised no script error', () => {
  assert.deepEqual(errors, []);
});
