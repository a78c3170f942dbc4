// The page's local storage as the web engine keeps it on disk: one SQLite
// file per origin under the program's data folder. Read and written only
// while the program is stopped.
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { run } from '../harness/processes';

/** Every local-storage database under `dataHome` (the desktop's XDG data folder). */
export function localStorageFiles(dataHome: string): string[] {
  if (!existsSync(dataHome)) return [];
  return readdirSync(dataHome, { recursive: true, encoding: 'utf8' })
    .filter((name) => /(^|\/)(localstorage\.sqlite3|[^/]+\.localstorage)$/i.test(name))
    .map((name) => join(dataHome, name));
}

const sqlite = (file: string, sql: string) => run('sqlite3', [file, sql]);

/** `PRAGMA integrity_check`'s answer: "ok" for a sound file. */
export async function integrityCheck(file: string): Promise<string> {
  return (await sqlite(file, 'PRAGMA integrity_check;')).trim();
}

/** The engine keeps each value as UTF-16 text in a blob. */
const utf16Hex = (text: string) => Buffer.from(text, 'utf16le').toString('hex');

/** The stored items, by key. */
export async function readItems(file: string): Promise<Map<string, string>> {
  const out = await sqlite(file, "SELECT hex(CAST(key AS BLOB)) || ' ' || hex(value) FROM ItemTable;");
  const items = new Map<string, string>();
  for (const line of out.split('\n').filter(Boolean)) {
    const [key = '', value = ''] = line.split(' ');
    const decode = (hex: string) => Buffer.from(hex, 'hex');
    const keyBytes = decode(key);
    // Keys are stored as text in the database's encoding (UTF-8), values as UTF-16.
    items.set(keyBytes.toString('utf8'), decode(value).toString('utf16le'));
  }
  return items;
}

/** Writes one item as the engine would, the way an older version of the page left it. */
export async function plantItem(file: string, key: string, value: string): Promise<void> {
  await sqlite(file, `INSERT OR REPLACE INTO ItemTable (key, value) VALUES ('${key.replace(/'/g, "''")}', X'${utf16Hex(value)}');`);
}
