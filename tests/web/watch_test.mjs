// The page's controls of a watched recording and of a game played: a seek on the timeline shows the very
// frame yokero-sim writes for it, forward and back, and the controls show only while a recording is
// watched; a game rewound with the Rewind button and with Backspace replays in yokero-sim to its last
// frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import {
  assertSamePixels, endAndReplay, openPage, pageAddress, readScreen, root, servedPage, simulator, sleep, waitFor,
  waitForFrames,
} from './page.mjs';

const sim = simulator();
const errors = [];
const served = servedPage({ sim });

const dodge = readFileSync(join(root, 'tests', 'replays', 'dodge.script'), 'utf8');
const watchLink = (text) => `${served.server.url}#watch=${deflateRawSync(Buffer.from(text)).toString('base64url')}`;
const view = (page) => page.evaluate(() => window.YokeroPage.watchView);

// Taps the timeline of `page` at `part` of its width and waits for the seek to show its frame, the
// watching paused: the frame the seek reached.
async function seekOnTimeline(page, part) {
  const box = await page.$eval('#over', (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  await page.mouse.move(box.x + box.w / 2, box.y + box.h / 2);
  await waitFor(page, () => !document.getElementById('watch-bar').hidden, 'the watching controls');
  const line = await page.$eval('#timeline', (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  assert.ok(line.h >= 44, `the timeline's hit area is ${line.h} px high`);
  const before = (await view(page)).target;
  await page.mouse.click(line.x + line.w * part, line.y + line.h / 2);
  await waitFor(page, (n) => window.YokeroPage.watchView.target !== n, 'the seek to begin', 20_000, before);
  await waitFor(page, () => {
    const v = window.YokeroPage.watchView;
    return !v.seeking && v.frame === v.target && window.yokero.frame === v.frame;
  }, 'the seek to show its frame', 60_000);
  return (await view(page)).frame;
}

// The frame yokero-sim writes for frame `frame` of `script`, in English as the page draws it here.
function simFrame(script, frame, name) {
  return sim.run(name, script, { lang: 'en', start: `${frame}f` }).firstFrame();
}

test('a seek on the timeline shows yokero-sim\'s frame, forward and back', async () => {
  const page = await openPage(served.browser, watchLink(dodge), { errors });
  await waitForFrames(page, 60, 'the watched stage');
  assert.equal((await view(page)).watching, true);
  assert.equal(await page.$eval('#rewind', (e) => e.hidden), true, 'no Rewind while watching');
  await page.keyboard.press('KeyP');
  await waitFor(page, () => window.YokeroPage.watchView.paused, 'the pause');
  const forward = await seekOnTimeline(page, 0.8);
  assert.ok(forward > 3000, `the seek forward reached frame ${forward}`);
  assertSamePixels(await readScreen(page), simFrame(dodge, forward, 'seek-forward'), 'seek-forward');
  const back = await seekOnTimeline(page, 0.3);
  assert.ok(back > 1000 && back < forward, `the seek back reached frame ${back}`);
  assertSamePixels(await readScreen(page), simFrame(dodge, back, 'seek-back'), 'seek-back');
  // A frame step while paused: the next frame, paused again.
  await page.click('#step');
  await waitFor(page, (n) => window.yokero.frame === n + 1, 'the frame step', 20_000, back);
  assert.equal((await view(page)).paused, true);
  assertSamePixels(await readScreen(page), simFrame(dodge, back + 1, 'step'), 'step');
  await page.close();
});

// The buttons of the watching controls, each with what the kit shows once it has acted.
const buttons = [
  {
    name: '+5 s',
    act: (page) => page.click('#forward5'),
    done: (v, before) => !v.seeking && v.frame === before.frame + 300,
  },
  {
    name: '−5 s',
    act: (page) => page.click('#back5'),
    done: (v, before) => !v.seeking && v.frame === Math.max(before.frame - 300, 0),
  },
  {
    name: 'speed ×4',
    act: (page) => page.select('#speed', '400'),
    done: (v) => v.speedPercent === 400,
  },
  {
    name: 'speed ×¼',
    act: (page) => page.select('#speed', '25'),
    done: (v) => v.speedPercent === 25,
  },
];

test('the watching buttons act through the kit', async () => {
  const page = await openPage(served.browser, watchLink(dodge), { errors });
  await waitForFrames(page, 400, 'the watched stage');
  await page.keyboard.press('KeyP');
  await waitFor(page, () => window.YokeroPage.watchView.paused, 'the pause');
  for (const button of buttons) {
    const before = await view(page);
    await page.mouse.move(10, 10);
    const box = await page.$eval('#over', (e) => e.getBoundingClientRect().toJSON());
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await waitFor(page, () => !document.getElementById('watch-bar').hidden, 'the watching controls');
    await button.act(page);
    await waitFor(page, `(${button.done.toString()})(window.YokeroPage.watchView, ${JSON.stringify(before)})`,
      button.name, 60_000);
  }
  await page.close();
});

test('the watching controls go after about two seconds and never show in a game played', async () => {
  const page = await openPage(served.browser, pageAddress(served.server), { errors });
  await waitForFrames(page, 3, 'the title');
  const box = await page.$eval('#over', (e) => e.getBoundingClientRect().toJSON());
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await sleep(100);
  assert.equal(await page.$eval('#watch-bar', (e) => e.hidden), true, 'no timeline in a game played');
  await page.close();
  const watched = await openPage(served.browser, watchLink(dodge), { errors });
  await waitForFrames(watched, 3, 'the watched stage');
  await watched.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await waitFor(watched, () => !document.getElementById('watch-bar').hidden, 'the watching controls');
  await waitFor(watched, () => document.getElementById('watch-bar').hidden, 'the controls gone', 10_000);
  await watched.close();
});

test('a game rewound with the button and with Backspace replays in yokero-sim to its last frame', async () => {
  const page = await openPage(served.browser, pageAddress(served.server), { errors });
  await waitForFrames(page, 3, 'the title');
  await page.keyboard.press('Space');
  await page.keyboard.down('ArrowRight');
  await waitForFrames(page, 200, 'some play');
  await page.keyboard.up('ArrowRight');
  await waitFor(page, () => window.YokeroPage.watchView && window.YokeroPage.watchView.rewindAvailable,
    'the rewind to be had');
  assert.equal(await page.$eval('#rewind', (e) => e.hidden), false, 'the Rewind button while playing');
  // Held: a step at once, then more while it is held.
  const button = await page.$eval('#rewind', (e) => e.getBoundingClientRect().toJSON());
  await page.mouse.move(button.x + button.width / 2, button.y + button.height / 2);
  await page.mouse.down();
  await waitFor(page, () => window.yokero.rewinds >= 2, 'two steps back while held');
  await page.mouse.up();
  await page.keyboard.down('ArrowDown');
  await waitForFrames(page, (await page.evaluate(() => window.yokero.frames)) + 60, 'play after the rewind');
  await page.keyboard.up('ArrowDown');
  const rewinds = await page.evaluate(() => window.yokero.rewinds);
  await page.keyboard.press('Backspace');
  await waitFor(page, (n) => window.yokero.rewinds === n + 1, 'the Backspace rewind', 20_000, rewinds);
  await waitForFrames(page, (await page.evaluate(() => window.yokero.frames)) + 30, 'play after it');
  const { recording } = await endAndReplay(sim, page, 'rewound', { rewound: true });
  assert.match(recording, /^# rewound from frame \d+ to frame \d+$/m);
  await page.close();
});

test('the pages raised no script error', () => {
  assert.deepEqual(errors, []);
});
