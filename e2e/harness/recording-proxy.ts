// A loopback HTTP proxy in front of the reference server that keeps every
// request and answer body, so a test can read what the program sent (a
// heartbeat's body) and what it was given (the token in a sign-in poll's
// answer). Answers stream through as they come, live events included. The
// Host header passes unchanged, so the server checks addresses the program
// built from the proxy's origin (the sign-in's callback) against that origin.
import { createServer, request } from 'node:http';

export interface Exchange {
  method: string;
  url: string;
  requestBody: string;
  status: number | null;
  /** Grows while the answer streams. */
  responseBody: string;
}

export interface RecordingProxy {
  origin: string;
  /** The server's API through the proxy. */
  api: string;
  exchanges: Exchange[];
  close(): Promise<void>;
}

export async function startRecordingProxy(target: string): Promise<RecordingProxy> {
  const upstream = new URL(target);
  const exchanges: Exchange[] = [];
  const server = createServer((req, res) => {
    const exchange: Exchange = { method: req.method ?? 'GET', url: req.url ?? '/', requestBody: '', status: null, responseBody: '' };
    exchanges.push(exchange);
    const forward = request(
      { host: upstream.hostname, port: upstream.port, method: req.method, path: req.url, headers: req.headers },
      (answer) => {
        exchange.status = answer.statusCode ?? null;
        res.writeHead(answer.statusCode ?? 502, answer.headers);
        answer.on('data', (chunk: Buffer) => {
          exchange.responseBody += chunk.toString('utf8');
          res.write(chunk);
        });
        answer.on('end', () => res.end());
      },
    );
    forward.on('error', () => res.destroy());
    res.on('close', () => forward.destroy());
    req.on('data', (chunk: Buffer) => {
      exchange.requestBody += chunk.toString('utf8');
      forward.write(chunk);
    });
    req.on('end', () => forward.end());
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error('no port');
  const origin = `http://127.0.0.1:${address.port}`;
  return {
    origin,
    api: `${origin}/api`,
    exchanges,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
