// The page as it loads, and as a host serves it: the bar counts the bytes from the first paint on, the
// first frame comes before the music, a failed load says in one line what failed, and the page plays
// under a strict Content-Security-Policy, from the zip `tools/build/web.sh dist` writes, with its
// description and preview picture in place.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { launchChromium, openPage, pageAddress, root, serve, sleep, waitFor, waitForFrames } from './page.mjs';

const strictPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
let server;
let strictServer;
let browser;
const unpacked = mkdtempSync(join(tmpdir(), 'yokero-web-dist-'));

// The zip for a static host, unpacked as the host does: the strict server serves that.
function unpackDist() {
  const zip = join(unpacked, 'yokero-web.zip');
  const run = (command, args) => {
    const done = spawnSync(command, args, { encoding: 'utf8' });
    assert.equal(done.status, 0, `${command} ${args.join(' ')}: ${done.stderr}`);
  };
  run('bash', [join(root, 'tools', 'build', 'web.sh'), 'dist', zip]);
  run('/usr/bin/python3', ['-m', 'zipfile', '-e', zip, join(unpacked, 'site')]);
  assert.ok(existsSync(join(unpacked, 'site', 'index.html')), 'no index.html at the zip\'s root');
  assert.ok(!existsSync(join(unpacked, 'site', 'cmake')), 'the build\'s own folder is in the zip');
  return join(unpacked, 'site');
}

before(async () => {
  const site = unpackDist();
  [server, strictServer] = await Promise.all([serve(), serve({ csp: strictPolicy, folder: site })]);
  browser = await launchChromium(puppeteer);
});

after(async () => {
  await browser?.close();
  server?.stop();
  strictServer?.stop();
  rmSync(unpacked, { recursive: true, force: true });
});

test('the bar counts the bytes from the first paint, and the first frame comes before the music', async () => {
  const page = await browser.newPage();
  const client = await page.createCDPSession();
  // A slow line, so that the bar has something to show.
  await client.send('Network.emulateNetworkConditions',
    { offline: false, latency: 20, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
  await page.evaluateOnNewDocument(() => {
    window.barSeen = [];
    const look = () => {
      const bar = document.getElementById('progress');
      if (bar && !bar.hidden && document.getElementById('screen').hidden) {
        window.barSeen.push([bar.position, document.getElementById('loading-line').textContent]);
      }
      if (!window.yokero || window.yokero.frames === 0) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(pageAddress(server));
  await waitForFrames(page, 1, 'the first frame', 60_000);
  const seen = await page.evaluate(() => window.barSeen);
  assert.ok(seen.length > 0 && seen[0][1] !== '', 'the bar was not there from the first paint');
  const fractions = [...new Set(seen.map(([position]) => position).filter((p) => p > 0 && p < 1))];
  assert.ok(fractions.length >= 3, `the bar moved through ${fractions.length} values`);
  assert.ok(seen.some(([, text]) => /^Loading the game: [\d.]+ of [\d.]+ MB$/.test(text)), 'no bytes said');
  // What came before the first frame, and the music after it.
  const { before, music, firstFrameAt } = await page.evaluate(() => {
    const at = window.yokero.firstFrameAt;
    const resources = performance.getEntriesByType('resource');
    const navigation = performance.getEntriesByType('navigation')[0];
    return {
      firstFrameAt: at,
      before: navigation.transferSize + resources.filter((r) => r.responseEnd <= at)
        .reduce((sum, r) => sum + r.transferSize, 0),
      music: resources.filter((r) => r.name.includes('/music/')).map((r) => r.startTime),
    };
  });
  assert.ok(before <= 1.2e6, `${before} bytes on the wire before the first frame`);
  await waitFor(page, () => performance.getEntriesByType('resource').filter((r) => r.name.includes('/music/')).length === 5,
    'the five music loops', 60_000);
  assert.ok(music.every((start) => start >= firstFrameAt), 'music fetched before the first frame');
  await page.close();
});

// Each way the load can fail, and the one line it gives. A request is blocked, or answered otherwise,
// on its way; the page opened as a file needs no server at all.
const failures = [
  { name: 'the program blocked', file: 'yokero.wasm', answer: 'abort', line: /^yokero\.wasm could not be loaded: the connection failed/ },
  { name: 'the data blocked', file: 'yokero.data', answer: 'abort', line: /^yokero\.data could not be loaded: the connection failed/ },
  { name: 'the glue blocked', file: 'yokero.js', answer: 'abort', line: /^yokero\.js could not be loaded/ },
  { name: 'the data missing', file: 'yokero.data', answer: 404, line: /^yokero\.data could not be loaded \(the server answered 404\b.*every file/ },
  { name: 'not a program', file: 'yokero.wasm', answer: 'not wasm', line: /^yokero\.wasm is not this game's program/ },
  { name: 'data of another build', file: 'yokero.data', answer: 'short', line: /^yokero\.data is damaged or belongs to another build/ },
  { name: 'no wasm-unsafe-eval', csp: "script-src 'self'", line: /Content-Security-Policy .*'wasm-unsafe-eval'/ },
  { name: 'opened as a file', fromFile: true, line: /^This page was opened as a file.*web server/ },
];

for (const failure of failures) {
  test(`a failed load says what failed: ${failure.name}`, async () => {
    const cspServer = failure.csp ? await serve({ csp: failure.csp }) : null;
    const page = await browser.newPage();
    try {
      if (failure.file) {
        await page.setRequestInterception(true);
        page.on('request', (request) => {
          if (!request.url().endsWith(`/${failure.file}`)) {
            request.continue();
          } else if (failure.answer === 'abort') {
            request.abort('blockedbyclient');
          } else if (failure.answer === 404) {
            request.respond({ status: 404, contentType: 'text/plain', body: 'Not found' });
          } else {
            request.respond({ status: 200, contentType: 'application/octet-stream', body: 'not what was asked for' });
          }
        });
      }
      const address = failure.fromFile ? pathToFileURL(join(root, 'build-web', 'index.html')).href
        : pageAddress(cspServer || server);
      await page.goto(address);
      await waitFor(page, () => window.yokero && window.yokero.loadFailed !== null, 'the failure', 30_000);
      const shown = await page.evaluate(() => {
        const line = document.getElementById('loading-line');
        return { text: line.textContent, visible: line.getBoundingClientRect().height > 0 };
      });
      assert.match(shown.text, failure.line);
      assert.ok(shown.visible, 'the line is not shown');
      assert.equal(await page.evaluate(() => window.yokero.frames), 0);
    } finally {
      await page.close();
      cspServer?.stop();
    }
  });
}

test('from the dist zip, under a strict Content-Security-Policy, the page plays, its music comes and nothing is refused', async () => {
  const refused = [];
  const errors = [];
  const page = await openPage(browser, pageAddress(strictServer), {
    errors,
    setUp: (p) => p.evaluateOnNewDocument(() => {
      window.refused = [];
      document.addEventListener('securitypolicyviolation', (e) => window.refused.push(`${e.violatedDirective} ${e.blockedURI}`));
    }),
  });
  page.on('console', (message) => {
    if (/Content Security Policy/i.test(message.text())) refused.push(message.text());
  });
  await waitForFrames(page, 3, 'the title');
  // The page's own style holds: the bar sits at the bottom of the viewport.
  const bar = await page.evaluate(() => document.getElementById('bar').getBoundingClientRect().bottom);
  assert.equal(bar, 600);
  await page.keyboard.press('Space');
  await waitFor(page, () => window.yokero.audioState === 'running', 'the sound');
  await waitFor(page, () => performance.getEntriesByType('resource').filter((r) => r.name.includes('/music/')).length === 5,
    'the music', 60_000);
  await sleep(500);
  assert.deepEqual([...refused, ...(await page.evaluate(() => window.refused))], []);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a link to the page has its description and its preview picture', async () => {
  const page = await browser.newPage();
  await page.goto(server.url);
  const meta = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('meta[name], meta[property]')]
    .map((m) => [m.getAttribute('name') || m.getAttribute('property'), m.content])));
  assert.match(meta.description, /87-second stage/);
  assert.equal(meta['og:title'], 'Yokero');
  assert.ok(meta['og:description'].length > 20);
  const preview = await page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    return [image.naturalWidth, image.naturalHeight];
  }, meta['og:image']);
  assert.deepEqual(preview, [640, 480]);
  await page.close();
});
