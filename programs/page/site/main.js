// Starts the page: reads a link's recording, makes Emscripten's Module with the page's side of the kit
// (kit/web/web_backend.cpp and programs/page/main.cpp call the functions named here), and loads the game.
// window.yokero tells what the page is doing, read-only, for whoever looks (the browser tests and the
// benchmark among them).
'use strict';
(function (page) {
  let frames = 0;
  let frame = -1;
  let rewinds = 0;
  let firstFrameAt = null;
  let workMs = 0;
  let presentMs = 0;
  const script = [];

  Object.defineProperty(window, 'yokero', {
    value: Object.freeze({
      // Frames presented, when the first was (ms after the page began to load), the milliseconds the game
      // worked on its frames in all and those spent showing them.
      get frames() { return frames; },
      // The number of the frame shown last, counted from 0 as yokero-sim counts them (a seek or a rewind
      // moves it), and the rewinds so far.
      get frame() { return frame; },
      get rewinds() { return rewinds; },
      get firstFrameAt() { return firstFrameAt; },
      get workMs() { return workMs; },
      get presentMs() { return presentMs; },
      // The game so far as yokero-sim's script: its epoch, then a line for each frame read, each inactive
      // spell and the close, as the kit hands them out.
      get script() { return script.map((l) => `${l}\n`).join(''); },
      // The recording "Save recording" downloads, or the one being watched until the player takes it over.
      get recording() { return page.recordingText(); },
      get watching() { return page.watched !== undefined; },
      get layout() { return page.layout ? { ...page.layout } : null; },
      get held() { return page.held; },
      get ended() { return page.ended; },
      get loadFailed() { return page.loadFailed || null; },
      get audioState() {
        const sdl = page.module && page.module.SDL2;
        return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
      },
      // The node whose output the player hears.
      get soundOutput() { return page.soundOutput(); },
    }),
  });

  function makeModule(watched) {
    return {
      canvas: document.getElementById('canvas'),
      soundsComing: page.soundsComing.join('\n'),
      arrivedFiles: [],
      watchScript: watched === null ? undefined : watched,
      watchStart: watched === null ? undefined : page.watchStart,
      playerActed: false,
      showFrame: page.showFrame,
      keepFrame: page.keepFrame,
      readTouch: page.readTouch,
      onSoundOpened: page.soundOpened,
      onHeld: page.showHeld,
      onMuted: page.soundSwitched,
      onTitleLine: page.titleLine,
      // The player took the watched recording over: the game and its recording are the player's now.
      onTookOver() {
        page.watched = undefined;
        page.sayKeys();
        page.markPlaying();
      },
      onRuntimeInitialized() {
        page.fit();
      },
      onFramePresented(count, work, present) {
        if (firstFrameAt === null) firstFrameAt = performance.now();
        frames = count;
        frame = page.module._yokero_current_frame();
        workMs += work;
        presentMs += present;
      },
      onScriptLine(text) {
        if (script.length === 0) page.recordingReady();
        script.push(text);
      },
      // The game starts again from its first line (a seek back), whose lines come again.
      onRestarted() {
        script.length = 0;
      },
      // A rewind took the game back from frame `from` to frame `to`: its lines are those of the first
      // `to` frames (a run that spans `to` shorter), after the header; what followed is gone.
      onRewound(from, to) {
        ++rewinds;
        let frames = 0;
        let kept = 0;
        for (; kept < script.length; ++kept) {
          const run = /^(\d+) (.*)$/.exec(script[kept]);
          if (run) {
            if (frames >= to) break;
            const count = Math.min(Number(run[1]), to - frames);
            script[kept] = `${count} ${run[2]}`;
            frames += count;
          } else if (!/^(epoch|lang|outline)\b/.test(script[kept]) && frames >= to) {
            break;
          }
        }
        script.length = kept;
      },
      onStartRefused: page.say,
      onWatchRefused(why) {
        page.watched = undefined;
        page.unmark();
        page.say(`The recording cannot be watched (${why}): a new game starts instead.`);
      },
      onGameEnded: page.gameEnded,
      onAbort(what) {
        if (frames === 0) page.failLoad(`The game stopped before it could start (${what}). Reload the page to try again.`);
        else page.say(`The game stopped: ${what}`);
      },
      print(text) { console.log(text); },
      printErr(text) { console.error(text); },
    };
  }

  async function start() {
    page.fit();
    const watched = await page.readWatchLink();
    if (watched !== null) {
      page.watched = watched;
      page.recordingReady();
      page.say('Watching a recording · a game key takes over · Escape: stop watching');
      page.markWatching();
    }
    page.module = makeModule(watched);
    window.Module = page.module;
    await page.load(page.module);
  }
  start();
})(window.YokeroPage = window.YokeroPage || {});
