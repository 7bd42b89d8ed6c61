// Which keys the game takes from the browser. SDL cancels the browser's own action for every key it
// sees, so a key the game does not read never reaches SDL: F5, F11, Tab, zoom and every Ctrl, Alt or Cmd
// shortcut stay the browser's. A game key is taken when it comes without Ctrl, Alt or Cmd; its release
// always reaches the game, so that no key stays held. ? and F1 are the page's own (help.js).
'use strict';
(function (page) {
  // KeyboardEvent.code of every key the game reads: each action's, and the window's own that the game
  // handles on the page too (pause, mute), as actions.js has them.
  const gameKeys = new Set([...page.actions, ...page.windowKeys].map((k) => k.key));

  function shortcut(event) {
    return event.ctrlKey || event.altKey || event.metaKey;
  }

  // Escape while the page is fullscreen (or has just left it) is the browser's way out of fullscreen:
  // it must never also end the game.
  function leavesFullscreen(event) {
    return event.code === 'Escape' && (document.fullscreenElement || performance.now() - page.leftFullscreenAt < 500);
  }

  function filter(event) {
    if (event.type === 'keydown' && leavesFullscreen(event)) {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      event.stopImmediatePropagation();
      return;
    }
    if (page.helpKey(event, gameKeys.has(event.code))) {
      event.preventDefault();
      event.stopImmediatePropagation();
      return;
    }
    if (gameKeys.has(event.code) && (event.type === 'keyup' || !shortcut(event))) {
      page.playerActed();
      return;
    }
    event.stopImmediatePropagation();
  }

  page.leftFullscreenAt = -Infinity;
  // Before SDL's own listeners, which are on the window too.
  for (const type of ['keydown', 'keyup', 'keypress']) window.addEventListener(type, filter, true);
})(window.YokeroPage = window.YokeroPage || {});
