// The per-user installation the crash loop runs the program from: installed
// by `cmake --install` from the test build (0.8.6), beside it the 0.8.7 tree
// the update server offers (the same files with the version file and the
// program changed), and the facts the loop checks after a kill: which of the
// two trees the installation holds, what is left beside it, and which
// programs the waiting start launched from it.
import { createHash } from 'node:crypto';
import { appendFileSync, lstatSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { run } from '../harness/processes';
import { programPath } from '../harness/program';

export const OLD_VERSION = '0.8.6';
export const NEW_VERSION = '0.8.7';
const VERSION_FILE = 'share/plumwick-pet/version';

/** Every entry of a tree by its path inside it: its kind, mode and, for files, a hash of the bytes. */
export type TreeFacts = Map<string, string>;

export function treeFacts(folder: string): TreeFacts {
  const facts: TreeFacts = new Map();
  for (const path of readdirSync(folder, { recursive: true, encoding: 'utf8' }).sort()) {
    const full = join(folder, path);
    const info = lstatSync(full);
    const mode = (info.mode & 0o7777).toString(8);
    if (info.isSymbolicLink()) facts.set(path, `link ${readlinkSync(full)}`);
    else if (info.isDirectory()) facts.set(path, `folder ${mode}`);
    else facts.set(path, `file ${mode} ${createHash('sha256').update(readFileSync(full)).digest('hex')}`);
  }
  return facts;
}

/** The name of the known tree `found` is byte for byte, or what makes it none of them. */
export function whichTree(found: TreeFacts, known: Record<string, TreeFacts>): string {
  const differences: string[] = [];
  for (const [name, facts] of Object.entries(known)) {
    const paths = new Set([...facts.keys(), ...found.keys()]);
    const differing = [...paths].filter((path) => facts.get(path) !== found.get(path));
    if (!differing.length) return name;
    differences.push(`${differing.length} entries differ from ${name} (${differing.slice(0, 3).join(', ')})`);
  }
  return `a mix: ${differences.join('; ')}`;
}

/** Processes whose program is the file at `executable`, other than those in `known`. */
export function programsRunning(executable: string, known: ReadonlySet<number> = new Set()): number[] {
  return readdirSync('/proc')
    .filter((name) => /^\d+$/.test(name) && !known.has(Number(name)))
    .filter((name) => {
      try {
        return readlinkSync(`/proc/${name}/exe`).replace(/ \(deleted\)$/, '') === executable;
      } catch {
        return false;
      }
    })
    .map(Number);
}

export interface PerUserInstallation {
  /** `<parent>/plumwick-pet`, and its program in `bin/`. */
  folder: string;
  executable: string;
  /** The 0.8.7 package (gzip-compressed tar archive of its tree). */
  newPackage: Buffer;
  /** `0.8.6`, `0.8.7` or `a mix: …`. */
  holds(): string;
  /** Puts the 0.8.6 tree back (the program stopped). */
  reset(): Promise<void>;
  /** Names beside the installation: what updates left there. */
  spares(): string[];
  remove(): void;
}

/** A copy with modes and links as they are. */
const copyTree = (from: string, to: string) => run('cp', ['-a', from, to]);

/** The build folder the test build comes from (build/e2e). */
const buildFolder = join(dirname(programPath), '..', '..', '..');

export async function installPerUserWithCmake(): Promise<PerUserInstallation> {
  const root = mkdtempSync(join(tmpdir(), 'plumwick-crash-install-'));
  const parent = join(root, 'opt');
  const folder = join(parent, 'plumwick-pet');
  mkdirSync(parent);
  await run('cmake', ['--install', buildFolder, '--prefix', folder]);
  const trees = { old: join(root, OLD_VERSION), new: join(root, NEW_VERSION) };
  await copyTree(folder, trees.old);
  await copyTree(folder, trees.new);
  writeFileSync(join(trees.new, VERSION_FILE), `${NEW_VERSION}\n`);
  // The new program differs in its bytes too, so a tree mixing the two programs and version files shows.
  appendFileSync(join(trees.new, 'bin', 'plumwick-pet'), `\n${NEW_VERSION}\n`);
  const packagePath = join(root, `plumwick-pet-${NEW_VERSION}-linux-x86_64.tar.gz`);
  await run('tar', ['-C', trees.new, '--use-compress-program=gzip -1', '-cf', packagePath, 'bin', 'share']);
  const known = { [OLD_VERSION]: treeFacts(trees.old), [NEW_VERSION]: treeFacts(trees.new) };

  return {
    folder,
    executable: join(folder, 'bin', 'plumwick-pet'),
    newPackage: readFileSync(packagePath),
    holds: () => whichTree(treeFacts(folder), known),
    async reset() {
      rmSync(folder, { recursive: true, force: true });
      await copyTree(trees.old, folder);
    },
    spares: () => readdirSync(parent).filter((name) => name !== 'plumwick-pet'),
    remove: () => rmSync(root, { recursive: true, force: true }),
  };
}
