import fs from 'node:fs';
import { createServer, type Server } from 'node:https';
import path from 'node:path';
import type { FastifyInstance } from 'fastify';

export interface HttpsListenerOptions {
  host: string;
  port: number;
  /** Folder holding `server.pem` (the certificate chain) and `server.key`. */
  tlsDir: string;
}

export interface HttpsListener {
  address: string;
  close(): Promise<void>;
}

/**
 * A second, HTTPS listener for the same app: each request is handed to the
 * app's own HTTP server, so routes, hooks and event streams are shared. The
 * pet's updater only speaks HTTPS; the page may stay on plain HTTP.
 */
export async function listenHttps(app: FastifyInstance, options: HttpsListenerOptions): Promise<HttpsListener> {
  const server: Server = createServer(
    {
      cert: fs.readFileSync(path.join(options.tlsDir, 'server.pem')),
      key: fs.readFileSync(path.join(options.tlsDir, 'server.key')),
    },
    (request, response) => app.server.emit('request', request, response),
  );
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port, options.host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const { port } = server.address() as { port: number };
  return {
    address: `https://${options.host}:${port}`,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
