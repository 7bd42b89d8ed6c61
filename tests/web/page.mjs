// What the browser tests and the web benchmark share: the built page served by programs/page/serve.mjs, a
// headless Chromium, yokero-sim beside it, and reading the page's screen.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Serves build-web/ (tools/build/web.sh build makes it) on a free port of 127.0.0.1 and resolves with its
// address once it answers. `csp`: the Content-Security-Policy the page is served with.
export function serve({ csp = null, folder = join(root, 'build-web') } = {}) {
  const args = [join(root, 'programs', 'page', 'serve.mjs'), folder, '--port', '0'];
  if (csp !== null) args.push('--csp', csp);
  const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => fail(new Error(`programs/page/serve.mjs did not start:\n${log}`)), 30_000);
    const fail = (error) => {
      clearTimeout(timer);
      child.kill();
      reject(error);
    };
    const read = (chunk) => {
      log += chunk;
      const port = /Serving HTTP on \S+ port (\d+)/.exec(log);
      if (port) {
        clearTimeout(timer);
        resolve({ url: `http://127.0.0.1:${port[1]}/`, stop: () => child.kill() });
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.on('exit', (code) => fail(new Error(`programs/page/serve.mjs ended with ${code}:\n${log}`)));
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

// What a suite of browser tests plays on: before its tests, the built page served and a headless
// Chromium (`served.server`, `served.browser`); after them both are gone, and `sim`'s folder with them.
export function servedPage({ sim = null } = {}) {
  const served = { server: null, browser: null };
  before(async () => {
    served.server = await serve();
    served.browser = await launchChromium(puppeteer);
  });
  after(async () => {
    await served.browser?.close();
    served.server?.stop();
    sim?.remove();
  });
  return served;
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
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--no-first-run', '--no-default-browser-check',
      '--disable-background-networking', '--disable-component-update'],
  });
}

// A new tab of `browser` at `address`, 800 x 600 unless `viewport` says otherwise, its script errors
// collected in `errors`; `setUp` runs before the page loads.
export async function openPage(browser, address, { errors = [], viewport = null, setUp = async () => {} } = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => errors.push(error.message));
  await setUp(page);
  await page.setViewport(viewport || { width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(address);
  return page;
}

// Does `action` and waits for the page it makes the browser load afresh. The page first puts its new
// address in place with history.replaceState, which waitForNavigation takes for the navigation itself: it
// could return before the reload, and the next wait then ran in the old page or in the new one before its
// scripts. Only a document's own load fires 'load'.
export function reloadedBy(page, action) {
  return Promise.all([new Promise((resolve) => page.once('load', resolve)), action()]);
}

// Polls `condition` (given `args`) in the page until it holds, or fails naming `what`.
export async function waitFor(page, condition, what, timeoutMs = 20_000, ...args) {
  try {
    await page.waitForFunction(condition, { timeout: timeoutMs, polling: 50 }, ...args);
  } catch {
    throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
  }
}

export function waitForFrames(page, count, what = `${count} frames`, timeoutMs = 20_000) {
  return waitFor(page, (n) => window.yokero.frames >= n, what, timeoutMs, count);
}

// The frame on the page's screen, 640 x 480 RGBA: every pixel of a screen at 1 x, one of each square
// of a screen drawn at a whole-number scale.
export async function readScreen(page) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const shown = PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  const scale = shown.width / 640;
  if (scale === 1) return shown;
  const frame = new PNG({ width: 640, height: 480 });
  for (let y = 0; y < 480; ++y) {
    for (let x = 0; x < 640; ++x) {
      shown.data.copy(frame.data, (y * 640 + x) * 4, ((y * scale) * shown.width + x * scale) * 4,
        ((y * scale) * shown.width + x * scale) * 4 + 4);
    }
  }
  return frame;
}

export function assertSamePixels(shown, expected, name) {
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

// yokero-sim (YOKERO_SIM names it) in a folder of its own for this test file.
export function simulator() {
  const sim = process.env.YOKERO_SIM;
  assert.ok(sim, 'YOKERO_SIM must name yokero-sim');
  const work = mkdtempSync(join(tmpdir(), 'yokero-web-'));
  return {
    // Runs yokero-sim on `script`: the frames it presented (PNG files, with --frames) and its trace's
    // objects. With `lang`, its lines are drawn in that language whatever the script says; with `start`
    // (--start), the frames from there on.
    run(name, script, { frames = true, lang = null, start = null } = {}) {
      const scriptFile = join(work, `${name}.script`);
      const folder = join(work, `${name}-frames`);
      const trace = join(work, `${name}.jsonl`);
      writeFileSync(scriptFile, script);
      const args = [scriptFile, '--trace', trace, '--assets', join(root, 'assets')];
      if (frames) args.push('--frames', folder);
      if (lang) args.push('--lang', lang);
      if (start !== null) args.push('--start', start);
      const run = spawnSync(sim, args, { encoding: 'utf8' });
      assert.ok(run.status === 0 || run.status === 1, `yokero-sim ended with ${run.status}: ${run.stderr}`);
      const files = frames ? readdirSync(folder).filter((f) => f.endsWith('.png')).sort() : [];
      return {
        frames: files.map((f) => join(folder, f)),
        firstFrame: () => PNG.sync.read(readFileSync(join(folder, files[0]))),
        lastFrame: () => PNG.sync.read(readFileSync(join(folder, files.at(-1)))),
        traceText: readFileSync(trace, 'utf8'),
        trace: readFileSync(trace, 'utf8').trim().split('\n').map((line) => JSON.parse(line)),
      };
    },
    remove() {
      rmSync(work, { recursive: true, force: true });
    },
  };
}

// The furthest the player got from its start (100, 100) in play, by a replay's trace.
export function furthestWalk(trace) {
  return Math.max(0, ...trace.filter((o) => o.screen === 'play')
    .map((o) => Math.abs(o.state.playerX - 100) + Math.abs(o.state.playerY - 100)));
}

// Ends the game on `shown` with Escape and replays the page's recording in `sim`: it presents as many
// frames as the page did (up to the frame the page showed last, after rewinds), the last one the screen as
// the game left it, and its trace is the one the page's own lines give. Returns the recording and the
// trace.
export async function endAndReplay(sim, shown, name, { rewound = false } = {}) {
  await shown.keyboard.press('Escape');
  await waitFor(shown, () => window.yokero.ended === 1, 'the end of the game');
  await waitFor(shown, () => /has ended/.test(document.getElementById('line').textContent), 'the ended line');
  const recording = await shown.evaluate(() => window.yokero.recording);
  const lines = await shown.evaluate(() => window.yokero.script);
  const [presented, last] = await shown.evaluate(() => [window.yokero.frames, window.yokero.frame]);
  assert.match(recording, /^# yokero \S+ \(page\), recorded .* UTC\nepoch \d+\n/, 'the recording\'s header');
  const replay = sim.run(name, recording);
  assert.equal(replay.frames.length, last + 1, 'yokero-sim presented up to the page\'s last frame');
  if (!rewound) assert.equal(replay.frames.length, presented, 'yokero-sim presented as many frames as the page');
  assertSamePixels(await readScreen(shown), replay.lastFrame(), name);
  assert.equal(replay.traceText, sim.run(`${name}-lines`, lines, { frames: false }).traceText,
    'the recording and the page\'s lines give the same trace');
  return { recording, trace: replay.trace };
}
