// The start-at-login entries a killed program may leave: none, or one whole
// entry that desktop-file-validate accepts and that starts this program; no
// other entry, and no temporary file once the program has started again.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { run } from '../harness/processes';

const ENTRY = 'com.corvale.plumwick-pet.desktop';

function namesIn(folder: string): string[] {
  try {
    return readdirSync(folder);
  } catch {
    return [];
  }
}

/** What is wrong with the autostart folder after a kill; empty when nothing is. */
export async function entryProblems(configHome: string, programPath: string): Promise<string[]> {
  const folder = join(configHome, 'autostart');
  const problems: string[] = [];
  for (const name of namesIn(folder).filter((name) => name.endsWith('.desktop'))) {
    if (name !== ENTRY) {
      problems.push(`an unknown entry ${name}`);
      continue;
    }
    const path = join(folder, name);
    const verdict = await run('desktop-file-validate', [path]).then(() => '', (error) => String(error));
    if (verdict) problems.push(`the entry fails desktop-file-validate: ${verdict}`);
    const exec = /^Exec=(.*)$/m.exec(readFileSync(path, 'utf8'))?.[1] ?? '';
    if (!exec.includes(programPath)) problems.push(`the entry starts ${JSON.stringify(exec)}, not ${programPath}`);
  }
  return problems;
}

/** Temporary files of an entry being written; none may be left after a start. */
export function temporaries(configHome: string): string[] {
  return namesIn(join(configHome, 'autostart')).filter((name) => name.startsWith(`.${ENTRY}.`));
}

export const hasEntry = (configHome: string) => namesIn(join(configHome, 'autostart')).includes(ENTRY);
