import type { Plugin } from 'vite';

// The page holds the sign-in token and the channel to the host, so markup that
// slips through a view must not run, load or send anything. The built page
// carries this policy as its first <head> element; a meta element works the
// same in every engine and for every scheme the page is served from.
//   script-src/style-src/font-src 'self': the bundle and its files only;
//     no inline code, no eval, nothing remote.
//   img-src data: blob:: the pet's textures are decoded from blobs and views
//     draw small inline images.
//   connect-src https: and loopback http: the server's address is a setting
//     (any https origin) and the reference server runs on loopback over http.
//     The source grammar has no IPv6 literal: `http://[::1]:*` would be
//     ignored with an error on every load, so loopback over http means
//     127.0.0.1 or localhost.
//   Everything else (frames, plug-ins, <base>, form posts) is refused.
export const PAGE_POLICY = [
  "default-src 'none'",
  "script-src 'self'",
  "style-src 'self'",
  "img-src 'self' data: blob:",
  "font-src 'self'",
  "connect-src 'self' https: http://127.0.0.1:* http://localhost:*",
  "object-src 'none'",
  "frame-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

// The development server injects an inline preamble and styles and reloads
// over a WebSocket; it gets the same shape with those allowed.
export const DEVELOPMENT_POLICY = [
  "default-src 'self'",
  "script-src 'self' 'unsafe-inline'",
  "style-src 'self' 'unsafe-inline'",
  "img-src 'self' data: blob:",
  "connect-src 'self' ws: https: http:",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

export function contentPolicy(): Plugin {
  let policy = PAGE_POLICY;
  return {
    name: 'plumwick-content-policy',
    configResolved(config) {
      policy = config.command === 'serve' ? DEVELOPMENT_POLICY : PAGE_POLICY;
    },
    transformIndexHtml: {
      order: 'pre',
      handler: () => [
        { tag: 'meta', attrs: { 'http-equiv': 'Content-Security-Policy', content: policy }, injectTo: 'head-prepend' },
      ],
    },
  };
}
