// A moment of a recording on the page: a link's &t= starts the watching there (a bad one or one past the
// end says so, and the recording plays from its start), "Copy link at this moment" writes the frame
// shown, and the link it gives opens at that frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import {
  assertSamePixels, openPage, readScreen, servedPage, simulator, testEpoch, waitFor, waitForFrames,
} from './page.mjs';

const sim = simulator();
const errors = [];
const served = servedPage({ sim });

// Six seconds: a second of the title, then the stage walking right; 360 frames in all.
const recording = `epoch ${testEpoch}\n60 -\n1 space\n299 right\nclose\n`;
const length = 360;
const watchLink = (text, t = null) => `${served.server.url}#watch=${deflateRawSync(Buffer.from(text))
  .toString('base64url')}${t === null ? '' : `&t=${t}`}`;

let whole = null;
// yokero-sim's frames of the whole recording, in the viewer's language (headless Chromium's is English).
function simulated() {
  whole = whole || sim.run('moment', recording, { lang: 'en' });
  return whole;
}

// Watches `page` to the end of the recording: it presented the frames from `start` on, and its last is
// yokero-sim's.
async function assertWatchedFrom(page, start, name) {
  await waitFor(page, () => window.yokero.ended !== null, 'the end of the recording', 60_000);
  assert.equal(await page.evaluate(() => window.yokero.ended), 0);
  const replay = simulated();
  assert.equal(replay.frames.length, length);
  assert.equal(await page.evaluate(() => window.yokero.frames), length - start, 'the frames shown');
  assertSamePixels(await readScreen(page), replay.lastFrame(), name);
}

const moments = [
  { name: 'at the start', t: '0', start: 0, line: null },
  { name: 'in the middle, in seconds', t: '3.5', start: 210, line: null },
  { name: 'in the middle, in frames', t: '200f', start: 200, line: null },
  { name: 'at the last frame', t: '359f', start: 359, line: null },
  {
    name: 'past the end',
    t: '6',
    start: 0,
    line: 'The moment in this link (t=6, frame 360) is past the end of the recording, which has 360 frames ' +
      '(6.00 s): it plays from its start.',
  },
  {
    name: 'with a bad value',
    t: '1:30',
    start: 0,
    line: 'The moment in this link (t=1:30) is neither seconds (62.5) nor frames (3720f): the recording plays ' +
      'from its start.',
  },
];

for (const moment of moments) {
  test(`a link's &t= ${moment.name}`, async () => {
    const page = await openPage(served.browser, watchLink(recording, moment.t), { errors });
    await waitForFrames(page, 1, 'the first frame');
    assert.equal(await page.evaluate(() => window.yokero.watching), true);
    const line = await page.$eval('#line', (e) => e.textContent);
    if (moment.line === null) assert.doesNotMatch(line, /moment in this link/);
    else assert.equal(line, moment.line);
    await assertWatchedFrom(page, moment.start, `moment-${moment.t.replace(/\W/g, '_')}`);
    await page.close();
  });
}

test('Copy link at this moment, watching: the link opens at the frame shown', async () => {
  const page = await openPage(served.browser, watchLink(recording), { errors });
  await waitForFrames(page, 150, 'the watched stage');
  await page.keyboard.press('KeyP');
  await waitFor(page, () => window.yokero.held, 'the pause');
  const frame = await page.evaluate(() => window.YokeroPage.module._yokero_current_frame());
  const shown = await readScreen(page);
  await page.click('#link-now');
  await waitFor(page, () => /&t=\d+f$/.test(location.hash), 'the link at this moment');
  const hash = await page.evaluate(() => location.hash);
  assert.equal(/&t=(\d+)f$/.exec(hash)[1], String(frame));
  const code = new URLSearchParams(hash.slice(1)).get('watch');
  assert.equal(inflateRawSync(Buffer.from(code, 'base64url')).toString(), recording);
  assert.match(await page.$eval('#line', (e) => e.textContent), /at this moment is (copied|in the address bar)/);
  // The frame shown is yokero-sim's frame of that number.
  assertSamePixels(shown, sim.run('moment-shown', recording, { lang: 'en', start: `${frame}f` }).firstFrame(),
    'moment-shown');
  await page.close();
  const opened = await openPage(served.browser, `${served.server.url}${hash}`, { errors });
  await assertWatchedFrom(opened, frame, 'moment-opened');
  await opened.close();
});

test('Copy link at this moment, playing: the game so far, opened at its last frame', async () => {
  const page = await openPage(served.browser, `${served.server.url}?epoch=${testEpoch}`, { errors });
  await waitForFrames(page, 3, 'the title');
  await page.keyboard.press('Space');
  await page.keyboard.down('ArrowRight');
  await waitForFrames(page, 120, 'some play');
  await page.keyboard.up('ArrowRight');
  await page.keyboard.press('KeyP');
  await waitFor(page, () => window.yokero.held, 'the pause');
  const frame = await page.evaluate(() => window.YokeroPage.module._yokero_current_frame());
  await page.click('#link-now');
  await waitFor(page, () => /&t=\d+f$/.test(location.hash), 'the link at this moment');
  const hash = await page.evaluate(() => location.hash);
  const played = inflateRawSync(Buffer.from(new URLSearchParams(hash.slice(1)).get('watch'), 'base64url')).toString();
  assert.equal(played, await page.evaluate(() => window.yokero.recording));
  // The frame shown is the one the game's next read completes: the game so far ends with the one before.
  assert.equal(/&t=(\d+)f$/.exec(hash)[1], String(frame - 1));
  await page.close();
  // The link shows the game so far from that frame, its last: yokero-sim's last frame of it.
  const opened = await openPage(served.browser, `${served.server.url}${hash}`, { errors });
  await waitFor(opened, () => window.yokero.ended !== null, 'the end of the game so far', 60_000);
  const replay = sim.run('moment-played', played, { lang: 'en' });
  assert.equal(replay.frames.length, frame);
  assert.equal(await opened.evaluate(() => window.yokero.frames), 1);
  assertSamePixels(await readScreen(opened), replay.lastFrame(), 'moment-played');
  await opened.close();
});

test('the pages raised no script error', () => {
  assert.deepEqual(errors, []);
});
