// A loopback server that records every request. Test payloads name it: a
// payload that ran or loaded, or a page of it that opened, leaves a record.
// `/page.html` is a page that, if it ever runs in the pet window, tries the
// host's commands and the secret store and reports what it got.
import { createServer } from 'node:http';

export interface Canary {
  origin: string;
  /** "METHOD /path" of every request so far. */
  hits: string[];
  close(): Promise<void>;
}

const PROBE_PAGE = `<!doctype html><meta charset="utf-8"><title>canary</title><script>
const report = (what) => fetch('/report?' + encodeURIComponent(what)).catch(() => {});
report('loaded');
const host = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.plumwick;
const call = (kind, name, args) =>
  host.postMessage(JSON.stringify({ kind, name, args })).then((value) => report(name + ' answered ' + JSON.stringify(value)), (error) => report(name + ' refused ' + error));
if (host) {
  call('builtin', 'secret:get', { name: 'pet-auth-token' });
  for (const name of ['get_input_activity', 'hide_window', 'list_monitors', 'set_cursor_passthrough', 'set_passthrough_active', 'set_passthrough_mode', 'set_pet_to_monitor', 'show_window', 'update_pet_bounds']) call('command', name, {});
}
</script>`;

const BODIES: Record<string, [string, string]> = {
  '.js': ['text/javascript', "fetch('/ran-remote-script')"],
  '.css': ['text/css', 'body { background: url(/loaded-by-sheet.png) }'],
  '.html': ['text/html; charset=utf-8', PROBE_PAGE],
};

export async function startCanary(): Promise<Canary> {
  const hits: string[] = [];
  const server = createServer((req, res) => {
    hits.push(`${req.method} ${req.url}`);
    const path = (req.url ?? '/').split('?')[0]!;
    // The sign-in's address, when a test makes the canary the server, is the probe page too.
    const [type, body] = BODIES[path.startsWith('/auth/feishu') ? '.html' : path.slice(path.lastIndexOf('.'))] ?? ['text/plain', 'canary'];
    res.writeHead(200, { 'Content-Type': type, 'Access-Control-Allow-Origin': '*' }).end(body);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error('no port');
  return {
    origin: `http://127.0.0.1:${address.port}`,
    hits,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
