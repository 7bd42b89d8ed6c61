// The list of keys: ? or F1 shows it over the picture, made from actions.js (each of the game's actions
// with its key and its touch control, then the window's keys the page's game handles and the page's
// own). While it shows, the game is paused as P pauses it (the same pause: an inactive spell in the
// recording); ?, F1, P or Escape close it and the game plays on. Escape then only closes the list.
'use strict';
(function (page) {
  const panel = document.getElementById('help');
  const rows = document.getElementById('help-rows');

  // What each of the game's actions and the window's keys does, by its name in the kit's tables. A name
  // without a line here is shown as it is named there.
  const doings = {
    up: 'walk up',
    down: 'walk down',
    left: 'walk left',
    right: 'walk right',
    jump: 'start; jump',
    super: 'Super form',
    beam: 'Beam',
    title: 'back to the title after a defeat',
    quit: 'quit; stop watching a recording',
    pause: 'pause; play on',
    mute: 'sound off and on',
    rewind: 'while playing: held, a second back four times a second',
    seek: 'watching: 5 s back, 5 s on',
    ends: 'watching: to the start, to the last frame',
    step: 'watching, paused: one frame on',
    speed: 'watching: slower, faster (\u00d7\u00bc to \u00d78)',
  };
  // The page's own buttons that do what a window key does.
  const buttonsFor = {
    pause: 'Pause button, watching',
    rewind: 'Rewind button, held',
    seek: '\u22125 s and +5 s buttons',
    ends: 'the timeline',
    step: 'Frame +1 button',
    speed: 'the speed\'s list',
  };

  // A key as the player finds it on the keyboard, from its KeyboardEvent.code.
  const arrows = { ArrowUp: '\u2191', ArrowDown: '\u2193', ArrowLeft: '\u2190', ArrowRight: '\u2192' };
  const signs = { Minus: '-', Equal: '=', Period: '.', NumpadSubtract: 'keypad -', NumpadAdd: 'keypad +' };
  function keyName(code) {
    if (code in arrows) return arrows[code];
    if (code in signs) return signs[code];
    return code.replace(/^(Key|Digit)/, '');
  }

  function touchName(action) {
    if (action.touch === 'dpad') return `D-pad ${action.label}`;
    if (action.touch === 'button') return `${action.label} button`;
    return '';
  }

  function row(name, what, keys, touch) {
    const tr = document.createElement('tr');
    tr.dataset.name = name;
    for (const text of [keys, what, touch]) {
      const td = document.createElement('td');
      td.textContent = text;
      tr.append(td);
    }
    rows.append(tr);
  }

  for (const action of page.actions) {
    row(action.name, doings[action.name] || action.name, keyName(action.key), touchName(action));
  }
  // A window command with several keys is one row.
  const windowNames = [...new Set(page.windowKeys.map((k) => k.name))];
  for (const name of windowNames) {
    const keys = page.windowKeys.filter((k) => k.name === name).map((k) => keyName(k.key)).join(' or ');
    row(name, doings[name] || name, keys, buttonsFor[name] || '');
  }
  row('help', 'this list of keys', '? or F1', '');

  // The keys that close the list besides its own (pause and quit), and those that still act while it
  // shows (mute), as the tables name them.
  const codesOf = (list, name) => list.filter((k) => k.name === name).map((k) => k.key);
  const closing = new Set([...codesOf(page.windowKeys, 'pause'), ...codesOf(page.actions, 'quit')]);
  const acting = new Set(codesOf(page.windowKeys, 'mute'));

  page.helpShown = false;

  // Shows the list (`shown`) or closes it, pausing the game meanwhile.
  page.showHelp = function (shown) {
    if (shown === page.helpShown) return;
    page.helpShown = shown;
    panel.hidden = !shown;
    page.showHeld(page.heldAs);
    const module = page.module;
    if (module && module.calledRun && page.ended === null) module._yokero_pause(shown ? 1 : 0);
  };
  panel.addEventListener('click', () => page.showHelp(false));

  // The page's own keys for the list, before the game sees any key (keys.js asks first). True when the
  // press is the list's: the game and the browser then do nothing with it.
  page.helpKey = function (event, gameKey) {
    if (event.type !== 'keydown' || event.ctrlKey || event.altKey || event.metaKey) return false;
    if (event.key === '?' || event.code === 'F1') {
      if (!event.repeat) page.showHelp(!page.helpShown);
      return true;
    }
    if (!page.helpShown) return false;
    if (closing.has(event.code)) {
      page.showHelp(false);
      return true;
    }
    // M still switches the sound; the game's other keys wait until the list is closed.
    return gameKey && !acting.has(event.code);
  };
})(window.YokeroPage = window.YokeroPage || {});
