// Serves the built site (build-web/site) as any static web host would, gzip-compressed where the browser
// accepts it. Usage: node scripts/web-serve.mjs [--host ADDR] [--port N] [--root DIR]
// Also importable: startServer({host, port, root}) resolves to the listening http.Server.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

export function startServer({ host = '127.0.0.1', port = 8080, root } = {}) {
  const base = resolve(root ?? join(fileURLToPath(new URL('.', import.meta.url)), '..', 'build-web', 'site'));
  const zipped = new Map();  // path -> {mtime, body}: each file is compressed once
  const server = createServer(async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (path.endsWith('/')) path += 'index.html';
      // Only files under the site's folder, whatever the request says.
      const file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) {
        res.writeHead(403).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const headers = {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'Cross-Origin-Opener-Policy': 'same-origin',
        Vary: 'Accept-Encoding',
      };
      let body;
      if (/\bgzip\b/.test(req.headers['accept-encoding'] ?? '')) {
        let z = zipped.get(file);
        if (!z || z.mtime !== info.mtimeMs) {
          z = { mtime: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) };
          zipped.set(file, z);
        }
        body = z.body;
        headers['Content-Encoding'] = 'gzip';
      } else {
        body = await readFile(file);
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(500, { 'Content-Type': 'text/plain' }).end(String(e));
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opt = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const host = opt('--host', '127.0.0.1');
  const port = Number(opt('--port', '8080'));
  if (!Number.isInteger(port) || port < 1 || port > 65535) {
    console.error(`web-serve: --port must be a whole number from 1 to 65535, not '${opt('--port')}'`);
    process.exit(2);
  }
  startServer({ host, port, root: opt('--root') }).then(
    (s) => {
      const shown = host.includes(':') ? `[${host}]` : host;
      console.log(`Serving the game on http://${shown}:${s.address().port}/  (Ctrl+C stops)`);
    },
    (e) => {
      console.error(`web-serve: cannot listen on ${host}:${port}: ${e.message}`);
      process.exit(1);
    });
}
