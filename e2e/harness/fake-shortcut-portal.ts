// A stand-in for the desktop portal's global shortcuts on a test desktop's
// session bus: it owns org.freedesktop.portal.Desktop, answers CreateSession
// and BindShortcuts through request objects as the portal does, records what
// was asked, and plays the user pressing a bound shortcut.
import dbus from 'dbus-next';
import type { Desktop } from './desktop';
import { SessionBus } from './status-notifier';

const { Message, MessageType, Variant } = dbus;

const NAME = 'org.freedesktop.portal.Desktop';
const PATH = '/org/freedesktop/portal/desktop';
const SHORTCUTS = 'org.freedesktop.portal.GlobalShortcuts';

export interface AskedShortcut {
  id: string;
  description: string;
  preferredTrigger: string;
}

export interface FakeShortcutPortal {
  /** What the program asked to bind, per BindShortcuts call. */
  readonly asked: AskedShortcut[][];
  /** How the "user" answers the next binding request: accept every shortcut, or dismiss the dialog. */
  answer: 'accept' | 'refuse';
  /** The user presses and lets go of a bound shortcut. */
  press(id: string): void;
  close(): void;
}

export async function startFakeShortcutPortal(desktop: Desktop): Promise<FakeShortcutPortal> {
  const connection = new SessionBus(desktop);
  const { bus } = connection;
  const sessions = new Map<string, string>(); // session handle -> its client's unique name
  let bound: { session: string; client: string; ids: string[] } | undefined;

  const signal = (path: string, iface: string, member: string, signature: string, body: unknown[], destination?: string) =>
    bus.send(new Message({ type: MessageType.SIGNAL, path, interface: iface, member, signature, body, destination }));
  const requestPath = (sender: string, token: string) =>
    `${PATH}/request/${sender.slice(1).replace(/\./g, '_')}/${token}`;
  const token = (options: Record<string, dbus.Variant>, fallback: string) => String(options.handle_token?.value ?? fallback);
  // The handle answers the call; the outcome follows as the request's Response signal.
  const respond = (message: dbus.Message, path: string, code: number, results: Record<string, dbus.Variant>) => {
    bus.send(Message.newMethodReturn(message, 'o', [path]));
    signal(path, 'org.freedesktop.portal.Request', 'Response', 'ua{sv}', [code, results], message.sender);
  };

  const portal: FakeShortcutPortal = {
    asked: [],
    answer: 'accept',
    press(id) {
      if (!bound?.ids.includes(id)) return;
      const body = [bound.session, id, BigInt(Date.now()), {}];
      signal(PATH, SHORTCUTS, 'Activated', 'osta{sv}', body, bound.client);
      signal(PATH, SHORTCUTS, 'Deactivated', 'osta{sv}', body, bound.client);
    },
    close: () => connection.close(),
  };

  bus.addMethodHandler((message: dbus.Message) => {
    if (message.path !== PATH) return false;
    if (message.interface === 'org.freedesktop.DBus.Properties' && message.member === 'Get') {
      if (message.body[0] !== SHORTCUTS) return false;
      bus.send(Message.newMethodReturn(message, 'v', [new Variant('u', 1)]));
      return true;
    }
    if (message.interface !== SHORTCUTS) return false;
    if (message.member === 'CreateSession') {
      const [options] = message.body as [Record<string, dbus.Variant>];
      const session = `${PATH}/session/${message.sender.slice(1).replace(/\./g, '_')}/${String(options.session_handle_token?.value)}`;
      sessions.set(session, message.sender);
      respond(message, requestPath(message.sender, token(options, 'create')), 0, { session_handle: new Variant('s', session) });
      return true;
    }
    if (message.member === 'BindShortcuts') {
      const [session, list, , options] = message.body as [string, [string, Record<string, dbus.Variant>][], string, Record<string, dbus.Variant>];
      portal.asked.push(
        list.map(([id, properties]) => ({
          id,
          description: String(properties.description?.value),
          preferredTrigger: String(properties.preferred_trigger?.value),
        })),
      );
      const path = requestPath(message.sender, token(options, 'bind'));
      if (portal.answer === 'refuse' || sessions.get(session) !== message.sender) {
        respond(message, path, 1, {});
        return true;
      }
      bound = { session, client: message.sender, ids: list.map(([id]) => id) };
      const shortcuts = list.map(([id, properties]) => [
        id,
        { description: properties.description, trigger_description: new Variant('s', 'Ctrl+Shift+P') },
      ]);
      respond(message, path, 0, { shortcuts: new Variant('a(sa{sv})', shortcuts) });
      return true;
    }
    return false;
  });
  await bus.requestName(NAME, dbus.NameFlag.DO_NOT_QUEUE);
  return portal;
}
