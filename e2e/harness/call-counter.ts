// Counts the calls of one function of a running process, by a gdb breakpoint
// that only counts (the program has debug information). Each hit stops the
// process briefly, so nothing timed should be measured meanwhile.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { start, waitFor } from './processes';

export interface CallCounter {
  /** Interrupts the process, reads the count, detaches, and answers the count. */
  stop(): Promise<number>;
}

export async function countCalls(pid: number, functionName: string): Promise<CallCounter> {
  const script = join(tmpdir(), `plumwick-count-${pid}-${Date.now()}.gdb`);
  writeFileSync(
    script,
    [
      'set pagination off',
      'set confirm off',
      // Only the interrupt below stops the process; its own signals pass as usual.
      'handle all nostop noprint pass',
      `break ${functionName}`,
      'commands',
      'silent',
      'continue',
      'end',
      'echo counting\\n',
      'continue',
      'info breakpoints',
      'detach',
      'quit',
    ].join('\n'),
  );
  const gdb = start('gdb', ['-nx', '-batch', '-p', String(pid), '-x', script]);
  await waitFor('gdb attached and counting', () => gdb.stdout().includes('counting'), 60_000);
  return {
    async stop() {
      gdb.child.kill('SIGINT');
      await gdb.exited;
      const out = gdb.stdout();
      if (!/^1\s+breakpoint/m.test(out)) throw new Error(`gdb found no ${functionName}:\n${out}\n${gdb.stderr()}`);
      return Number(/breakpoint already hit (\d+) time/.exec(out)?.[1] ?? 0);
    },
  };
}
