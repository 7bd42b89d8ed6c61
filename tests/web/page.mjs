// What the browser tests and the web benchmark share: the page served by `scripts/web.sh serve`, a
// headless Chromium, and reading the canvas.
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { PNG } from 'pngjs';

// Starts `scripts/web.sh serve 0` (a free port, on 127.0.0.1 only) and resolves with its address once
// it answers. The page must have been built: serve builds it again, which is quick when nothing changed.
export function serve(root) {
  const child = spawn(join(root, 'scripts', 'web.sh'), ['serve', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  let log = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => fail(new Error(`scripts/web.sh serve did not start:\n${log}`)), 600_000);
    const fail = (error) => {
      clearTimeout(timer);
      stop();
      reject(error);
    };
    const stop = () => {
      try {
        process.kill(-child.pid, 'SIGTERM');
      } catch {
        // already gone
      }
    };
    const read = (chunk) => {
      log += chunk;
      const port = /Serving HTTP on \S+ port (\d+)/.exec(log);
      if (port) {
        clearTimeout(timer);
        resolve({ url: `http://127.0.0.1:${port[1]}/`, stop });
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.on('exit', (code) => fail(new Error(`scripts/web.sh serve ended with ${code}:\n${log}`)));
  });
}

// The start-up second every page of the tests and the bench gets (?epoch=): the dice read it plus the
// game's clock. From it the Wanderer's rolls keep it well away from the player's corner, and from the
// player walking down or right from there, through the first ten seconds of play whenever the game is
// started in its first five, so that no defeat comes in between; and a run does not depend on when it
// happens.
export const testEpoch = 1767225843;

// The page's address with a start-up second.
export function pageAddress(server, epoch = testEpoch) {
  return `${server.url}?epoch=${epoch}`;
}

// Headless Chromium has no pad to offer, so the page is given one: a standard-mapping pad, as the
// browser's Gamepad API describes it, whose buttons `window.testPad.press(button, down)` sets (17
// buttons in the standard order: 0 south, 12-15 the D-pad up, down, left, right).
export function plugTestPad(page) {
  return page.evaluateOnNewDocument(() => {
    const pad = {
      id: 'Test pad (STANDARD GAMEPAD)',
      index: 0,
      connected: true,
      mapping: 'standard',
      timestamp: 1,
      axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    navigator.getGamepads = () => [pad, null, null, null];
    window.testPad = {
      press(button, down) {
        pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp = performance.now();
      },
    };
  });
}

// Debian's chromium, headless. The autoplay rule stays the browser's own: sound must wait for a key.
export function launchChromium(puppeteer) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--no-first-run', '--no-default-browser-check'],
  });
}

// Polls `condition` (given `args`) in the page until it holds, or fails naming `what`.
export async function waitFor(page, condition, what, timeoutMs = 20_000, ...args) {
  try {
    await page.waitForFunction(condition, { timeout: timeoutMs, polling: 50 }, ...args);
  } catch {
    throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
  }
}

// The canvas's own 640 x 480 pixels (not the page's scaled view), as RGBA.
export async function readCanvas(page) {
  const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  return PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}
