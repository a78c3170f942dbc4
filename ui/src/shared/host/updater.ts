// The self-updater: check the build-time update endpoint, and download,
// verify and install what a check found. The host runs each call in the
// background, answers at once, and sends the outcome later as the event
// `updater-reply` with the request name the page chose; download progress
// comes as `updater-download-progress`.
import { callHost, valueOf, type HostOutcome } from './call-host';
import type { DownloadEvent, HostEvents, UpdaterReply } from './host-events';
import { listenToHost } from './listen-host';

export type { DownloadEvent } from './host-events';

const REPLY_EVENT = 'updater-reply';
const PROGRESS_EVENT = 'updater-download-progress';

/** An update offered by the endpoint, as a check hands it over. */
export interface Update {
  /** The host's handle of this offer, passed back to install it. */
  id: number;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
  rawJson: Record<string, unknown>;
}

interface Pending {
  resolve(value: unknown): void;
  reject(error: Error): void;
  onProgress?: (event: DownloadEvent) => void;
}

const pending = new Map<string, Pending>();
let listening: Promise<void> | undefined;
let sequence = 0;
// Keeps names of this page apart from those of an earlier page whose answers may still arrive.
const pageTag = Math.random().toString(36).slice(2, 10);

function onReply(reply: UpdaterReply): void {
  const waiting = pending.get(reply?.request);
  if (!waiting) return;
  pending.delete(reply.request);
  if (reply.ok) waiting.resolve(reply.value ?? null);
  else waiting.reject(new Error(reply.error ?? 'the updater failed'));
}

function onProgress({ request, ...event }: HostEvents[typeof PROGRESS_EVENT]): void {
  pending.get(request)?.onProgress?.(event as DownloadEvent);
}

function listenOnce(): Promise<void> {
  listening ??= (async () => {
    valueOf(await listenToHost(REPLY_EVENT, onReply));
    valueOf(await listenToHost(PROGRESS_EVENT, onProgress));
  })().catch((error: unknown) => {
    listening = undefined;
    throw error;
  });
  return listening;
}

/** Sends one updater call under a fresh request name and waits for the reply event that carries that name. */
async function request(
  send: (request: string) => Promise<HostOutcome<null>>,
  onProgressEvent?: (event: DownloadEvent) => void,
): Promise<unknown> {
  await listenOnce();
  const id = `${pageTag}-${++sequence}`;
  const outcome = new Promise<unknown>((resolve, reject) => {
    pending.set(id, { resolve, reject, onProgress: onProgressEvent });
  });
  const sent = await send(id);
  if (!sent.ok) {
    pending.delete(id);
    throw sent.error;
  }
  return outcome;
}

let checking: Promise<Update | null> | undefined;

/**
 * Asks the update endpoint; null when there is no newer version. A check asked
 * while one runs (the settings button during the start-up check) shares its
 * answer: the host runs one check at a time and would refuse the second.
 */
export function check(): Promise<Update | null> {
  checking ??= (request((id) => callHost('updater:check', { request: id })) as Promise<Update | null>).finally(() => {
    checking = undefined;
  });
  return checking;
}

/**
 * Downloads the update, verifies its signature and installs it. On success
 * the program ends and starts its new version, so the promise normally does
 * not settle; it rejects with the error text when anything failed, in which
 * case nothing was installed.
 */
export async function downloadAndInstall(
  update: Update,
  onProgressEvent?: (event: DownloadEvent) => void,
): Promise<void> {
  await request((id) => callHost('updater:download_and_install', { id: update.id, request: id }), onProgressEvent);
}
