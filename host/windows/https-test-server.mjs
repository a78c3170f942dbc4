// The HTTPS servers the WinHTTP client is tested against under Wine, on
// 127.0.0.1: one with a certificate from the test authority that
// run-wine-tests.sh puts in the Wine prefix's root store, one with a
// certificate nobody vouches for. Writes "trusted-port untrusted-port" to
// PORTS_FILE once both listen; runs until it is killed. A path under /files/
// answers the file of that name in FILES_DIR, which a test fills (an update
// manifest and its package).
//
//   node https-test-server.mjs CERT_DIR PORTS_FILE FILES_DIR
//
// CERT_DIR holds server.pem/server.key (signed by the test authority) and
// stranger.pem/stranger.key (self-signed).
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { join } from 'node:path';

const [certDir, portsFile, filesDir] = process.argv.slice(2);

// Paths the tests ask for; anything else is 404.
const routes = {
  '/hello': (response) => response.writeHead(200, { 'Content-Type': 'text/plain' }).end('hello'),
  // 300 KiB in several chunks, so progress sees more than one piece.
  '/large': (response) => response.writeHead(200, { 'Content-Length': 300 * 1024 }).end(Buffer.alloc(300 * 1024, 7)),
  '/to-http': (response) => response.writeHead(302, { Location: 'http://127.0.0.1:9/hello' }).end(),
  '/to-hello': (response) => response.writeHead(302, { Location: '/hello' }).end(),
  '/accept': (request, response) => response.writeHead(200).end(request.headers.accept ?? ''),
  '/silent': () => {}, // never answers
};

// One flat folder: a name with a slash or a dot-dot is never looked up.
function servedFile(url) {
  const name = url.startsWith('/files/') ? url.slice('/files/'.length) : '';
  if (!filesDir || !/^[\w.-]+$/.test(name) || name.includes('..') || !existsSync(join(filesDir, name))) return undefined;
  return (response) => response.writeHead(200).end(readFileSync(join(filesDir, name)));
}

function serve(name) {
  const server = createServer(
    { cert: readFileSync(join(certDir, `${name}.pem`)), key: readFileSync(join(certDir, `${name}.key`)) },
    (request, response) => {
      const route = routes[request.url] ?? servedFile(request.url);
      if (!route) return response.writeHead(404).end('not found');
      route.length === 2 ? route(request, response) : route(response);
    },
  );
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server.address().port)));
}

const ports = await Promise.all([serve('server'), serve('stranger')]);
writeFileSync(portsFile, ports.join(' '));
