// Serves the built page on this machine only, with the gzip copies to browsers that take them.
// Usage: node serve.mjs PAGE_DIR [PORT]   (port 0 or none: any free one). Prints the address.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.svg': 'image/svg+xml',
};

function fileAt(urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const path = normalize(join(root, rel));
  // Nothing outside the page's folder, whatever the request says.
  if (path !== root && !path.startsWith(root + sep)) return null;
  try {
    return statSync(path).isFile() ? path : null;
  } catch {
    return null;
  }
}

const server = createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const path = fileAt(req.url || '/');
  if (!path) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': types[extname(path)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
    Vary: 'Accept-Encoding',
  };
  let sent = path;
  const gz = path + '.gz';
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    try {
      if (statSync(gz).mtimeMs >= statSync(path).mtimeMs) {
        sent = gz;
        headers['Content-Encoding'] = 'gzip';
      }
    } catch {
      // no compressed copy: the plain file
    }
  }
  headers['Content-Length'] = statSync(sent).size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') res.end();
  else createReadStream(sent).pipe(res);
});

// The port asked for; when it is taken (and was not 0), any free one.
server.on('error', (e) => {
  if (e.code === 'EADDRINUSE' && port !== 0) {
    console.error(`serve: port ${port} is in use; taking a free one`);
    server.listen(0, '127.0.0.1');
  } else {
    throw e;
  }
});
server.on('listening', () => {
  console.log(`Glimmora in the browser: http://127.0.0.1:${server.address().port}/`);
});
server.listen(port, '127.0.0.1');
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
