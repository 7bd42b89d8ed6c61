// The controls of a watched recording and of a game played, over the picture and in the bar, never in
// the game's frame. Watching: the timeline (the recording's length and the moment shown; a tap or a drag
// seeks), the speeds, 5 s back and on, the pause and a frame step while paused, and a long seek's progress
// with its cancel. They show when the pointer moves over the picture, at a tap on it or a watch key, and go
// after about two seconds (not while paused, seeking, dragging or under the pointer). Playing: the Rewind
// button over the picture's corner, which steps back as long as it is held, with the mouse or a finger. Each asks the kit through
// the program's exported functions (page_program.cpp), which the game acts on at its next pump, so they
// may be called while the game waits.
'use strict';
(function (page) {
  const over = document.getElementById('over');
  const bar = document.getElementById('watch-bar');
  const timeline = document.getElementById('timeline');
  const done = document.getElementById('timeline-done');
  const knob = document.getElementById('timeline-knob');
  const moment = document.getElementById('moment');
  const seeking = document.getElementById('seeking');
  const seekingLine = document.getElementById('seeking-line');
  const cancel = document.getElementById('seek-cancel');
  const back = document.getElementById('back5');
  const forward = document.getElementById('forward5');
  const pause = document.getElementById('pause');
  const step = document.getElementById('step');
  const speed = document.getElementById('speed');
  const rewind = document.getElementById('rewind');
  // How long the controls stay after the last move, tap or key; how often a held Rewind steps back (as
  // Backspace held does); the frames of 5 s.
  const shownMs = 2000;
  const rewindEveryMs = 250;
  const fiveSeconds = 300;

  // What the kit says now (kit/watch.h's WatchView and kit/rewind.h's RewindView), read each animation
  // frame while a game runs.
  page.watchView = null;
  let hideTimer = 0;
  let dragging = null;  // the frame the timeline's drag points at, while it drags
  let overBar = false;

  function game() {
    const module = page.module;
    return module && module.calledRun && page.ended === null && module._yokero_watch_view ? module : null;
  }

  function readView() {
    const module = game();
    if (!module) return null;
    module._yokero_watch_view();
    return module.watchView || null;
  }

  // 1:27.73: minutes, seconds and hundredths of the frames' time at 60 a second.
  function clock(frames) {
    const hundredths = Math.floor((Math.max(frames, 0) * 100) / 60);
    const seconds = Math.floor(hundredths / 100);
    const two = (n) => String(n).padStart(2, '0');
    return `${Math.floor(seconds / 60)}:${two(seconds % 60)}.${two(hundredths % 100)}`;
  }

  // The frame under the pointer on the timeline.
  function frameAt(event, view) {
    const box = timeline.getBoundingClientRect();
    const part = Math.min(Math.max((event.clientX - box.left) / box.width, 0), 1);
    return Math.round(part * Math.max(view.length - 1, 0));
  }

  function keepShown(view) {
    return view && (view.paused || view.seeking || dragging !== null || overBar);
  }

  // Shows the watching controls for a while (a move, a tap, a key), when a recording is watched.
  page.showWatchControls = function () {
    const view = page.watchView;
    if (!view || !view.watching) return;
    bar.hidden = false;
    over.classList.add('controls');
    clearTimeout(hideTimer);
    hideTimer = setTimeout(function hide() {
      if (keepShown(page.watchView)) {
        hideTimer = setTimeout(hide, shownMs);
        return;
      }
      bar.hidden = true;
      over.classList.remove('controls');
    }, shownMs);
  };

  function hideWatchControls() {
    clearTimeout(hideTimer);
    bar.hidden = true;
    over.classList.remove('controls');
  }

  function show(view) {
    const shown = dragging !== null ? dragging : view.seeking ? view.target : view.frame;
    const last = Math.max(view.length - 1, 1);
    const part = Math.min(Math.max(shown / last, 0), 1);
    done.style.width = `${part * 100}%`;
    knob.style.left = `${part * 100}%`;
    moment.textContent = `${clock(shown)} / ${clock(view.length)}`;
    timeline.setAttribute('aria-valuemax', String(view.length));
    timeline.setAttribute('aria-valuenow', String(shown));
    timeline.setAttribute('aria-valuetext', clock(shown));
    seeking.hidden = !view.seeking;
    if (view.seeking) {
      const percent = view.target > 0 ? Math.floor((Math.max(view.frame, 0) * 100) / view.target) : 0;
      seekingLine.textContent = `Seeking to ${clock(view.target)}… ${Math.min(percent, 99)} %`;
    }
    pause.textContent = view.paused ? 'Play' : 'Pause';
    pause.setAttribute('aria-pressed', String(view.paused));
    step.disabled = !view.paused;
    if (document.activeElement !== speed) speed.value = String(view.speedPercent);
    if (view.seeking || view.paused) page.showWatchControls();
  }

  function update() {
    const view = readView();
    const was = page.watchView;
    page.watchView = view;
    if (!view || !view.watching) {
      if (was && was.watching) hideWatchControls();
    } else {
      show(view);
    }
    const playing = view !== null && view.rewindAvailable;
    rewind.hidden = !playing;
    if (playing) {
      rewind.disabled = view.rewindOff;
      rewind.title = view.rewindOff ? `Rewind is off: ${view.rewindWhyOff}` : 'Hold to step back a second at a time';
    } else {
      stopRewinding();
    }
    requestAnimationFrame(update);
  }

  function act(name, ...args) {
    const module = game();
    if (!module) return;
    module[name](...args);
    page.showWatchControls();
  }

  // The picture: a move over it or a tap on it shows the controls.
  function onPicture(event) {
    const box = over.getBoundingClientRect();
    return event.clientX >= box.left && event.clientX < box.right && event.clientY >= box.top &&
      event.clientY < box.bottom;
  }
  document.addEventListener('pointermove', (event) => {
    if (onPicture(event)) page.showWatchControls();
  });
  document.addEventListener('pointerdown', (event) => {
    if (onPicture(event)) page.showWatchControls();
  }, true);
  bar.addEventListener('pointerenter', () => {
    overBar = true;
  });
  bar.addEventListener('pointerleave', () => {
    overBar = false;
  });

  // A watch key (the window's own keys the page's game handles) shows them too.
  const windowCodes = new Set(page.windowKeys.map((k) => k.key));
  window.addEventListener('keydown', (event) => {
    if (windowCodes.has(event.code)) page.showWatchControls();
  });

  // The timeline: a tap or a drag, touch or mouse; the seek when it lets go.
  timeline.addEventListener('pointerdown', (event) => {
    const view = page.watchView;
    if (!view || !view.watching) return;
    event.preventDefault();
    timeline.setPointerCapture(event.pointerId);
    dragging = frameAt(event, view);
    show(view);
  });
  timeline.addEventListener('pointermove', (event) => {
    if (dragging === null || !page.watchView) return;
    dragging = frameAt(event, page.watchView);
    show(page.watchView);
  });
  timeline.addEventListener('pointerup', (event) => {
    if (dragging === null || !page.watchView) return;
    const frame = frameAt(event, page.watchView);
    dragging = null;
    act('_yokero_seek', frame);
  });
  const dropDrag = () => {
    dragging = null;
  };
  timeline.addEventListener('pointercancel', dropDrag);
  timeline.addEventListener('lostpointercapture', dropDrag);

  cancel.addEventListener('click', () => act('_yokero_cancel_seek'));
  back.addEventListener('click', () => {
    if (page.watchView) act('_yokero_seek', Math.max(page.watchView.frame - fiveSeconds, 0));
  });
  forward.addEventListener('click', () => {
    if (page.watchView) act('_yokero_seek', page.watchView.frame + fiveSeconds);
  });
  pause.addEventListener('click', () => {
    if (page.watchView) act('_yokero_pause', page.watchView.paused ? 0 : 1);
  });
  step.addEventListener('click', () => act('_yokero_frame_step'));
  speed.addEventListener('change', () => act('_yokero_speed', Number(speed.value)));

  // Rewind: a step back at once, then one every quarter of a second while it is held.
  let rewindTimer = 0;
  function stopRewinding() {
    clearInterval(rewindTimer);
    rewindTimer = 0;
    rewind.classList.remove('held');
  }
  rewind.addEventListener('pointerdown', (event) => {
    if (rewind.disabled) return;
    event.preventDefault();
    rewind.setPointerCapture(event.pointerId);
    stopRewinding();
    rewind.classList.add('held');
    act('_yokero_rewind');
    rewindTimer = setInterval(() => act('_yokero_rewind'), rewindEveryMs);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) rewind.addEventListener(type, stopRewinding);
  rewind.addEventListener('contextmenu', (event) => event.preventDefault());
  // From the keyboard (Tab to it, then Enter), one step a press: a click without a pointer.
  rewind.addEventListener('click', (event) => {
    if (event.detail === 0) act('_yokero_rewind');
  });

  requestAnimationFrame(update);
})(window.YokeroPage = window.YokeroPage || {});
