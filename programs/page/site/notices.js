// What the page says over the picture, never in the game's frame: a short notice that goes after about
// two seconds (M: "Sound off", "Sound on"), the mark of a watched recording ("Watching", then "Playing"
// for a moment once the player takes it over), and the Title screen's hint under the game's own line,
// placed in the frame's pixels so that it sits under that line at any size. display.js places the box
// they are in (#over) on the picture.
'use strict';
(function (page) {
  const notice = document.getElementById('notice');
  const mark = document.getElementById('mark');
  const hint = document.getElementById('title-hint');
  // How long a notice, and the mark once the player has taken over, stay.
  const shownMs = 2000;
  const timers = new Map();

  // Shows `element` with `text`, for `ms` when given, else until told otherwise.
  function show(element, text, ms = 0) {
    clearTimeout(timers.get(element));
    element.textContent = text;
    element.hidden = false;
    // Started afresh, so that a notice said again fades from the start.
    element.classList.remove('fading');
    if (ms <= 0) return;
    void element.offsetWidth;
    element.style.animationDuration = `${ms}ms`;
    element.classList.add('fading');
    timers.set(element, setTimeout(() => {
      element.hidden = true;
    }, ms));
  }

  page.notify = (text) => show(notice, text, shownMs);

  // M in the game switched its sound off or on.
  page.soundSwitched = (muted) => page.notify(muted ? 'Sound off' : 'Sound on');

  page.markWatching = () => show(mark, 'Watching');
  page.markPlaying = () => show(mark, 'Playing', shownMs);
  page.unmark = function () {
    clearTimeout(timers.get(mark));
    mark.hidden = true;
  };

  // The kit says whether the frame it shows holds the Title screen's line.
  page.titleLine = function (shown) {
    hint.hidden = !shown || page.ended !== null;
  };
})(window.YokeroPage = window.YokeroPage || {});
