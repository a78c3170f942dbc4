// A default web browser for a test desktop that only writes down each address
// it is asked to open, one per line. The program opens addresses through the
// desktop's default handler for http and https, so this stands in for it.
// A test that must act on an opened page (approve a sign-in) opens the
// address in Debian's Chromium, headless, through playwright-core.
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import type { Desktop } from './desktop';
import { waitFor } from './processes';

export interface TestBrowser {
  /** Every address opened so far, oldest first. */
  opened(): string[];
  /** Waits for the next address opened after `seen` earlier ones. */
  nextOpened(seen: number): Promise<string>;
  /** Opens `address` in a fresh Chromium page (Chromium starts with the first). */
  visit(address: string): Promise<Page>;
  close(): Promise<void>;
}

const DESKTOP_FILE = 'e2e-test-browser.desktop';

export function installTestBrowser(desktop: Desktop): TestBrowser {
  const log = join(desktop.home, 'opened-addresses');
  const script = join(desktop.home, 'test-browser.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(script, 0o755);

  const applications = join(desktop.env.XDG_DATA_HOME!, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, DESKTOP_FILE),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Test browser',
      `Exec=${script} %u`,
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;',
      'NoDisplay=true',
      '',
    ].join('\n'),
  );
  writeFileSync(
    join(desktop.env.XDG_CONFIG_HOME!, 'mimeapps.list'),
    ['[Default Applications]', `x-scheme-handler/http=${DESKTOP_FILE}`, `x-scheme-handler/https=${DESKTOP_FILE}`, ''].join('\n'),
  );

  let chromiumBrowser: Browser | undefined;
  const opened = () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []);
  return {
    opened,
    nextOpened: (seen) => waitFor('an address opened in the browser', () => opened()[seen]),
    async visit(address) {
      chromiumBrowser ??= await chromium.launch({
        executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update', '--no-first-run'],
      });
      const page = await chromiumBrowser.newPage();
      await page.goto(address);
      return page;
    },
    close: async () => void (await chromiumBrowser?.close()),
  };
}
