// Every event the host sends to the page, with the payload it carries. A
// listener that lets a payload change state checks it first: the types say
// what the host sends, not what arrived.
import type { FullscreenState, InputActivity } from './host-calls';

/** The tray menu items the host passes on to the page once the window is up. */
export type TrayAction =
  | 'show' | 'tasks' | 'chat' | 'briefing' | 'history' | 'settings' | 'web' | 'mini'
  | 'dnd-1h' | 'dnd-tomorrow' | 'dnd-off';

/** The outcome of one updater call, matched to the call by the request name the page chose. */
export interface UpdaterReply {
  request: string;
  ok: boolean;
  value?: unknown;
  error?: string;
}

export type DownloadEvent =
  | { event: 'started'; contentLength: number | null }
  | { event: 'progress'; chunkLength: number }
  | { event: 'finished' };

export interface HostEvents {
  'input-activity': InputActivity;
  'cursor-pet-enter': null;
  'cursor-pet-leave': null;
  'tray-action': TrayAction;
  /** Sent on every change only; ask `get_fullscreen_state` for the answer at load. */
  'fullscreen-change': FullscreenState;
  'updater-reply': UpdaterReply;
  'updater-download-progress': { request: string } & DownloadEvent;
}

export type HostEventName = keyof HostEvents;
