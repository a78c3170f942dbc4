// A port that takes connections and never answers, as a server that has gone
// quiet does: a request to it stays out until `drop` cuts every connection
// and stops listening, after which connections are refused.
import net from 'node:net';
import { waitFor } from './processes';

export interface SilentPort {
  /** Resets the held connections and frees the port. */
  drop(): Promise<void>;
}

export async function holdPortSilently(port: number, host = '127.0.0.1'): Promise<SilentPort> {
  const held = new Set<net.Socket>();
  const server = net.createServer((socket) => {
    held.add(socket);
    socket.on('error', () => {});
    socket.on('close', () => held.delete(socket));
  });
  // The port's last owner may take a moment to be gone after its kill.
  await waitFor(`port ${port} to be free`, () =>
    new Promise<boolean>((resolve) => {
      server.once('error', () => resolve(false));
      server.listen(port, host, () => resolve(true));
    }),
  );
  return {
    drop: () =>
      new Promise<void>((resolve) => {
        for (const socket of held) socket.resetAndDestroy();
        server.close(() => resolve());
      }),
  };
}
