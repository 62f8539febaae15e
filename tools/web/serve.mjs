// Serves a folder (the browser build, build-web/) on 127.0.0.1 for playing and for the page's test.
//   node tools/web/serve.mjs DIR [PORT]
// PORT 0 or none takes a free one. Prints "Serving DIR at http://127.0.0.1:PORT/" once listening.
//
// A file with a compressed copy beside it (NAME.br, NAME.gz, as scripts/build-web writes them) is
// sent as that copy when the request accepts its encoding, brotli first, with Content-Encoding
// saying so; a copy older than its file is stale and never sent.
import {createServer} from 'node:http';
import {createReadStream, statSync} from 'node:fs';
import {extname, join, normalize, resolve, sep} from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.css': 'text/css; charset=utf-8', '.png': 'image/png',
  '.ico': 'image/vnd.microsoft.icon',
};
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

function fileStatus(path) {
  try {
    const status = statSync(path);
    return status.isFile() ? status : null;
  } catch {
    return null;
  }
}

// The encodings a request accepts, from its Accept-Encoding header (q=0 refuses one).
function accepted(header) {
  const names = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    if (name && !(q && Number(q[1]) === 0)) names.add(name);
  }
  return names;
}

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'brakmoor.html';
    const file = normalize(join(root, path));
    // Nothing outside the folder, whatever the request says.
    if (!file.startsWith(root + sep) || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404).end();
      return;
    }
    const status = fileStatus(file);
    if (!status) {
      response.writeHead(404).end();
      return;
    }
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    let sent = file, size = status.size;
    const wanted = accepted(request.headers['accept-encoding']);
    for (const [encoding, suffix] of ENCODINGS) {
      const copy = wanted.has(encoding) && fileStatus(file + suffix);
      if (copy && copy.mtimeMs >= status.mtimeMs) {
        sent = file + suffix;
        size = copy.size;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    headers['Content-Length'] = size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else createReadStream(sent).pipe(response);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node tools/web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  const server = await serve(dir, Number(port || 0));
  console.log(`Serving ${dir} at http://127.0.0.1:${server.address().port}/`);
}
