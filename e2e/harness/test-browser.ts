// A default web browser for a test desktop that only writes down each address
// it is asked to open, one per line. The program opens addresses through the
// desktop's default handler for http and https, so this stands in for it.
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Desktop } from './desktop';

export interface TestBrowser {
  /** Every address opened so far, oldest first. */
  opened(): string[];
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

  return {
    opened: () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []),
  };
}
