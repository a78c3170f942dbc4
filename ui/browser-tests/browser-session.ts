// One browser and one site per test file: started before the file's first
// test, ended after its last.
import { mkdir, rm } from 'node:fs/promises';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { startServerProcess, type ServerProcess } from '../../server/test/serverProcess';
import { openBrowserOn, type BrowserOnSite, type StaticSite } from './harness';

export interface BrowserSession {
  browser: Browser;
  site: StaticSite;
}

/** `folder` may be a function that makes the folder first, such as a build. */
export function useBrowserOn(folder: string | (() => Promise<string>), timeoutMs?: number): BrowserSession {
  const session = {} as BrowserSession;
  let opened: BrowserOnSite | undefined;
  beforeAll(async () => {
    opened = await openBrowserOn(typeof folder === 'string' ? folder : await folder());
    session.browser = opened.browser;
    session.site = opened.site;
  }, timeoutMs);
  afterAll(() => opened?.close());
  return session;
}

/** Where page-level tests leave their screenshots, for a person to look at. */
export const SCREENSHOTS = new URL('../../build/screenshots/', import.meta.url).pathname;

export interface LabWithServer {
  server: ServerProcess;
  opened: BrowserOnSite;
}

/**
 * The reference server and a lab page built for the test file, in Chromium,
 * the lab's /api passed on to the server: started before the file's first
 * test, ended (the build removed) after its last.
 */
export function useLabWithServer(buildLab: () => Promise<string>): LabWithServer {
  const session = {} as LabWithServer;
  let labDir: string | undefined;
  beforeAll(async () => {
    [session.server, labDir] = await Promise.all([startServerProcess(), buildLab()]);
    session.opened = await openBrowserOn(labDir, session.server.origin);
    await mkdir(SCREENSHOTS, { recursive: true });
  }, 90_000);
  afterAll(async () => {
    await session.opened?.close();
    await session.server?.stop();
    if (labDir) await rm(labDir, { recursive: true, force: true });
  });
  return session;
}
