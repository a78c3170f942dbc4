// The desktop side of a D-Bus status item, on a test desktop's session bus:
// a stand-in status-item watcher that records who registers, and plain
// method calls to reach the item and its exported menu.
import dbus from 'dbus-next';
import type { Desktop } from './desktop';

const { Message, Variant, sessionBus } = dbus;

export const WATCHER = 'org.kde.StatusNotifierWatcher';
export const ITEM = 'org.kde.StatusNotifierItem';
export const MENU = 'com.canonical.dbusmenu';

export interface Registration {
  sender: string;
  service: string;
}

/** A connection to the test desktop's session bus. */
export class SessionBus {
  readonly bus: dbus.MessageBus;

  constructor(desktop: Desktop) {
    this.bus = sessionBus({ busAddress: desktop.env.DBUS_SESSION_BUS_ADDRESS });
  }

  async call(destination: string, path: string, iface: string, member: string, signature = '', body: unknown[] = []) {
    const reply = await this.bus.call(new Message({ destination, path, interface: iface, member, signature, body }));
    return reply?.body ?? [];
  }

  async property(destination: string, path: string, iface: string, name: string): Promise<unknown> {
    const [value] = await this.call(destination, path, 'org.freedesktop.DBus.Properties', 'Get', 'ss', [iface, name]);
    return (value as dbus.Variant).value;
  }

  close(): void {
    this.bus.disconnect();
  }
}

/** Owns the watcher's name and answers RegisterStatusNotifierItem, recording each call. */
export async function startFakeWatcher(desktop: Desktop): Promise<SessionBus & { registrations: Registration[] }> {
  const connection = Object.assign(new SessionBus(desktop), { registrations: [] as Registration[] });
  connection.bus.addMethodHandler((message: dbus.Message) => {
    if (message.interface !== WATCHER || message.member !== 'RegisterStatusNotifierItem') return false;
    connection.registrations.push({ sender: message.sender, service: String(message.body[0]) });
    connection.bus.send(Message.newMethodReturn(message, '', []));
    return true;
  });
  await connection.bus.requestName(WATCHER, dbus.NameFlag.DO_NOT_QUEUE);
  return connection;
}

export interface MenuNode {
  id: number;
  properties: Record<string, unknown>;
  children: MenuNode[];
}

type RawNode = [number, Record<string, dbus.Variant>, dbus.Variant[]];

function menuNode([id, properties, children]: RawNode): MenuNode {
  return {
    id,
    properties: Object.fromEntries(Object.entries(properties).map(([key, value]) => [key, value.value])),
    children: children.map((child) => menuNode(child.value as RawNode)),
  };
}

/** The whole menu as the exported layout gives it. */
export async function menuLayout(bus: SessionBus, service: string, path: string): Promise<MenuNode> {
  const [, layout] = await bus.call(service, path, MENU, 'GetLayout', 'iias', [0, -1, []]);
  return menuNode(layout as RawNode);
}

/** What a panel sends when the user chooses a menu item. */
export function clickMenuItem(bus: SessionBus, service: string, path: string, id: number) {
  return bus.call(service, path, MENU, 'Event', 'isvu', [id, 'clicked', new Variant('s', ''), 0]);
}
