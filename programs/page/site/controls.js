// The page's own buttons and lines: fullscreen (the whole page goes fullscreen and lays itself out
// again), the pause while the game is held, the end of a game with "Play again", and the line under the
// picture that says what happened. What is said over the picture is notices.js's.
'use strict';
(function (page) {
  const line = document.getElementById('line');
  const keys = line.textContent;
  const fullscreen = document.getElementById('fullscreen');
  const paused = document.getElementById('paused');
  const again = document.getElementById('again');

  // One plain line for the player, in place of the line of keys.
  page.say = function (text) {
    line.textContent = text;
    line.classList.add('notice');
    line.setAttribute('role', 'status');
  };
  page.sayKeys = function () {
    line.textContent = keys;
    line.classList.remove('notice');
  };

  if (!document.fullscreenEnabled) fullscreen.hidden = true;
  fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {
        page.say('The browser did not let the page go fullscreen.');
      });
    }
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) page.leftFullscreenAt = performance.now();
    fullscreen.textContent = document.fullscreenElement ? 'Leave fullscreen' : 'Fullscreen';
  });

  // The kit holds the game while the page is hidden or has lost the focus (another window, a click
  // outside a frame the page is shown in): the page says so, and a click brings the focus back. A game
  // the player paused (`held` 2) plays on with P.
  // The list of keys, while it shows, says what the pause would.
  page.held = false;
  page.heldAs = 0;
  page.showHeld = function (held) {
    page.held = !!held;
    page.heldAs = held;
    paused.hidden = !held || page.helpShown;
    paused.textContent = held === 2 ? 'Paused: P to play on' : 'Paused: click or press a key';
  };
  paused.addEventListener('click', () => window.focus());

  // The game has ended (`code` as the desktop's program exits). Play again opens the page afresh; after
  // a watched link, without the link's recording.
  page.ended = null;
  page.gameEnded = function (code) {
    page.ended = code;
    page.showHelp(false);
    page.showHeld(false);
    page.titleLine(false);
    page.unmark();
    if (code === 255) {
      const what = 'The game could not start (the browser\'s console says why).';
      if (document.getElementById('screen').hidden) page.failLoad(what);
      else page.say(what);
    } else if (page.watched !== undefined) {
      page.say('The recording has ended.');
    } else {
      page.say('The game has ended.');
    }
    again.hidden = false;
    again.focus();
  };
  again.addEventListener('click', () => {
    history.replaceState(null, '', page.plainAddress());
    location.reload();
  });
})(window.YokeroPage = window.YokeroPage || {});
