// The saving workload the crash loop runs before each kill: typing in
// another program (the page rewrites `pet-state` on each input change), the
// pet's mode switched, settings changed, chat messages sent and answered and
// the cards they bring confirmed. Each change is noted with the time it
// showed in the page.
import { waitFor } from '../harness/processes';
import type { Session } from '../harness/session';
import type { Random } from './seeded-random';
import type { SettingHistory, ShownMessage } from './saved-changes';

/** Settings changed by the workload, and the values each takes. */
export const SETTINGS: Record<string, readonly string[]> = {
  'pet-opacity': ['40', '55', '70', '85', '100'],
  'pet-theme': ['light', 'dark'],
  'pet-sound': ['true', 'false'],
  'pet-size': ['small', 'medium', 'large'],
};
/** The saved pet-state record, checked by its one saved field. */
export const MODE_KEY = 'pet-state';

export const PET_SHOWN = '[data-testid="pet-hit-area"], .mini-bar';

export interface WorkloadRecord {
  messages: ShownMessage[];
  cardsConfirmed: number;
  /** When the last change showed in the page. */
  lastChangeAt: number;
  autostartToggles: number;
  problems: string[];
}

/** Messages a stored conversation keeps, its oldest dropped first. */
const KEPT_MESSAGES = 30;

export class Workload {
  private chatOpen = false;
  private sent = 0;

  constructor(
    private readonly session: Session,
    private readonly random: Random,
    private readonly settings: SettingHistory,
    /** Put in every message this iteration sends, to tell its messages from others. */
    private readonly mark: string,
    /** Titles of the user's tasks still to do: asking to start one brings a card to confirm. */
    private readonly todoTitles: () => Promise<string[]>,
    readonly record: WorkloadRecord = { messages: [], cardsConfirmed: 0, lastChangeAt: -Infinity, autostartToggles: 0, problems: [] },
  ) {}

  /** Runs random steps until `ms` have passed (the step under way finishes); start at login is toggled only when asked. */
  async run(ms: number, { toggleAutostart = false } = {}): Promise<void> {
    const end = Date.now() + ms;
    const steps = [() => this.type(), () => this.switchMode(), () => this.changeSetting(), () => this.chat(end)];
    if (toggleAutostart) steps.push(() => this.toggleAutostart(), () => this.toggleAutostart());
    while (Date.now() < end) await this.random.pick(steps)();
  }

  private async type(): Promise<void> {
    await this.session.xdotool('search', '--name', '^crash-loop-xterm$', 'windowactivate');
    await this.session.xdotool('type', '--delay', '40', 'echo vu\n');
  }

  private async switchMode(): Promise<void> {
    const page = this.session.page;
    const mode = this.random.pick(['mini', 'full'] as const);
    await page.execute(`window.__plumwickPet.petState.getState().setMode(arguments[0]);`, mode);
    const selector = mode === 'mini' ? '.mini-bar' : '[data-testid="pet-hit-area"]';
    await waitFor(`the pet in ${mode} mode`, () => page.execute<boolean>(`return !!document.querySelector(arguments[0]);`, selector));
    this.settings.wrote(MODE_KEY, mode, (this.record.lastChangeAt = Date.now()));
    if (mode === 'mini') this.chatOpen = false;
  }

  private async toggleAutostart(): Promise<void> {
    const on = await this.session.builtin<boolean>('autostart:is_enabled');
    await this.session.builtin(on ? 'autostart:disable' : 'autostart:enable');
    this.record.autostartToggles++;
  }

  private async changeSetting(): Promise<void> {
    const key = this.random.pick(Object.keys(SETTINGS));
    const value = this.random.pick(SETTINGS[key]!);
    const stored = await this.session.page.execute<string>(
      `localStorage.setItem(arguments[0], arguments[1]); return localStorage.getItem(arguments[0]);`,
      key,
      value,
    );
    if (stored === value) this.settings.wrote(key, value, (this.record.lastChangeAt = Date.now()));
  }

  /** Sends one message, waits for its answer while time is left, and confirms a card it brings. */
  private async chat(end: number): Promise<void> {
    const page = this.session.page;
    if (!this.chatOpen) {
      await page.execute(`window.__plumwickPet.petState.getState().setMode('full');`);
      await this.session.builtin('event:emit', { event: 'tray-action', payload: 'chat' });
      const opened = await waitFor('the chat panel', () => page.execute<boolean>(`return !!document.querySelector('.chat-input__field');`), 10_000).catch(() => false);
      if (!opened) return;
      // The conversation the last run left: a card it was confirming when killed must not still be running.
      if (await page.execute<boolean>(`return document.querySelector('[data-testid="chat-messages"]')?.textContent.includes('执行中…');`))
        this.record.problems.push('a card shows 执行中… after the start');
      // A fresh conversation each iteration: a long one drops its oldest messages by design.
      await page.click('.chat-icon[aria-label="新建对话"]');
      this.settings.wrote(MODE_KEY, 'full', (this.record.lastChangeAt = Date.now()));
      this.chatOpen = true;
    }
    // The page keeps a conversation's last 30 messages: a new one starts before that, so every message sent stays
    // to be found after the kill (on a quiet machine one 6 s workload sent 24 questions).
    const inConversation = await page.execute<number>(`return document.querySelectorAll('.chat-message:not(.chat-message--thinking)').length;`);
    if (inConversation >= KEPT_MESSAGES - 4) await page.click('.chat-icon[aria-label="新建对话"]');
    const todo = await this.todoTitles();
    const asks = ['进行中的任务', '任务概况', '你好', ...todo.slice(0, 3).map((title) => `开始《${title}》`)];
    const text = `${this.mark}${++this.sent} ${this.random.pick(asks)}`;
    await page.execute(
      `const field = document.querySelector('.chat-input__field');
       Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(field, arguments[0]);
       field.dispatchEvent(new Event('input', { bubbles: true }));`,
      text,
    );
    await page.click('.chat-icon--send');
    const lastMessages = () =>
      page.execute<{ role: string; content: string; card: string | null }[]>(
        `return [...document.querySelectorAll('.chat-message:not(.chat-message--thinking)')].slice(-2).map((m) => ({
           role: m.classList.contains('chat-message--user') ? 'user' : 'bot',
           content: m.querySelector('.chat-message__text')?.textContent ?? '',
           card: m.querySelector('.action-card')?.dataset.state ?? null }));`,
      );
    await waitFor('the message in the chat', async () => (await lastMessages()).some((m) => m.role === 'user' && m.content === text), 10_000);
    this.record.messages.push({ role: 'user', content: text, shownAt: (this.record.lastChangeAt = Date.now()) });
    const answered = await waitFor(
      'the answer',
      async () => {
        const [question, answer] = await lastMessages();
        return question?.content === text && answer?.role === 'bot' ? answer : undefined;
      },
      Math.max(500, end - Date.now() + 3000),
    ).catch(() => undefined);
    if (!answered) return;
    this.record.messages.push({ role: 'bot', content: answered.content, shownAt: (this.record.lastChangeAt = Date.now()) });
    if (answered.card !== 'pending' || Date.now() > end) return;
    await page.click('.chat-message:last-of-type .action-card .chat-button--primary');
    this.record.cardsConfirmed++;
  }
}
