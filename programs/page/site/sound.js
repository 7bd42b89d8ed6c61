// The page's sound: it starts once the player has pressed a key, tapped or clicked (a tap counts when
// the finger lifts: the browser does not let a page start its sound on touchstart), and the mute button
// silences it without stopping the game's clock. The kit hands over SDL's output when it opens it; the
// page routes it through a gain of its own.
'use strict';
(function (page) {
  const button = document.getElementById('mute');
  let output = null;  // { context, gain }
  let muted = false;
  try {
    muted = window.localStorage.getItem('yokero-muted') === '1';
  } catch {
    // No storage here (a sandboxed frame): the page starts with sound.
  }

  page.playerActed = function () {
    if (page.module) page.module.playerActed = true;
    const context = output && output.context;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  };
  for (const type of ['pointerup', 'touchend', 'click', 'mousedown']) {
    window.addEventListener(type, () => page.playerActed(), true);
  }

  page.soundOpened = function (context, node) {
    const gain = context.createGain();
    gain.gain.value = muted ? 0 : 1;
    node.disconnect();
    node.connect(gain);
    gain.connect(context.destination);
    output = { context, gain };
  };
  page.soundOutput = () => output && output.gain;

  function show() {
    button.textContent = muted ? 'Unmute' : 'Mute';
    button.setAttribute('aria-pressed', String(muted));
    if (output) output.gain.gain.value = muted ? 0 : 1;
  }
  page.setMuted = function (on) {
    muted = on;
    try {
      window.localStorage.setItem('yokero-muted', on ? '1' : '0');
    } catch {
      // Not remembered; it still holds for this page.
    }
    show();
  };
  button.addEventListener('click', () => page.setMuted(!muted));
  show();
})(window.YokeroPage = window.YokeroPage || {});
