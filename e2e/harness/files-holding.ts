// A byte search of the program's folders: which files hold any of some texts,
// as UTF-8 or UTF-16 (the web engine keeps some text in either).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';

/** Every file under `folder`; none when it is missing. */
export function filesUnder(folder: string): string[] {
  let names: string[];
  try {
    names = readdirSync(folder, { recursive: true, encoding: 'utf8' });
  } catch {
    return [];
  }
  return names.map((name) => join(folder, name)).filter((path) => {
    try {
      return statSync(path).isFile();
    } catch {
      return false;
    }
  });
}

/** The files under `folders` (except those `skip` names) holding any of `texts`, with the text found. */
export function filesHolding(folders: string[], texts: string[], skip: (path: string) => boolean = () => false): string[] {
  const forms = texts.flatMap((text) => [Buffer.from(text, 'utf8'), Buffer.from(text, 'utf16le')].map((bytes) => ({ text, bytes })));
  const found: string[] = [];
  for (const path of folders.flatMap(filesUnder)) {
    if (skip(path)) continue;
    const content = readFileSync(path);
    const hit = forms.find(({ bytes }) => content.includes(bytes));
    if (hit) found.push(`${path}: ${hit.text}`);
  }
  return found;
}
