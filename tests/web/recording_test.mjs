// Recordings between the page and the desktop: a #watch= link of a golden script (a recording as the
// desktop writes them) plays on the page to yokero-sim's last frame of it, or is taken over by a game key
// and replays to the page's last frame as the player's recording; "Save recording" downloads the
// page's game, "Copy link" puts it into the address, and a .script file given to the page is watched.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import {
  assertSamePixels, endAndReplay, openPage, pageAddress, readScreen, reloadedBy, root, servedPage, simulator, sleep,
  testEpoch, waitFor, waitForFrames,
} from './page.mjs';

const sim = simulator();
const downloads = mkdtempSync(join(tmpdir(), 'yokero-web-downloads-'));
const errors = [];

const served = servedPage({ sim });
after(() => rmSync(downloads, { recursive: true, force: true }));

const golden = (name) => readFileSync(join(root, 'tests', 'replays', `${name}.script`), 'utf8');
const watchLink = (text) => `${served.server.url}#watch=${deflateRawSync(Buffer.from(text)).toString('base64url')}`;

// Watches on `page` to the end of its recording (its close: exit code 0), then compares the screen with
// yokero-sim's last frame of `script` and the frames presented with its count. The page draws a watched
// recording in the viewer's language, the browser's (headless Chromium's is English), not in the
// recording's: yokero-sim is asked for English.
async function assertWatchedLike(page, script, name) {
  await waitFor(page, () => window.yokero.ended !== null, 'the end of the recording', 60_000);
  assert.equal(await page.evaluate(() => window.yokero.ended), 0);
  assert.equal(await page.$eval('#line', (e) => e.textContent), 'The recording has ended.');
  const replay = sim.run(name, script, { lang: 'en' });
  assert.equal(await page.evaluate(() => window.yokero.frames), replay.frames.length, 'frames presented');
  assertSamePixels(await readScreen(page), replay.lastFrame(), name);
}

test('a #watch= link of a desktop recording plays on the page to yokero-sim\'s last frame', async () => {
  // The Wanderer's contact, the defeat sound cut short by the close box: 16 s, a second of it inactive.
  const script = golden('close_during_wait');
  const page = await openPage(served.browser, watchLink(script), { errors });
  await waitForFrames(page, 1, 'the first frame');
  assert.equal(await page.evaluate(() => window.yokero.watching), true);
  assert.equal(await page.$eval('#mark', (e) => (e.hidden ? null : e.textContent)), 'Watching');
  // The window's own keys take nothing over (a game key would: see below).
  await page.keyboard.press('KeyM');
  await assertWatchedLike(page, script, 'watched');
  assert.equal(await page.$eval('#mark', (e) => e.hidden), true, 'the mark after the end');
  assert.equal(await page.evaluate(() => window.yokero.recording), script, 'Save recording gives the recording');
  // Play again: a game of the player's own, without the link.
  await reloadedBy(page, () => page.click('#again'));
  await waitForFrames(page, 3, 'a game of its own');
  assert.equal(await page.evaluate(() => [location.hash, window.yokero.watching].join()), ',false');
  await page.close();
});

test('a game key takes a watched link over: the mark says "Playing", and the recording replays', async () => {
  // Three seconds of the dodge's stage, then an arrow key: from there the game is the player's.
  const page = await openPage(served.browser, watchLink(golden('dodge')), { errors });
  await waitForFrames(page, 200, 'the watched stage');
  assert.equal(await page.$eval('#mark', (e) => (e.hidden ? null : e.textContent)), 'Watching');
  await page.keyboard.down('ArrowLeft');
  await waitFor(page, () => !window.yokero.watching, 'the take-over');
  assert.equal(await page.$eval('#mark', (e) => (e.hidden ? null : e.textContent)), 'Playing');
  await sleep(300);
  await page.keyboard.up('ArrowLeft');
  await waitFor(page, () => document.getElementById('mark').hidden, 'the mark gone');
  assert.doesNotMatch(await page.$eval('#line', (e) => e.textContent), /Watching/, 'the watching line');
  const { recording } = await endAndReplay(sim, page, 'takeover');
  assert.match(recording, /^epoch 1767225600$/m, 'the watched recording\'s epoch');
  assert.match(recording, /^\d+ left$/m, 'the player\'s key after the watched lines');
  assert.equal(await page.$eval('#line', (e) => e.textContent), 'The game has ended.');
  await page.close();
});

test('Save recording downloads the game as yokero-YYYYMMDD-HHMMSS.script; Copy link puts it in the address', async () => {
  const page = await openPage(served.browser, pageAddress(served.server), { errors });
  const client = await page.createCDPSession();
  await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await waitForFrames(page, 3, 'the title');
  await page.keyboard.press('Space');
  await sleep(700);
  await page.keyboard.down('ArrowRight');
  await sleep(500);
  await page.keyboard.up('ArrowRight');
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await waitFor(page, () => window.yokero.held, 'the hold');
  await page.click('#save');
  await page.click('#link');
  await waitFor(page, () => location.hash.startsWith('#watch='), 'the link');
  const recording = await page.evaluate(() => window.yokero.recording);
  // 1767225843: 2026-01-01 00:04:03 UTC, the game's start.
  const name = 'yokero-20260101-000403.script';
  for (let i = 0; i < 100 && !readdirSync(downloads).includes(name); ++i) await sleep(100);
  assert.deepEqual(readdirSync(downloads), [name]);
  assert.equal(readFileSync(join(downloads, name), 'utf8'), recording);
  assert.match(recording, new RegExp(`^epoch ${testEpoch}$`, 'm'));
  assert.match(recording, /^\d+ right$/m);
  const hash = await page.evaluate(() => location.hash);
  assert.equal(inflateRawSync(Buffer.from(hash.slice('#watch='.length), 'base64url')).toString(), recording);
  await page.close();
});

// The two ways to give the page a .script file: its file picker, and a drop on the page.
const givings = [
  {
    name: 'the file picker',
    give: async (page, path) => (await page.$('#file')).uploadFile(path),
  },
  {
    name: 'dropped on the page',
    give: (page, path) => page.evaluate((name, text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], name, { type: 'text/plain' }));
      document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }));
    }, 'missile.script', readFileSync(path, 'utf8')),
  },
];

for (const giving of givings) {
  test(`a .script file given to the page is watched: ${giving.name}`, async () => {
    const page = await openPage(served.browser, pageAddress(served.server), { errors });
    await waitForFrames(page, 3, 'the title');
    const path = join(root, 'tests', 'replays', 'missile.script');
    await reloadedBy(page, () => giving.give(page, path));
    await waitForFrames(page, 1, 'the first frame');
    assert.equal(await page.evaluate(() => window.yokero.watching), true);
    await assertWatchedLike(page, golden('missile'), 'file');
    await page.close();
  });
}

// Links that cannot be watched: the page says why and plays a game of its own.
const badLinks = [
  { name: 'not base64url', hash: '#watch=%%%', line: /cannot be read \(it is not written as a link writes it\)/ },
  { name: 'not deflated', hash: `#watch=${Buffer.from('12 right').toString('base64url')}`, line: /cannot be read \(it is damaged or cut short\)/ },
  { name: 'not a script', hash: `#watch=${deflateRawSync(Buffer.from('12 sideways\n')).toString('base64url')}`, line: /cannot be watched \(line 1: / },
];

for (const bad of badLinks) {
  test(`a link that cannot be watched says why: ${bad.name}`, async () => {
    const page = await openPage(served.browser, `${served.server.url}${bad.hash}`, { errors });
    await waitForFrames(page, 3, 'a game of its own');
    assert.equal(await page.evaluate(() => window.yokero.watching), false);
    assert.match(await page.$eval('#line', (e) => e.textContent), bad.line);
    await page.close();
  });
}

test('the pages raised no script error', () => {
  assert.deepEqual(errors, []);
});
