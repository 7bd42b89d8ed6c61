// The page's screen: where the game's frames are shown, at the layout layout.js asks the kit for.
// The kit hands each frame over as the canvas takes it (R, G, B, A bytes, opaque), so showing it is one
// copy; at the sharp fit the canvas holds the frame at a whole-number scale, drawn up from a frame-sized
// canvas, and the browser steps it down to the picture's size.
'use strict';
(function (page) {
  const screen = document.getElementById('screen');
  const over = document.getElementById('over');
  let context = screen.getContext('2d', { alpha: false });
  let frame = null;  // the frame-sized canvas behind a scaled screen
  let frameContext = null;
  let kept = null;  // the last frame, kept once the game has ended

  function scale() {
    return screen.width / 640;
  }

  function draw(image) {
    if (scale() === 1) {
      context.putImageData(image, 0, 0);
      return;
    }
    if (!frame) {
      frame = document.createElement('canvas');
      frame.width = 640;
      frame.height = 480;
      frameContext = frame.getContext('2d', { alpha: false });
    }
    frameContext.putImageData(image, 0, 0);
    context.drawImage(frame, 0, 0, screen.width, screen.height);
  }

  // The kit's present: `pixels` is a view of the program's memory, valid during this call only.
  page.showFrame = function (pixels, width, height) {
    if (width !== 640 || height !== 480 || !context) return false;
    draw(new ImageData(pixels, width, height));
    if (screen.hidden) page.firstFrameShown();
    return true;
  };

  // The game has ended: its last frame stays on the screen, also when the layout changes.
  page.keepFrame = function () {
    kept = (scale() === 1 ? context : frameContext).getImageData(0, 0, 640, 480);
  };

  // Places the screen at `picture` (device pixels from the viewport's corner), drawn at `prescale` times
  // the frame: whole-number scales show every frame pixel as a square; the sharp fit steps down smoothly.
  // The screen is 640 x 480 CSS pixels, moved and scaled onto the picture.
  page.placeScreen = function (picture, prescale, sharp, ratio) {
    const before = scale() === 1 ? context : frameContext;
    const shown = before && screen.width > 0 ? before.getImageData(0, 0, 640, 480) : null;
    if (screen.width !== 640 * prescale) {
      screen.width = 640 * prescale;
      screen.height = 480 * prescale;
      context = screen.getContext('2d', { alpha: false });
    }
    // Set again after any resize of the canvas, which forgets it.
    context.imageSmoothingEnabled = false;
    screen.className = sharp ? 'sharp' : 'whole';
    // A transform, which the browser applies in device pixels: left, top, width and height in CSS
    // pixels would be rounded to whole CSS pixels first at some ratios, a row or a column off.
    screen.style.transform = `translate(${picture.x / ratio}px, ${picture.y / ratio}px) ` +
      `scale(${picture.w / ratio / 640}, ${picture.h / ratio / 480})`;
    if (kept || shown) draw(kept || shown);
    // What the page says over the picture lies on it, in CSS pixels; --frame is a frame pixel's size in
    // them, so that the title's hint is placed and drawn in the frame's own measure.
    over.style.left = `${picture.x / ratio}px`;
    over.style.top = `${picture.y / ratio}px`;
    over.style.width = `${picture.w / ratio}px`;
    over.style.height = `${picture.h / ratio}px`;
    over.style.setProperty('--frame', String(picture.w / ratio / 640));
  };
})(window.YokeroPage = window.YokeroPage || {});
