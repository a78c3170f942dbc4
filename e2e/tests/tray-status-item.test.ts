import { beforeAll, describe, expect, it } from 'vitest';
import { recordHostEvents, takeHostEvents } from '../harness/host-events';
import { exitWithin, sleep, waitFor } from '../harness/processes';
import { useSession } from '../harness/session';
import {
  ITEM,
  clickMenuItem,
  menuLayout,
  startFakeWatcher,
  type MenuNode,
  type Registration,
  type SessionBus,
} from '../harness/status-notifier';

const DIVIDER = '─'.repeat(10);
const ITEM_PATH = '/StatusNotifierItem';

describe('the tray as a D-Bus status item', () => {
  const session = useSession({ desktop: { windowManager: true }, program: false });
  const { mapped, waitMapped } = session;
  let watcher: SessionBus & { registrations: Registration[] };
  let service: string;

  const activeWindow = async () => (await session.xdotool('getactivewindow').catch(() => '')).trim();
  const call = (member: string, signature = '', body: unknown[] = []) =>
    watcher.call(service, ITEM_PATH, ITEM, member, signature, body);

  beforeAll(async () => {
    watcher = await startFakeWatcher(session.desktop);
    session.onTeardown(() => watcher.close());
    await session.startProgram();
    await session.petWindowId();
    await recordHostEvents(session.page, ['tray-action']);
    const registration = await waitFor('the item to register', () => watcher.registrations[0]);
    service = registration.service;
  });

  it('registers with the watcher and describes itself', async () => {
    expect(watcher.registrations).toHaveLength(1);
    expect(service).toBe(watcher.registrations[0].sender);
    const property = (name: string) => watcher.property(service, ITEM_PATH, ITEM, name);
    expect(await property('Id')).toBe('com.corvale.plumwick-pet');
    expect(await property('Title')).toBe('Plumwick Pet');
    expect(await property('Status')).toBe('Active');
    expect(await property('ItemIsMenu')).toBe(false);
    expect(await property('Menu')).toBe('/MenuBar');
    const [, , tooltipTitle] = (await property('ToolTip')) as unknown[];
    expect(tooltipTitle).toBe('Plumwick Pet');
    const pixmaps = (await property('IconPixmap')) as [number, number, Buffer][];
    expect(pixmaps.map(([w, h, pixels]) => [w, h, pixels.length])).toEqual([
      [32, 32, 32 * 32 * 4],
      [64, 64, 64 * 64 * 4],
    ]);
    // Not an empty picture: some pixel is opaque.
    expect(pixmaps[1][2].some((byte, i) => i % 4 === 0 && byte === 0xff)).toBe(true);
  });

  it('toggles the pet on Activate, showing it with the focus', async () => {
    await waitMapped(true);
    await call('Activate', 'ii', [10, 10]);
    await waitMapped(false);
    await call('Activate', 'ii', [10, 10]);
    await waitMapped(true);
    await waitFor('the pet window to take the focus', async () => (await activeWindow()) === (await session.petWindowId()));
    await call('SecondaryActivate', 'ii', [10, 10]);
    await call('Scroll', 'is', [1, 'vertical']);
    await sleep(300);
    expect(await mapped()).toBe(true);
  });

  it('exports the items with their labels and enabled flags, and the do-not-disturb submenu', async () => {
    const layout = await menuLayout(watcher, service, '/MenuBar');
    expect(layout.properties['children-display']).toBe('submenu');
    const items = layout.children.map((node: MenuNode) => [node.id, node.properties.label, node.properties.enabled]);
    expect(items).toEqual([
      [1, '显示宠物', true],
      [2, '任务面板', true],
      [3, 'AI 对话', true],
      [4, '今日简报', true],
      [5, '消息记录', true],
      [6, '设置', true],
      [7, '控制后台', true],
      [8, DIVIDER, false],
      [9, '迷你模式', true],
      [10, '免打扰', true],
      [14, '隐藏宠物', true],
      [15, DIVIDER, false],
      [16, '退出', true],
    ]);
    const quiet = layout.children.find((node: MenuNode) => node.id === 10)!;
    expect(quiet.properties['children-display']).toBe('submenu');
    expect(quiet.children.map((node: MenuNode) => [node.id, node.properties.label])).toEqual([
      [11, '1 小时'],
      [12, '到明早 8:00'],
      [13, '恢复提醒'],
    ]);
  });

  it.each([
    [1, 'show'],
    [2, 'tasks'],
    [3, 'chat'],
    [4, 'briefing'],
    [5, 'history'],
    [6, 'settings'],
    [7, 'web'],
    [9, 'mini'],
  ])('item %i shows the pet, then tells the page "%s"', async (id, action) => {
    await call('Activate', 'ii', [0, 0]);
    await waitMapped(false);
    await takeHostEvents(session.page);

    await clickMenuItem(watcher, service, '/MenuBar', id);
    await waitMapped(true);
    const events = await waitFor('the tray action in the page', async () => {
      const got = await takeHostEvents(session.page);
      return got.length ? got : undefined;
    });
    expect(events).toEqual([['tray-action', action]]);
  });

  it('tells the page a do-not-disturb choice and leaves a hidden pet hidden', async () => {
    await waitMapped(true);
    await call('Activate', 'ii', [0, 0]);
    await waitMapped(false);
    await takeHostEvents(session.page);
    await clickMenuItem(watcher, service, '/MenuBar', 11);
    const events = await waitFor('the tray action in the page', async () => {
      const got = await takeHostEvents(session.page);
      return got.length ? got : undefined;
    });
    expect(events).toEqual([['tray-action', 'dnd-1h']]);
    expect(await mapped()).toBe(false);
    await call('Activate', 'ii', [0, 0]);
    await waitMapped(true);
  });

  it('hides the pet on 隐藏宠物 and ignores the dividers, without telling the page', async () => {
    await waitMapped(true);
    await takeHostEvents(session.page);
    for (const divider of [8, 15]) await clickMenuItem(watcher, service, '/MenuBar', divider);
    await clickMenuItem(watcher, service, '/MenuBar', 14);
    await waitMapped(false);
    await sleep(500);
    expect(await takeHostEvents(session.page)).toEqual([]);
    await expect(clickMenuItem(watcher, service, '/MenuBar', 99)).rejects.toThrow(/no menu item/);
  });

  it('ends the program with exit code 0 on 退出, without telling the page', async () => {
    await takeHostEvents(session.page);
    await clickMenuItem(watcher, service, '/MenuBar', 16);
    const exit = await exitWithin(session.program.exited, 10_000);
    expect(exit).toEqual({ code: 0, signal: null });
  });
});

describe('a watcher that starts after the program', () => {
  const session = useSession({ program: { page: false } });

  it('gets the item registered as soon as it appears', async () => {
    await session.petWindowId();
    await sleep(500);
    const watcher = await startFakeWatcher(session.desktop);
    session.onTeardown(() => watcher.close());
    const registration = await waitFor('the item to register', () => watcher.registrations[0]);
    expect(await watcher.property(registration.service, ITEM_PATH, ITEM, 'Title')).toBe('Plumwick Pet');
  });
});
