// Loading the game where the player can see it: a bar with the bytes loaded over the total from the
// first byte on, then the title. The program (yokero.wasm, compiled while it downloads) and what the
// first frame needs (yokero.data) are fetched side by side, then Emscripten's glue (yokero.js) runs and
// is handed both. The five music loops come after the first frame (music/), each put into the game's
// files as it arrives; the kit plays them from where their loop has got to. A load that fails says in
// one plain line what failed and what to do.
'use strict';
(function (page) {
  const box = document.getElementById('loading');
  const bar = document.getElementById('progress');
  const line = document.getElementById('loading-line');

  // The bytes of each file the first frame waits for, as the build wrote them into index.html.
  const sizes = Object.fromEntries(box.dataset.files.split(' ').map((entry) => {
    const [name, bytes] = entry.split(':');
    return [name, Number(bytes)];
  }));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  const loaded = {};
  const megabytes = (bytes) => (bytes / 1e6).toFixed(1);

  function progress(name, bytes) {
    if (page.loadFailed) return;
    loaded[name] = Math.min(bytes, sizes[name] || bytes);
    const done = Object.values(loaded).reduce((a, b) => a + b, 0);
    bar.value = total > 0 ? done / total : 0;
    line.textContent = `Loading the game: ${megabytes(done)} of ${megabytes(total)} MB`;
  }

  class LoadError extends Error {}

  const again = 'then reload the page';
  const networkFailed = (name) => new LoadError(
    `${name} could not be loaded: the connection failed or something blocked it. Check the connection, ${again}.`);

  // The page stops with `what` in plain words where the picture would be.
  page.failLoad = function (what) {
    if (page.loadFailed) return;
    page.loadFailed = what;
    box.hidden = false;
    box.classList.add('failed');
    bar.hidden = true;
    line.setAttribute('role', 'alert');
    line.textContent = what;
  };

  async function fetchChecked(name) {
    let response;
    try {
      response = await fetch(name, { credentials: 'same-origin' });
    } catch {
      throw networkFailed(name);
    }
    if (!response.ok) {
      throw new LoadError(`${name} could not be loaded (the server answered ${response.status}` +
        `${response.statusText ? ` ${response.statusText}` : ''}). Check that every file of the game is on ` +
        `the server, ${again}.`);
    }
    return response;
  }

  // The bytes of `name`, counted into the bar as they come when it is one of the first frame's.
  async function fetchBytes(name) {
    const response = await fetchChecked(name);
    const chunks = [];
    let got = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        got += value.length;
        if (name in sizes) progress(name, got);
      }
    } catch {
      throw networkFailed(name);
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // The program, compiled as it downloads. A file that is not this game's program, or a site whose
  // Content-Security-Policy forbids compiling it, is told apart from a failed download.
  async function compileProgram() {
    const name = 'yokero.wasm';
    const response = await fetchChecked(name);
    let got = 0;
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        got += chunk.length;
        progress(name, got);
        controller.enqueue(chunk);
      },
    }));
    const streamed = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
    try {
      if (WebAssembly.compileStreaming) return await WebAssembly.compileStreaming(streamed);
      return await WebAssembly.compile(await streamed.arrayBuffer());
    } catch (error) {
      if (/Content.Security.Policy|unsafe-eval/i.test(error.message)) {
        throw new LoadError('The site\'s Content-Security-Policy does not let the game\'s program run: it must ' +
          'allow \'wasm-unsafe-eval\' in script-src.');
      }
      if (!(error instanceof WebAssembly.CompileError)) throw networkFailed(name);
      throw new LoadError(`${name} is not this game's program (it cannot be compiled). Put the game's files on ` +
        `the server again, ${again}.`);
    }
  }

  async function fetchData() {
    const name = 'yokero.data';
    const bytes = await fetchBytes(name);
    if (bytes.length !== sizes[name]) {
      throw new LoadError(`${name} is damaged or belongs to another build of the game (${bytes.length} bytes, ` +
        `${sizes[name]} expected). Put the game's files on the server again, ${again}.`);
    }
    return bytes.buffer;
  }

  function loadGlue() {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'yokero.js';
      script.onload = () => {
        progress('yokero.js', sizes['yokero.js']);
        resolve();
      };
      script.onerror = () => reject(networkFailed('yokero.js'));
      document.body.append(script);
    });
  }

  // Loads and starts the game on `module` (Emscripten's Module). Resolves once the glue runs.
  page.load = async function (module) {
    if (location.protocol === 'file:') {
      page.failLoad('This page was opened as a file, and a browser does not let such a page load its game. ' +
        'Serve its folder with a web server (tools/build/web.sh serve, or any static host) and open that address.');
      return;
    }
    progress('yokero.wasm', 0);
    try {
      // Side by side; whichever fails first says so.
      const [compiled, packed] = await Promise.all([compileProgram(), fetchData()]);
      module.getPreloadedPackage = () => packed;
      module.instantiateWasm = (imports, receive) => {
        WebAssembly.instantiate(compiled, imports)
          .then((instance) => receive(instance, compiled))
          .catch((error) => page.failLoad(`The game's program could not start (${error.message}), ${again}.`));
        return {};
      };
      await loadGlue();
    } catch (error) {
      page.failLoad(error instanceof LoadError ? error.message : `The game could not load (${error}), ${again}.`);
    }
  };

  // The first frame is on the screen: the bar goes, and the music starts to come.
  page.firstFrameShown = function () {
    box.hidden = true;
    document.getElementById('screen').hidden = false;
    page.fetchMusic();
  };

  // The sound files the page brings after the first frame, as the game names them.
  const later = box.dataset.later.split(' ').filter((name) => name);
  page.soundsComing = later.map((name) => `音楽/${name}`);

  // One loop after another, in the order the stage plays them. Should one fail, the game plays on
  // without the music that has not come, and the page says so.
  page.fetchMusic = async function () {
    for (const name of later) {
      try {
        const bytes = await fetchBytes(`music/${name}`);
        page.module.FS.writeFile(`/音楽/${name}`, bytes);
        page.module.arrivedFiles.push(`音楽/${name}`);
      } catch {
        page.say(`The music could not be loaded (music/${name}): the game plays on without it.`);
        return;
      }
    }
  };
})(window.YokeroPage = window.YokeroPage || {});
