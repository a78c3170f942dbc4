// The program of a session started as a desktop user has it: a secret service
// to keep the token in, and a panel's status-item watcher for its tray item,
// both running before the program looks for them.
import type { Session } from './session';
import { startSecretService } from './signed-in-pet';
import { startTrayMenu, type TrayMenu } from './tray-menu';

/** For sessions made with `program: false`; resolves once the pet window exists. */
export async function startProgramWithTray(session: Session): Promise<TrayMenu> {
  startSecretService(session.spawn);
  const tray = await startTrayMenu(session.desktop);
  session.onTeardown(() => tray.close());
  await session.startProgram();
  await session.petWindowId();
  return tray;
}
