// Serves the built page as a static game host does: files only (no listing, nothing outside the
// folder), each with its type, compressed with gzip (level 9, made once per file) when the browser takes
// it and the type is worth it, with an ETag so that a second visit revalidates instead of downloading
// again. Node's own modules only.
//
//   node programs/page/serve.mjs FOLDER [--port N] [--csp POLICY]
//
// Listens on 127.0.0.1 only (port 0, the default, picks a free one) and prints
// "Serving HTTP on 127.0.0.1 port N" once it listens. --csp sends POLICY as the page's
// Content-Security-Policy, as a host that sets a strict one would.
import { createServer } from 'node:http';
import { readFileSync, realpathSync, statSync } from 'node:fs';
import { extname, join, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.ogg': 'audio/ogg',
  '.png': 'image/png',
  '.script': 'text/plain; charset=utf-8',
};
// Already compressed: gzip would only cost time.
const stored = new Set(['.ogg', '.png']);

function usage(message) {
  console.error(`serve.mjs: ${message}\nusage: node programs/page/serve.mjs FOLDER [--port N] [--csp POLICY]`);
  process.exit(2);
}

const args = process.argv.slice(2);
let folder = null;
let port = 0;
let policy = null;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--port') port = Number(args[++i]);
  else if (args[i] === '--csp') policy = args[++i];
  else if (folder === null) folder = args[i];
  else usage(`unexpected argument ${args[i]}`);
}
if (folder === null) usage('the folder to serve is missing');
if (!Number.isInteger(port) || port < 0 || port > 65535) usage('--port needs a number from 0 to 65535');
if (policy === undefined) usage('--csp needs a policy');
let root;
try {
  root = realpathSync(folder);
} catch {
  usage(`cannot read the folder ${folder}`);
}

const cache = new Map();  // path -> { mtime, body, gzipped, etag }

function load(path) {
  const stat = statSync(path);
  if (!stat.isFile()) return null;
  const known = cache.get(path);
  if (known && known.mtime === stat.mtimeMs) return known;
  const body = readFileSync(path);
  const ext = extname(path);
  const entry = {
    mtime: stat.mtimeMs,
    body,
    gzipped: stored.has(ext) ? null : gzipSync(body, { level: 9 }),
    etag: `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`,
    type: types[ext] || 'application/octet-stream',
  };
  cache.set(path, entry);
  return entry;
}

function resolve(url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://host').pathname);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  const path = join(root, name);
  return path === root || path.startsWith(root + sep) ? path : null;
}

const server = createServer((request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const path = resolve(request.url);
  let entry = null;
  try {
    entry = path && load(path);
  } catch {
    entry = null;
  }
  if (!entry) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
    return;
  }
  const headers = { 'Content-Type': entry.type, ETag: entry.etag, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
  if (policy !== null && entry.type.startsWith('text/html')) headers['Content-Security-Policy'] = policy;
  if (request.headers['if-none-match'] === entry.etag) {
    response.writeHead(304, headers).end();
    return;
  }
  const gzip = entry.gzipped && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
  const body = gzip ? entry.gzipped : entry.body;
  if (gzip) headers['Content-Encoding'] = 'gzip';
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
});

server.listen(port, '127.0.0.1', () => {
  console.log(`Serving HTTP on 127.0.0.1 port ${server.address().port}`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));
