// The page on every screen: viewport x devicePixelRatio -> the layout the kit gives (whole-number scale,
// or the sharp fit), the picture on whole device pixels, and everything inside the viewport, touch
// controls included where touch is used, none of it over the picture.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { PNG } from 'pngjs';
import { openPage, pageAddress, readScreen, servedPage, sleep, waitFor, waitForFrames } from './page.mjs';

const pages = {};

const served = servedPage();

// The page on a desktop, or on a touch device, resized row after row.
async function pageFor(touch) {
  if (!pages[touch]) {
    const viewport = { width: 800, height: 600, deviceScaleFactor: 1, isMobile: touch, hasTouch: touch };
    pages[touch] = await openPage(served.browser, pageAddress(served.server), { viewport });
    await waitForFrames(pages[touch], 3, 'the title');
  }
  return pages[touch];
}

// viewport (CSS pixels) x devicePixelRatio -> the mode and the whole-number scale the frame is drawn at.
const screens = [
  { width: 800, height: 600, ratio: 1, mode: 'whole', scale: 1 },
  { width: 800, height: 600, ratio: 2, mode: 'whole', scale: 2 },
  { width: 1366, height: 657, ratio: 1, mode: 'sharp', scale: 2 },  // a 1366 x 768 laptop's browser
  { width: 1920, height: 969, ratio: 1, mode: 'whole', scale: 2 },  // a maximised browser on 1080p
  { width: 1280, height: 720, ratio: 1.5, mode: 'whole', scale: 2 },
  { width: 1200, height: 900, ratio: 3, mode: 'whole', scale: 5 },
  { width: 320, height: 480, ratio: 1, mode: 'sharp', scale: 1 },  // below 1 x
  { width: 393, height: 851, ratio: 2.75, mode: 'sharp', scale: 2, touch: true },  // a phone, upright
  { width: 851, height: 393, ratio: 2.75, mode: 'whole', scale: 2, touch: true },  // ... on its side
  { width: 360, height: 640, ratio: 3, mode: 'sharp', scale: 2, touch: true },
  { width: 640, height: 360, ratio: 3, mode: 'sharp', scale: 2, touch: true },
  { width: 320, height: 480, ratio: 2, mode: 'whole', scale: 1, touch: true },
  { width: 480, height: 320, ratio: 2, mode: 'sharp', scale: 1, touch: true },
  { width: 1024, height: 768, ratio: 2, mode: 'sharp', scale: 3, touch: true },  // a tablet
];

// Within the browser's layout unit (1/64 CSS pixel), which it snaps to device pixels as it paints.
const near = (value, ratio) => Math.abs(value - Math.round(value)) <= ratio / 64 + 1e-3;
const inside = (r, width, height) => r.left >= -0.01 && r.top >= -0.01 && r.right <= width + 0.01 &&
  r.bottom <= height + 0.01;
const apart = (a, b) => a.right <= b.left + 0.01 || b.right <= a.left + 0.01 || a.bottom <= b.top + 0.01 ||
  b.bottom <= a.top + 0.01;

// What the browser painted, in device pixels: the picture exactly where the kit placed it, black around
// it; at a whole-number scale, every device pixel the frame's pixel under it. What the page says over the
// picture (the title's hint) is left out: it is not the frame's.
async function assertPainted(page, layout) {
  await page.$eval('#over', (e) => { e.style.visibility = 'hidden'; });
  const shot = PNG.sync.read(await page.screenshot({ type: 'png' }));
  await page.$eval('#over', (e) => { e.style.visibility = ''; });
  const at = (x, y) => shot.data.readUInt32BE((y * shot.width + x) * 4) >>> 8;
  const { x, y, w, h } = layout;
  for (const [px, py] of [[x, y], [x + w - 1, y], [x, y + h - 1], [x + w - 1, y + h - 1]]) {
    assert.equal(at(px, py), 0xFFFFFF, `the picture's corner (${px}, ${py}) is not the title's white`);
  }
  // Whole device pixels of the viewport only: at 2.75 a viewport of 393 CSS pixels ends in 0.75 of one.
  const [width, height] = await page.evaluate(() => [innerWidth, innerHeight].map((v) => Math.floor(v * devicePixelRatio)));
  for (const [px, py] of [[x - 1, y], [x + w, y], [x, y - 1], [x, y + h]]) {
    if (px >= 0 && py >= 0 && px < width && py < height) {
      assert.equal(at(px, py), 0, `(${px}, ${py}) beside the picture is not black`);
    }
  }
  if (layout.mode !== 'whole') return;
  const frame = await readScreen(page);
  let differing = 0;
  for (let dy = 0; dy < h; ++dy) {
    for (let dx = 0; dx < w; ++dx) {
      const f = (Math.floor(dy / layout.scale) * 640 + Math.floor(dx / layout.scale)) * 4;
      if (at(x + dx, y + dy) !== ((frame.data[f] << 16) | (frame.data[f + 1] << 8) | frame.data[f + 2])) ++differing;
    }
  }
  assert.equal(differing, 0, `${differing} device pixels are not their frame pixel`);
}

for (const s of screens) {
  test(`${s.width} x ${s.height} at ${s.ratio}${s.touch ? ', touch' : ''}: ${s.mode} at ${s.scale}`, async () => {
    const page = await pageFor(Boolean(s.touch));
    await page.setViewport({ width: s.width, height: s.height, deviceScaleFactor: s.ratio,
      isMobile: Boolean(s.touch), hasTouch: Boolean(s.touch) });
    // Emulation changes the ratio without the events a browser sends when it does.
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await waitFor(page, (w, r) => window.yokero.layout && window.innerWidth === w && window.yokero.layout.ratio === r,
      'the layout', 10_000, s.width, s.ratio);
    await sleep(100);
    const seen = await page.evaluate(() => {
      const box = (e) => e.getBoundingClientRect().toJSON();
      const screen = document.getElementById('screen');
      const shown = [...document.querySelectorAll('#bar button, #dpad, #buttons button, #screen, #line')]
        .filter((e) => e.getClientRects().length > 0);
      return {
        layout: window.yokero.layout,
        screen: box(screen),
        pixels: [screen.width, screen.height],
        rendering: getComputedStyle(screen).imageRendering,
        shown: shown.map((e) => ({ id: e.id || e.textContent, box: box(e) })),
        controls: ['dpad', 'buttons'].map((id) => document.getElementById(id))
          .filter((e) => !e.hidden).map(box),
        bar: box(document.getElementById('bar')),
        over: box(document.getElementById('over')),
        viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight],
      };
    });
    const { layout, screen } = seen;
    assert.equal(layout.mode, s.mode);
    assert.equal(layout.scale, s.scale);
    // On whole device pixels, at the size the kit gave.
    for (const v of [screen.left, screen.top, screen.width, screen.height]) {
      assert.ok(near(v * s.ratio, s.ratio), `${v} CSS px is not a whole number of device pixels`);
    }
    assert.equal(Math.round(screen.width * s.ratio), layout.w);
    assert.equal(Math.round(screen.height * s.ratio), layout.h);
    if (s.mode === 'whole') {
      assert.deepEqual([layout.w, layout.h], [640 * s.scale, 480 * s.scale]);
      assert.deepEqual(seen.pixels, [640, 480]);
      assert.equal(seen.rendering, 'pixelated');
    } else {
      assert.ok(Math.abs(layout.w * 3 - layout.h * 4) <= 4, `${layout.w} x ${layout.h} is not 4:3`);
      assert.deepEqual(seen.pixels, [640 * s.scale, 480 * s.scale]);
      assert.ok(layout.w <= 640 * s.scale && layout.w > 640 * (s.scale - 1), 'drawn at the wrong scale');
    }
    // Everything inside the viewport; nothing over the picture.
    for (const { id, box } of seen.shown) {
      assert.ok(inside(box, ...seen.viewport), `${id} is out of the viewport: ${JSON.stringify(box)}`);
    }
    assert.ok(apart(screen, seen.bar), 'the bar is over the picture');
    // What the page says over the picture lies on it, within the browser's layout unit.
    for (const side of ['left', 'top', 'width', 'height']) {
      assert.ok(Math.abs(seen.over[side] - screen[side]) <= 1 / 64 + 1e-3,
        `the page's notices are off the picture: ${side} ${seen.over[side]}, not ${screen[side]}`);
    }
    await assertPainted(page, layout);
    assert.equal(seen.controls.length, s.touch ? 2 : 0, 'touch controls');
    for (const control of seen.controls) assert.ok(apart(screen, control), 'a touch control is over the picture');
  });
}
