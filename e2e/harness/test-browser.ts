// The desktop's web browser, as the program sees it: a desktop entry made the
// default handler of http and https addresses in the desktop's own XDG folders.
// It only records each address it is given; the test then opens the address in
// Debian's Chromium (headless, through playwright-core) and acts on the page
// as the person at the desk would.
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import type { Desktop } from './desktop';
import { waitFor } from './processes';

export interface TestBrowser {
  /** Every address the program opened, oldest first. */
  opened(): string[];
  /** Waits for the next address the program opens after `seen` earlier ones. */
  nextOpened(seen: number): Promise<string>;
  /** Opens `address` in a fresh Chromium page. */
  visit(address: string): Promise<Page>;
  close(): Promise<void>;
}

/** Installs the recording handler on `desktop`; call before the program starts. */
export async function installTestBrowser(desktop: Desktop): Promise<TestBrowser> {
  const log = join(desktop.home, 'opened-addresses');
  const recorder = join(desktop.home, 'record-address');
  writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(recorder, 0o755);

  const applications = join(desktop.env.XDG_DATA_HOME!, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, 'e2e-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=e2e browser\nExec=${recorder} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n`,
  );
  writeFileSync(
    join(desktop.env.XDG_CONFIG_HOME!, 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=e2e-browser.desktop\nx-scheme-handler/https=e2e-browser.desktop\n',
  );

  let browser: Browser | undefined;
  const opened = () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []);
  return {
    opened,
    nextOpened: (seen) => waitFor('an address opened in the browser', () => opened()[seen]),
    async visit(address) {
      browser ??= await chromium.launch({
        executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update', '--no-first-run'],
      });
      const page = await browser.newPage();
      await page.goto(address);
      return page;
    },
    close: async () => void (await browser?.close()),
  };
}
