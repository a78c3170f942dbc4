import { afterEach, describe, expect, it, vi } from 'vitest';
import { createPanelActions } from './panel-actions';
import { createShellStore, type PanelName, type ShellState } from './shell-store';
import { handleTrayAction } from './tray-actions';
import { signOut, type SignOutDeps } from './sign-out';

function setUp(state: Partial<ShellState> = {}) {
  const shell = createShellStore({
    openPanel: null,
    rememberedPanel: 'tasks',
    managerTab: 'overview',
    position: { x: 0, y: 0 },
    size: 'medium',
    opacity: 100,
    menu: null,
    menuSize: null,
    menuKeepClear: null,
    rendererFailed: false,
    dragging: false,
    heldBack: false,
    ...state,
  });
  const effects: string[] = [];
  const panels = createPanelActions({
    shell,
    requestAnim: (anim) => effects.push(`anim ${anim}`),
    thoughtCloud: (kind) => effects.push(`cloud ${kind}`),
  });
  const view = () => {
    const { openPanel, rememberedPanel } = shell.getState();
    return { open: openPanel, remembered: rememberedPanel };
  };
  return { shell, panels, effects, view };
}

describe('panel toggle', () => {
  it.each<[string, PanelName | null, PanelName, object, string[]]>([
    ['opens a closed panel and remembers it', null, 'settings', { open: 'settings', remembered: 'settings' }, ['anim working', 'cloud idle']],
    ['opens chat without calming the cloud', null, 'chat', { open: 'chat', remembered: 'chat' }, ['anim working']],
    ['replaces another open panel', 'tasks', 'briefing', { open: 'briefing', remembered: 'briefing' }, ['anim working', 'cloud idle']],
    ['closes the open panel', 'chat', 'chat', { open: null, remembered: 'tasks' }, ['anim idle', 'cloud idle']],
  ])('%s', (_name, open, name, expected, effects) => {
    const t = setUp({ openPanel: open });
    t.panels.toggle(name);
    expect(t.view()).toEqual(expected);
    expect(t.effects).toEqual(effects);
  });

  it('closing by the bar only closes', () => {
    const t = setUp({ openPanel: 'chat', rememberedPanel: 'chat' });
    t.panels.close();
    expect(t.view()).toEqual({ open: null, remembered: 'chat' });
    expect(t.effects).toEqual([]);
  });

  it.each([
    ['opens the remembered panel', null, { open: 'tasks', remembered: 'tasks' }, ['anim working']],
    ['closes an open panel', 'settings', { open: null, remembered: 'tasks' }, ['anim idle']],
  ] as const)('a double click %s without a cloud signal', (_name, open, expected, effects) => {
    const t = setUp({ openPanel: open });
    t.panels.doubleClick();
    expect(t.view()).toEqual(expected);
    expect(t.effects).toEqual(effects);
  });
});

describe('tray actions', () => {
  it.each<[unknown, Partial<ShellState>, object, string[]]>([
    ['tasks', {}, { open: 'tasks', menu: null }, ['anim working', 'cloud idle']],
    ['tasks', { openPanel: 'tasks' }, { open: 'tasks', menu: null }, []],
    ['chat', { openPanel: 'tasks' }, { open: 'chat', menu: null }, ['anim working']],
    ['settings', {}, { open: 'settings', menu: null }, ['anim working', 'cloud idle']],
    ['briefing', {}, { open: 'briefing', menu: null }, ['anim working', 'cloud idle']],
    ['mini', { openPanel: 'chat' }, { open: 'chat', menu: null }, ['mode mini']],
    ['show', { openPanel: 'chat', menu: { x: 1, y: 2 } }, { open: null, menu: null }, ['call back', 'mode full']],
    ['web', {}, { open: null, menu: null }, ['web console']],
    ['history', {}, { open: 'history', menu: null }, ['anim working', 'cloud idle']],
    ['dnd-1h', { openPanel: 'chat' }, { open: 'chat', menu: null }, ['dnd dnd-1h']],
    ['dnd-tomorrow', {}, { open: null, menu: null }, ['dnd dnd-tomorrow']],
    ['dnd-off', {}, { open: null, menu: null }, ['dnd dnd-off']],
    ['dnd-2h', {}, { open: null, menu: null }, []],
    ['checkin', {}, { open: null, menu: null }, []],
    [42, {}, { open: null, menu: null }, []],
  ])('%j', (payload, state, expected, effects) => {
    const t = setUp(state);
    handleTrayAction(payload, {
      shell: t.shell,
      panels: t.panels,
      setMode: (mode) => t.effects.push(`mode ${mode}`),
      openWebConsole: () => t.effects.push('web console'),
      dnd: (choice) => t.effects.push(`dnd ${choice}`),
      callBack: () => t.effects.push('call back'),
    });
    const { openPanel, menu } = t.shell.getState();
    expect({ open: openPanel, menu }).toEqual(expected);
    expect(t.effects).toEqual(effects);
  });
});

describe('sign-out', () => {
  function signOutWith(overrides: Partial<SignOutDeps> = {}) {
    const steps: string[] = [];
    const done = signOut({
      setPassthroughActive: async (active) => (steps.push(`passthrough ${active}`), { ok: true, value: null }),
      readToken: async () => 'Zq81x',
      removeToken: async () => void steps.push('token'),
      revokeToken: async (token) => steps.push(`revoke ${token}`),
      forgetTaskCache: () => steps.push('task cache'),
      dismissConfirm: () => steps.push('confirm'),
      clearNotices: () => steps.push('notices'),
      removeThoughtCloud: () => steps.push('cloud'),
      closeOverlays: () => steps.push('overlays'),
      clearUser: () => steps.push('user'),
      ...overrides,
    });
    return { steps, done };
  }
  afterEach(() => vi.restoreAllMocks());
  const localSteps = ['passthrough false', 'token', 'task cache', 'confirm', 'notices', 'cloud', 'overlays', 'user'];

  it('ends passthrough, removes the token, drops what was the last user’s, clears the user, then revokes the old token', async () => {
    const { steps, done } = signOutWith();
    await done;
    expect(steps).toEqual([...localSteps, 'revoke Zq81x']);
  });

  it.each<[string, Partial<SignOutDeps>, string[]]>([
    ['the token cannot be removed', { removeToken: () => Promise.reject(new Error('no secret store')) }, localSteps.filter((step) => step !== 'token').concat('revoke Zq81x')],
    ['the token cannot be read', { readToken: () => Promise.reject(new Error('no secret store')) }, localSteps],
    ['no token is stored', { readToken: async () => null }, localSteps],
  ])('signs out locally when %s', async (_case, overrides, expected) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { steps, done } = signOutWith(overrides);
    await done;
    expect(steps).toEqual(expected);
  });

  it('neither waits for the server nor fails when the revocation does', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    let fail!: (error: Error) => void;
    const { steps, done } = signOutWith({ revokeToken: () => new Promise((_resolve, reject) => (fail = reject)) });
    await done;
    expect(steps.at(-1)).toBe('user');
    fail(new Error('API 500: down'));
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith(expect.stringContaining('revoke'), 'API 500: down'));
    expect(JSON.stringify(warn.mock.calls)).not.toContain('Zq81x');
  });
});
