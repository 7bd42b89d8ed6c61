// Where everything goes in the viewport, at any size from 320 x 480 up, portrait or landscape: the bar
// (buttons and the line of keys) below the picture or beside it, whichever leaves the larger picture;
// with touch controls, the D-pad and the buttons under the picture in portrait and either side of it in
// landscape. The picture itself is laid out by the kit's own rule, the desktop's
// (kit/layout/frame_layout.h), in the room left for it, on whole device pixels.
'use strict';
(function (page) {
  const stage = document.getElementById('stage');
  const bar = document.getElementById('bar');
  const dpad = document.getElementById('dpad');
  const buttons = document.getElementById('buttons');

  // CSS pixels: the bar beside the picture, and the touch controls.
  const barBeside = 190;
  const controlsBelow = 190;
  const controlsBeside = 170;

  function place(element, box) {
    element.style.left = `${box.x}px`;
    element.style.top = `${box.y}px`;
    element.style.width = `${box.w}px`;
    element.style.height = `${box.h}px`;
    element.style.right = 'auto';
    element.style.bottom = 'auto';
  }

  // The bar's height at `width` CSS pixels, below the picture.
  function barHeight(width) {
    bar.classList.remove('beside');
    bar.style.width = `${width}px`;
    bar.style.height = 'auto';
    return Math.ceil(bar.getBoundingClientRect().height);
  }

  // The kit's layout of the frame in `room` (CSS pixels), in device pixels from the viewport's corner:
  // the room is cut to whole device pixels first.
  function layOut(room, ratio) {
    const x0 = Math.ceil(room.x * ratio);
    const y0 = Math.ceil(room.y * ratio);
    const w = Math.max(0, Math.floor((room.x + room.w) * ratio) - x0);
    const h = Math.max(0, Math.floor((room.y + room.h) * ratio) - y0);
    const field = (i) => page.module._yokero_frame_layout(w, h, i);
    return {
      sharp: field(0) === 1,
      scale: field(1),
      picture: { x: x0 + field(2), y: y0 + field(3), w: field(4), h: field(5) },
    };
  }

  // The rooms of one arrangement: the picture's, the bar's, and the touch controls'.
  function arrange(width, height, touch, beside) {
    if (touch && width > height) {
      const bh = barHeight(width);
      const side = Math.min(controlsBeside, Math.floor(width / 5));
      return {
        stage: { x: side, y: 0, w: width - 2 * side, h: height - bh },
        bar: { x: 0, y: height - bh, w: width, h: bh },
        dpad: { x: 0, y: 0, w: side, h: height - bh },
        buttons: { x: width - side, y: 0, w: side, h: height - bh },
      };
    }
    if (touch) {
      const bh = barHeight(width);
      const below = Math.min(controlsBelow, Math.floor(height / 3));
      return {
        stage: { x: 0, y: 0, w: width, h: height - bh - below },
        bar: { x: 0, y: height - bh, w: width, h: bh },
        dpad: { x: 0, y: height - bh - below, w: Math.floor(width / 2), h: below },
        buttons: { x: Math.floor(width / 2), y: height - bh - below, w: width - Math.floor(width / 2), h: below },
      };
    }
    if (beside) {
      const side = Math.min(barBeside, Math.floor(width / 3));
      return {
        stage: { x: 0, y: 0, w: width - side, h: height },
        bar: { x: width - side, y: 0, w: side, h: height, beside: true },
      };
    }
    const bh = barHeight(width);
    return { stage: { x: 0, y: 0, w: width, h: height - bh }, bar: { x: 0, y: height - bh, w: width, h: bh } };
  }

  // A square of `size` at the middle of `box`.
  function squareIn(box, size) {
    return { x: box.x + (box.w - size) / 2, y: box.y + (box.h - size) / 2, w: size, h: size };
  }

  page.fit = function () {
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const ratio = window.devicePixelRatio || 1;
    const touch = page.touchShown === true;
    let rooms = arrange(width, height, touch, false);
    let layout = page.module ? layOut(rooms.stage, ratio) : null;
    if (layout && !touch) {
      const beside = arrange(width, height, false, true);
      const other = layOut(beside.stage, ratio);
      if (other.picture.w > layout.picture.w) {
        rooms = beside;
        layout = other;
      }
    }
    place(stage, rooms.stage);
    place(bar, rooms.bar);
    bar.classList.toggle('beside', rooms.bar.beside === true);
    if (rooms.dpad) {
      const pad = Math.floor(Math.min(rooms.dpad.w, rooms.dpad.h) * 0.9);
      place(dpad, squareIn(rooms.dpad, pad));
      const size = Math.floor(Math.min(rooms.buttons.w, rooms.buttons.h) * 0.9);
      place(buttons, squareIn(rooms.buttons, size));
    }
    if (!layout) return;
    page.layout = { mode: layout.sharp ? 'sharp' : 'whole', scale: layout.scale, ...layout.picture, ratio };
    page.placeScreen(layout.picture, layout.sharp ? layout.scale : 1, layout.sharp, ratio);
  };

  window.addEventListener('resize', () => page.fit());
  document.addEventListener('fullscreenchange', () => page.fit());
  // A new devicePixelRatio (the browser zoomed, the window moved to another screen) without a new size.
  function watchRatio() {
    window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      page.fit();
      watchRatio();
    }, { once: true });
  }
  watchRatio();
})(window.YokeroPage = window.YokeroPage || {});
