// Recordings on the page. Every game here is recorded as the desktop's `--record` writes it (the kit's
// script lines; /recording.script in the game's files). "Save recording" downloads it; "Copy link" puts
// it into the page's address after #watch=, deflated and in base64url, so that the server never sees it.
// A page opened with such a link, or given a .script file (the file picker, or dropped on the page),
// plays it as `yokero --replay` does: the file becomes the page's link and the page opens it.
'use strict';
(function (page) {
  const saveButton = document.getElementById('save');
  const linkButton = document.getElementById('link');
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

  // The recording the page's address carries (#watch=), or null. A link that cannot be read is said
  // so, and the page plays a game of its own instead.
  page.readWatchLink = async function () {
    const code = new URLSearchParams(location.hash.slice(1)).get('watch');
    if (code === null) return null;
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

  linkButton.addEventListener('click', async () => {
    const text = page.recordingText();
    if (text === null) return;
    const address = `${page.plainAddress()}#watch=${await pack(text)}`;
    history.replaceState(null, '', address);
    try {
      await navigator.clipboard.writeText(address);
      page.say('The link to this game is copied: whoever opens it watches the game.');
    } catch {
      page.say('The link to this game is in the address bar: copy it from there.');
    }
  });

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
  };
})(window.YokeroPage = window.YokeroPage || {});
