// Recordings on the page. Every game here is recorded as the desktop's `--record` writes it (the kit's
// script lines; /recording.script in the game's files). "Save recording" downloads it; "Copy link" puts
// it into the page's address after #watch=, deflated and in base64url, so that the server never sees it.
// A page opened with such a link, or given a .script file (the file picker, or dropped on the page),
// plays it as `yokero --replay` does: the file becomes the page's link and the page opens it. A link's
// `&t=` names the moment it starts at, as `yokero --start` takes it (seconds, 62.5, or frames, 3720f):
// "Copy link at this moment" writes the frame shown.
'use strict';
(function (page) {
  const saveButton = document.getElementById('save');
  const linkButton = document.getElementById('link');
  const linkNowButton = document.getElementById('link-now');
  const openButton = document.getElementById('open');
  const picker = document.getElementById('file');
  // The most a recording may hold: hours of play. A link that unpacks to more is refused.
  const maxBytes = 8 << 20;

  function base64url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64url(code) {
    const text = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(text, (c) => c.charCodeAt(0));
  }

  async function pack(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return base64url(new Uint8Array(await new Response(stream).arrayBuffer()));
  }

  // The text of a #watch= code, or an Error that says what is wrong with it.
  async function unpack(code) {
    let bytes;
    try {
      bytes = fromBase64url(code);
    } catch {
      throw new Error('it is not written as a link writes it');
    }
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const decoder = new TextDecoder('utf-8', { fatal: true });
    let text = '';
    try {
      for (let size = 0; ;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > maxBytes) throw new RangeError();
        text += decoder.decode(value, { stream: true });
      }
      return text + decoder.decode();
    } catch (error) {
      throw new Error(error instanceof RangeError ? 'it is longer than any recording' : 'it is damaged or cut short');
    }
  }

  // The address of this page without a link's recording.
  page.plainAddress = () => location.href.replace(/#.*$/, '');

  // The recording the page's address carries (#watch=), or null; its moment (&t=), as written, in
  // page.watchStart. A link that cannot be read is said so, and the page plays a game of its own instead.
  page.readWatchLink = async function () {
    const parameters = new URLSearchParams(location.hash.slice(1));
    const code = parameters.get('watch');
    if (code === null) return null;
    const start = parameters.get('t');
    page.watchStart = start === null ? undefined : start;
    try {
      return await unpack(code);
    } catch (error) {
      page.say(`The recording in this link cannot be read (${error.message}): a new game starts instead.`);
      return null;
    }
  };

  // The game so far: the page's own recording, or the recording it watches.
  page.recordingText = function () {
    if (page.watched !== undefined) return page.watched;
    const module = page.module;
    if (!module || !module.calledRun) return null;
    module._yokero_recording_flush();
    try {
      return module.FS.readFile('/recording.script', { encoding: 'utf8' });
    } catch {
      return null;
    }
  };

  // yokero-YYYYMMDD-HHMMSS.script, the game's start (its epoch) in UTC, as the recording's own header.
  function fileName(text) {
    const epoch = /^epoch (\d+)$/m.exec(text);
    const start = new Date(epoch ? Number(epoch[1]) * 1000 : Date.now());
    const two = (n) => String(n).padStart(2, '0');
    return `yokero-${start.getUTCFullYear()}${two(start.getUTCMonth() + 1)}${two(start.getUTCDate())}-` +
      `${two(start.getUTCHours())}${two(start.getUTCMinutes())}${two(start.getUTCSeconds())}.script`;
  }

  saveButton.addEventListener('click', () => {
    const text = page.recordingText();
    if (text === null) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = fileName(text);
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
  });

  // The frame the page shows, or -1 before the first.
  function frameShown() {
    const module = page.module;
    return module && module.calledRun ? module._yokero_current_frame() : -1;
  }

  // The frames a recording's lines read: its length, which a link's moment must lie before.
  function framesOf(text) {
    let frames = 0;
    for (const match of text.matchAll(/^(\d+) /gm)) frames += Number(match[1]);
    return frames;
  }

  // Puts the link to the game so far into the address and the clipboard: at the frame shown, `atMoment`.
  // A game played shows the frame that its next read completes, so the game so far reaches the one before
  // it: the link then names the last frame its recording holds.
  async function copyLink(atMoment) {
    const shown = atMoment ? frameShown() : -1;
    const text = page.recordingText();
    if (text === null) return;
    const frame = Math.min(shown, framesOf(text) - 1);
    const moment = frame >= 0 ? `&t=${frame}f` : '';
    const address = `${page.plainAddress()}#watch=${await pack(text)}${moment}`;
    history.replaceState(null, '', address);
    const link = moment ? 'The link to this game at this moment' : 'The link to this game';
    try {
      await navigator.clipboard.writeText(address);
      page.say(`${link} is copied: whoever opens it watches the game${moment ? ' from there' : ''}.`);
    } catch {
      page.say(`${link} is in the address bar: copy it from there.`);
    }
  }
  linkButton.addEventListener('click', () => copyLink(false));
  linkNowButton.addEventListener('click', () => copyLink(true));

  // Watches the recording in `file`: it becomes the page's link, and the page opens it.
  async function watchFile(file) {
    if (file.size > maxBytes) {
      page.say(`${file.name} is longer than any recording.`);
      return;
    }
    const address = `${page.plainAddress()}#watch=${await pack(await file.text())}`;
    history.replaceState(null, '', address);
    location.reload();
  }

  openButton.addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    if (picker.files.length > 0) watchFile(picker.files[0]);
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (file) watchFile(file);
  });

  // Saving and linking once there is a game to save.
  page.recordingReady = function () {
    saveButton.disabled = false;
    linkButton.disabled = false;
    linkNowButton.disabled = false;
  };
})(window.YokeroPage = window.YokeroPage || {});
