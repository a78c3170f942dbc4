// What a lead does with the pet during the soak, each by real input: panels
// opened from the tray and closed with Escape, a chat message, typing in the
// xterm, mini and back, hidden and shown, and the pet's questions answered.
import { pageInput } from '../harness/page-input';
import { waitFor } from '../harness/processes';
import { waitForPage } from '../harness/signed-in-pet';
import type { Stage } from '../harness/stage';

const PANEL = '[data-testid="panel"]';
const HIT_AREA = '[data-testid="pet-hit-area"]';
const MINI_BAR = '[data-testid="mini-bar"]';
const TABS = ['管理概览', '我的任务', '时间轴'];
const PANELS = ['任务面板', 'AI 对话', '今日简报', '消息记录', '设置'];
const ANSWERS = ['accept', 'refuse', 'leave'] as const;
export type Answer = (typeof ANSWERS)[number];

export interface Activities {
  /**
   * Every panel opened from the tray and closed with Escape; in the chat, a message when `chat` is set.
   * `between` runs after each panel is closed.
   */
  panels(chat: boolean, between?: () => Promise<void>): Promise<void>;
  typing(): Promise<void>;
  miniAndBack(): Promise<void>;
  hiddenAndShown(): Promise<void>;
  /** Answers a question that is shown and new, in turn accepting, refusing and leaving it to be replaced. */
  answerQuestion(): Promise<Answer | undefined>;
  /** After a failed step: no panel open, the full pet shown. */
  recover(): Promise<void>;
}

export function soakActivities(stage: Stage): Activities {
  const { session } = stage;
  const page = () => session.page;
  const input = pageInput({ page, xdotool: session.xdotool });
  const count = (selector: string) => page().execute<number>('return document.querySelectorAll(arguments[0]).length;', selector);
  const closePanel = async () => {
    await session.xdotool('key', 'Escape');
    await waitFor('no panel', async () => (await count(PANEL)) === 0, 20_000);
  };
  let typed = 0;
  let questions = 0;
  let lastQuestion: string | null = null;

  const chat = async () => {
    const bot = '.chat-message--bot:not(.chat-message--thinking) .chat-message__text';
    const answered = await count(bot);
    await input.typeInto('.chat-input__field', '我有哪些进行中的任务');
    await session.xdotool('key', 'Return');
    await waitFor('the chat answer', async () => (await count(bot)) > answered, 60_000);
  };

  return {
    async panels(withChat, between) {
      for (const label of PANELS) {
        await stage.tray.choose(label);
        await waitForPage(page(), PANEL, 30_000);
        if (label === '任务面板') {
          for (const tab of TABS) await input.click(await input.byText('[role="tab"]', tab));
          await input.click(await input.byText('.gantt button', '全部'));
          await waitForPage(page(), '.gantt__bar:not(.gantt__bar--mine)');
        }
        if (label === 'AI 对话' && withChat) await chat();
        await closePanel();
        await between?.();
      }
    },
    async typing() {
      await session.xdotool('windowactivate', '--sync', String(Number(stage.xterm.window.id)));
      const text = `soak ${++typed} `;
      await session.xdotool('type', '--delay', '80', text);
      await waitFor('the typing in the xterm', () => stage.xterm.typed().includes(text));
    },
    async miniAndBack() {
      await stage.tray.choose('迷你模式');
      await waitForPage(page(), MINI_BAR, 30_000);
      await input.click(MINI_BAR);
      await waitForPage(page(), HIT_AREA, 30_000);
    },
    async hiddenAndShown() {
      await session.xdotool('key', 'ctrl+shift+p');
      await session.waitMapped(false);
      await session.xdotool('key', 'ctrl+shift+p');
      await session.waitMapped(true);
    },
    async answerQuestion() {
      const text = await page().execute<string | null>(
        `return document.querySelector('.confirm-bubble__primary') ? document.querySelector('.confirm-bubble__text')?.textContent ?? null : null;`,
      );
      if (text === null || text === lastQuestion) return undefined;
      lastQuestion = text;
      const answer = ANSWERS[questions++ % ANSWERS.length]!;
      if (answer === 'accept') await input.click('.confirm-bubble__primary');
      if (answer === 'refuse') await input.click('.confirm-bubble__secondary');
      return answer;
    },
    async recover() {
      if ((await count(MINI_BAR)) > 0) await input.click(MINI_BAR);
      if (!(await session.mapped())) await session.xdotool('key', 'ctrl+shift+p');
      if ((await count(PANEL)) > 0) await closePanel();
    },
  };
}
