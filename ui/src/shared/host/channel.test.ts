import { afterEach, describe, expect, it } from 'vitest';
import { addEventHandler, hostAvailable, postToHost, type WebMessageEvent, type WebViewMessages } from './channel';

// WebView2's `chrome.webview` as the page sees it: posted texts are recorded,
// the test plays the host by sending web messages back.
function installWebView() {
  const sent: Array<{ id: number; kind: string; name: string; args: unknown }> = [];
  const listeners: Array<(event: WebMessageEvent) => void> = [];
  const webview: WebViewMessages = {
    postMessage: (message) => void sent.push(JSON.parse(message)),
    addEventListener: (_type, listener) => void listeners.push(listener),
  };
  window.chrome = { webview };
  return { sent, hostPosts: (data: unknown) => listeners.forEach((listener) => listener({ data })) };
}

describe('the WebView2 channel', () => {
  afterEach(() => {
    delete window.chrome;
  });

  it('numbers each call and settles it by the reply with its id, in any order', async () => {
    const webview = installWebView();
    expect(hostAvailable()).toBe(true);
    const first = postToHost('command', 'list_monitors', {});
    const second = postToHost('builtin', 'autostart:enable', { a: '李雷 🐾' });
    expect(webview.sent).toEqual([
      { id: 1, kind: 'command', name: 'list_monitors', args: {} },
      { id: 2, kind: 'builtin', name: 'autostart:enable', args: { a: '李雷 🐾' } },
    ]);
    webview.hostPosts({ id: 2, ok: false, error: 'not permitted' });
    webview.hostPosts({ id: 99, ok: true, value: 'nobody asked' });
    webview.hostPosts({ id: 1, ok: true, value: [{ index: 0 }] });
    await expect(first).resolves.toEqual([{ index: 0 }]);
    await expect(second).rejects.toThrow('not permitted');
  });

  it('hands events to their handlers as parsed payloads and ignores what is not a message of ours', () => {
    const webview = installWebView();
    expect(hostAvailable()).toBe(true);
    const heard: unknown[] = [];
    const stop = addEventHandler('tray-action', (payload) => heard.push(payload));
    webview.hostPosts({ event: 'tray-action', payload: 'tasks' });
    webview.hostPosts('not an object');
    webview.hostPosts(null);
    webview.hostPosts({ event: 'input-activity', payload: { isTyping: true } });
    stop();
    webview.hostPosts({ event: 'tray-action', payload: 'chat' });
    expect(heard).toEqual(['tasks']);
  });
});
