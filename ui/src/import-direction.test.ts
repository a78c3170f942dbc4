// @vitest-environment node
// The page's imports run one way: shared/ -> features -> the shell. shared/
// imports only shared/; a feature (pet/, bubbles/, work/<feature>/) imports
// shared/ and itself, and meets other features through shared stores and
// signals. Only the host module's own files reach its raw channel.
import { readdirSync, readFileSync } from 'node:fs';
import { join, posix } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

const SRC = fileURLToPath(new URL('.', import.meta.url));
const RAW_CHANNEL = 'shared/host/channel';

interface SourceFile {
  /** Relative to ui/src, with forward slashes. */
  path: string;
  text: string;
}

/** 'shared', 'top' (the shell and the files of src/ itself) or the feature's folder. */
function areaOf(path: string): string {
  const [first, second] = path.split('/');
  if (first === 'shared') return 'shared';
  if (first === 'shell' || second === undefined) return 'top';
  return first === 'work' ? `work/${second}` : first;
}

function brokenRule(path: string, target: string): string | null {
  if (target.startsWith('../')) return 'leaves ui/src';
  if (target.replace(/\.tsx?$/, '') === RAW_CHANNEL && !path.startsWith('shared/host/')) {
    return 'reaches the raw host channel: call through callHost, listen through listenToHost';
  }
  const [from, to] = [areaOf(path), areaOf(target)];
  if (from === 'top' || to === 'shared' || to === from) return null;
  const reached = to === 'top' ? 'the shell' : `${to}/`;
  return from === 'shared'
    ? `reaches ${reached}: shared/ imports only shared/`
    : `reaches ${reached}: a feature imports only shared/ and itself`;
}

/** One line per import that breaks a rule, naming the file and the import. */
function importViolations(files: SourceFile[]): string[] {
  const problems: string[] = [];
  for (const { path, text } of files) {
    for (const { fileName: specifier } of ts.preProcessFile(text, true, true).importedFiles) {
      if (!specifier.startsWith('.')) continue;
      const target = posix.normalize(posix.join(posix.dirname(path), specifier));
      const problem = brokenRule(path, target);
      if (problem) problems.push(`${path}: import '${specifier}' ${problem}`);
    }
  }
  return problems;
}

function pageSources(): SourceFile[] {
  return readdirSync(SRC, { recursive: true, encoding: 'utf8' })
    .filter((name) => /\.tsx?$/.test(name))
    .map((name) => ({ path: name.split(/[\\/]/).join('/'), text: readFileSync(join(SRC, name), 'utf8') }));
}

describe('import direction', () => {
  it('holds for every file of ui/src', () => {
    const files = pageSources();
    expect(files.length).toBeGreaterThan(50);
    expect(importViolations(files)).toEqual([]);
  });

  it.each([
    ['shared/stores/a.ts', "import { b } from '../../pet/b';", "import '../../pet/b' reaches pet/: shared/ imports only shared/"],
    ['shared/a.ts', "export { App } from '../shell/App';", "import '../shell/App' reaches the shell: shared/ imports only shared/"],
    ['pet/a.ts', "import type { B } from '../bubbles/b';", "import '../bubbles/b' reaches bubbles/: a feature imports only shared/ and itself"],
    ['work/tasks/a.tsx', "const chat = import('../chat/view');", "import '../chat/view' reaches work/chat/: a feature imports only shared/ and itself"],
    ['bubbles/a.ts', "import { App } from '../shell/App';", "import '../shell/App' reaches the shell: a feature imports only shared/ and itself"],
    ['pet/a.ts', "import '../shared/host/channel';", "import '../shared/host/channel' reaches the raw host channel: call through callHost, listen through listenToHost"],
    ['shared/api/a.ts', "import { c } from '../../../work/api/c';", "import '../../../work/api/c' leaves ui/src"],
  ])('refuses %s with %s', (path, line, problem) => {
    expect(importViolations([{ path, text: line }])).toEqual([`${path}: ${problem}`]);
  });

  it('lets the shell import anything, a feature import shared/ and itself, and the host module its channel', () => {
    const files: SourceFile[] = [
      { path: 'shell/App.tsx', text: "import { a } from '../pet/a';\nimport { b } from '../work/chat/b';" },
      { path: 'work/chat/a.ts', text: "import { s } from '../../shared/signals';\nimport { b } from './b';\nimport React from 'react';" },
      { path: 'shared/host/call-host.ts', text: "import { postToHost } from './channel';" },
    ];
    expect(importViolations(files)).toEqual([]);
  });
});
