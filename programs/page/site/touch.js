// Touch controls: a D-pad for the left thumb and a button for each other action with a touch control
// (jump, Super form, Beam, back to the title) for the right, made from actions.js and shown where touch
// is used (a phone or tablet from the start, any screen once it is touched). They are one more source of
// the Key snapshot, as a pad is: the kit reads them every frame (Module.readTouch), and a tap shorter
// than a frame still counts once.
'use strict';
(function (page) {
  // The actions with a touch control, in the order of their bits as kit/web/touch_controls.h reads them.
  const touched = page.actions.filter((action) => action.touch !== '');
  const bits = touched.map((action) => action.name);
  const bit = (name) => 1 << bits.indexOf(name);
  const dpad = document.getElementById('dpad');
  const buttons = document.getElementById('buttons');
  // The D-pad's arms, placed by their names (page.css), and the buttons, each with its action's face.
  for (const action of touched) {
    const control = document.createElement(action.touch === 'dpad' ? 'span' : 'button');
    control.textContent = action.label;
    if (action.touch === 'dpad') {
      control.className = action.name;
      dpad.append(control);
    } else {
      control.type = 'button';
      control.dataset.touch = action.name;
      buttons.append(control);
    }
  }
  const held = new Map();  // pointer id -> the bits it holds
  let holding = 0;
  let pressed = 0;  // pressed since the kit last read

  function update() {
    const before = holding;
    holding = 0;
    for (const b of held.values()) holding |= b;
    pressed |= holding & ~before;
    for (const span of dpad.children) span.classList.toggle('held', (holding & bit(span.className.split(' ')[0])) !== 0);
    for (const button of buttons.children) button.classList.toggle('held', (holding & bit(button.dataset.touch)) !== 0);
  }

  // The D-pad's directions by where the thumb is: eight sectors around its middle, none at the middle.
  function directions(event) {
    const box = dpad.getBoundingClientRect();
    const dx = (event.clientX - box.left) / box.width - 0.5;
    const dy = (event.clientY - box.top) / box.height - 0.5;
    if (Math.hypot(dx, dy) < 0.12) return 0;
    const sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));  // -4 .. 4, 0 right, 2 down
    const toward = [bit('left'), bit('left') | bit('up'), bit('up'), bit('up') | bit('right'), bit('right'),
      bit('right') | bit('down'), bit('down'), bit('down') | bit('left'), bit('left')];
    return toward[sector + 4];
  }

  function hold(element, read) {
    element.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      element.setPointerCapture(event.pointerId);
      held.set(event.pointerId, read(event));
      update();
    });
    element.addEventListener('pointermove', (event) => {
      if (!held.has(event.pointerId)) return;
      held.set(event.pointerId, read(event));
      update();
    });
    const release = (event) => {
      if (held.delete(event.pointerId)) update();
    };
    element.addEventListener('pointerup', release);
    element.addEventListener('pointercancel', release);
    element.addEventListener('lostpointercapture', release);
    element.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  hold(dpad, directions);
  for (const button of buttons.children) hold(button, () => bit(button.dataset.touch));

  // What the kit reads each frame: the buttons held now, or pressed since it last read.
  page.readTouch = function () {
    const now = holding | pressed;
    pressed = 0;
    return now;
  };

  page.showTouch = function () {
    if (page.touchShown) return;
    page.touchShown = true;
    document.body.classList.add('touch');
    dpad.hidden = false;
    buttons.hidden = false;
    page.fit();
  };

  if (window.matchMedia('(pointer: coarse)').matches) page.showTouch();
  document.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') page.showTouch();
  }, true);
})(window.YokeroPage = window.YokeroPage || {});
