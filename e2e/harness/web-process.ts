// The program's web engine processes, found in its process tree.
const TICKS_PER_SECOND = 100;
import { readFileSync } from 'node:fs';
import { comm, processTree } from './cost';
import { waitFor } from './processes';
import type { Session } from './session';
import type { PageDriver } from './webdriver';

/** The page's web process (its name is cut to 15 characters in /proc), if one runs. */
export function webProcessOf(programPid: number): number | undefined {
  return processTree(programPid).find((pid) => comm(pid).startsWith('WebKitWebProces'));
}

/** How long the process has run, from /proc (0 when it is gone). */
function ageMs(pid: number): number {
  try {
    const started = Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1]!.split(' ')[19]) / TICKS_PER_SECOND;
    return (Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]) - started) * 1000;
  } catch {
    return 0;
  }
}

// WebKitGTK ends the whole program (g_error, SIGTRAP) when a web process it
// is launching through its sandbox dies before reporting its id; a process
// this old is past that point.
const LAUNCHED_MS = 3000;

/** Kills the page's web process (other than `notPid`) with SIGKILL once it has launched; answers its id. */
export async function killWebProcess(programPid: number, notPid?: number): Promise<number> {
  const pid = await waitFor('the web process', () => {
    const found = webProcessOf(programPid);
    return found !== undefined && found !== notPid && ageMs(found) >= LAUNCHED_MS ? found : undefined;
  }, 30_000);
  process.kill(pid, 'SIGKILL');
  return pid;
}

/** WebDriver's session ends with the web process it drove: closes it and attaches a new one to the new page. */
export async function reattachPage(session: Session): Promise<PageDriver> {
  await session.page.close();
  return session.attachPage();
}
