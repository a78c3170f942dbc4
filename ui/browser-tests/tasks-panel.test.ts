// The my-tasks list and the to-estimate section in Chromium with the demo
// data of the reference server: real requests from the page, the windowed
// list at 5000 tasks, and the screenshots a person looks at.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { Task, User } from '../src/shared/api/records';
import { hostCalls, installFakeHost, seedLocalStorage } from './harness';
import { SCREENSHOTS, useLabWithServer } from './browser-session';
import { buildTasksLab } from './tasks-lab/build';


interface SignedIn {
  user: User;
  token: string;
  tasks: Task[];
}

const lab = <T>(page: Page, expression: string, arg?: unknown) =>
  page.evaluate(
    ([text, value]) => new Function('lab', 'arg', `return (async () => ${text})()`)((window as never as { tasksLab: unknown }).tasksLab, value),
    [expression, arg] as const,
  ) as Promise<T>;

const nextFrames = (page: Page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

describe('my-tasks panel in a real browser', () => {
  const session = useLabWithServer(buildTasksLab);
  let page: Page;

  async function get<T>(token: string, path: string): Promise<T> {
    const answer = await fetch(`${session.server.api}${path}`, { headers: { Authorization: `Bearer ${token}` } });
    return (await answer.json()) as T;
  }
  const tasksOf = async (userId: string, token: string) =>
    (await get<{ data: Task[] }>(token, `/tasks?pageSize=5000&assigneeId=${userId}&excludeArchived=true`)).data;

  async function signedIn(login: string): Promise<SignedIn> {
    const { userId, token } = await session.server.token(login);
    return { user: await get<User>(token, `/users/${userId}`), token, tasks: await tasksOf(userId, token) };
  }

  async function open(who: SignedIn, extra: Task[] = [], theme: 'light' | 'dark' = 'light') {
    page = await session.opened.browser.newPage({ viewport: { width: 380, height: 720 } });
    await installFakeHost(page, { 'secret:get': who.token });
    await seedLocalStorage(page, { 'pet-api-url': `${session.opened.site.url}/api`, 'pet-theme': theme });
    await page.goto(session.opened.site.url);
    await page.waitForFunction(() => 'tasksLab' in window);
    await lab(page, 'lab.setUser(arg)', who.user);
    await lab(page, 'lab.setTasks(arg)', [...who.tasks, ...extra]);
  }

  const head = (taskId: string) => page.locator(`.task-card[data-task-id="${taskId}"] .task-card__head`);
  const shoot = (name: string) => page.locator('.lab-panel').screenshot({ path: `${SCREENSHOTS}tasks-${name}.png` });

  it('a member: one card expanded, a long title cut with its tooltip, markup as text, "开始" moves a task on the server', async () => {
    const member = await signedIn('wanghao');
    const long = '把公会战匹配服务的分段规则整理成文档并同步给策划组和测试组一起评审确认';
    const extra = [
      { id: 'lab-long', title: long, status: 'DOING', taskType: 'TECH_BIZ', priority: 'P1', assigneeId: member.user.id },
      { id: 'lab-markup', title: '<b>加粗</b><img src=x>', status: 'DOING', taskType: 'DESIGN', priority: 'P2', assigneeId: member.user.id },
    ];
    await open(member, extra);
    await head(member.tasks.find((task) => task.description && task.status !== 'DONE')!.id).click();
    await shoot('member-expanded');

    const title = page.locator('.task-card__title', { hasText: long.slice(0, 6) });
    expect(await title.getAttribute('title')).toBe(long);
    expect(
      await title.evaluate((node) => [node.scrollWidth > node.clientWidth, getComputedStyle(node).textOverflow, node.getBoundingClientRect().height < 24]),
    ).toEqual([true, 'ellipsis', true]);
    expect(await page.locator('.task-card__title', { hasText: '<b>加粗</b>' }).count()).toBe(1);
    expect(await page.locator('.lab-panel b, .lab-panel img').count()).toBe(0);
    await page.locator('.task-card', { hasText: long.slice(0, 6) }).scrollIntoViewIfNeeded();
    await shoot('long-title-and-markup');

    const todo = member.tasks.find((task) => task.status === 'TODO')!;
    const card = page.locator(`.task-card[data-task-id="${todo.id}"]`);
    await card.scrollIntoViewIfNeeded();
    const sent = page.waitForRequest((request) => request.url().endsWith(`/tasks/${todo.id}/transition`));
    await card.getByRole('button', { name: '开始', exact: true }).click();
    expect(JSON.parse((await sent).postData()!)).toEqual({ event: 'START', triggeredBy: member.user.id, note: 'via desktop pet' });
    await expect.poll(() => lab<string[]>(page, 'lab.notices')).toContain(`success ✓ ${todo.title} 状态已更新`);
    expect(await lab<number>(page, 'lab.refreshes')).toBe(1);
    expect((await tasksOf(member.user.id, member.token)).find((task) => task.id === todo.id)!.status).toBe('DOING');
    await page.close();
  });

  it('an estimate proposal: "..." while it is out, then the row is gone and the server holds it', async () => {
    const member = await signedIn('liuyang');
    await open(member);
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route('**/estimate-propose', async (route) => (await held, route.continue()));
    const row = page.locator('.estimate-row').first();
    const taskId = (await row.getAttribute('data-task-id'))!;
    await row.locator('input').fill('2.5');
    await row.getByRole('button').click();
    await expect.poll(() => row.getByRole('button').textContent()).toBe('...');
    expect(await row.locator('input').isDisabled()).toBe(true);
    await shoot('estimate-sending');
    release();
    await page.locator(`.estimate-row[data-task-id="${taskId}"]`).waitFor({ state: 'detached' });
    const task = member.tasks.find((each) => each.id === taskId)!;
    expect(await lab<string[]>(page, 'lab.notices')).toContain(`success ${task.title} 已提交估时 2.5 天，等待主管审核`);
    expect((await tasksOf(member.user.id, member.token)).find((each) => each.id === taskId)!.estimatePending).toBe(2.5);
    await page.close();
  });

  it('a lead: the audit row opens the console at the task with a hand-off', async () => {
    const lead = await signedIn('lead-tech');
    await open(lead);
    const first = page.locator('.task-card').first();
    const taskId = (await first.getAttribute('data-task-id'))!;
    await first.locator('.task-card__head').click();
    await shoot('manager-audit');
    await first.getByRole('button', { name: '📜 查看变更记录' }).click();
    await expect.poll(async () => (await hostCalls(page)).filter((call) => call.name === 'opener:open_url').length).toBe(1);
    const { url } = (await hostCalls(page)).find((call) => call.name === 'opener:open_url')!.args as { url: string };
    expect(url).toMatch(new RegExp(`\\?openTaskAudit=${encodeURIComponent(taskId)}&handoff=[^&]+$`));
    await page.close();
  });

  it.each(['light', 'dark'] as const)('the empty state and the dark theme (%s)', async (theme) => {
    const member = await signedIn('zhaolei');
    await open(member, [], theme);
    if (theme === 'dark') {
      await page.locator('.task-card__head').first().click();
      await shoot('dark');
    }
    await lab(page, 'lab.setTasks([])');
    expect(await page.locator('.my-tasks__empty').textContent()).toBe('暂无任务 ✨');
    expect(await page.locator('.my-tasks__count').textContent()).toBe('0项');
    await shoot(`empty-${theme}`);
    await page.close();
  });

  it('in the task panel the list scrolls with the panel body alone, down to the last card and its buttons', async () => {
    const member = await signedIn('wanghao');
    const many = Array.from({ length: 40 }, (_, i): Task => ({
      id: `panel-${i}`, title: `面板任务 ${i}`, status: 'TODO', taskType: 'TECH_BIZ', priority: 'P2', assigneeId: member.user.id, estimatedDays: 1,
    }));
    await open(member, many);
    await lab(page, 'lab.showInPanel()');
    await nextFrames(page);
    const scrolling = () =>
      page.evaluate(() =>
        [...document.querySelectorAll<HTMLElement>('[data-testid="panel"] *')]
          .filter((el) => /auto|scroll/.test(getComputedStyle(el).overflowY) && el.scrollHeight > el.clientHeight)
          .map((el) => el.className),
      );
    expect(await scrolling()).toEqual(['panel__body']);

    await page.locator('.panel__body').evaluate((body) => (body.scrollTop = body.scrollHeight));
    await nextFrames(page);
    const lastCard = page.locator('.task-card', { hasText: '面板任务 39' });
    const [body, button] = await Promise.all([
      page.locator('.panel__body').boundingBox(),
      lastCard.locator('.task-card__actions button').first().boundingBox(),
    ]);
    expect(button!.y).toBeGreaterThanOrEqual(body!.y);
    expect(button!.y + button!.height).toBeLessThanOrEqual(body!.y + body!.height);
    await lastCard.locator('.task-card__actions button').first().click({ trial: true });
    await page.locator('[data-testid="panel"]').screenshot({ path: `${SCREENSHOTS}tasks-in-panel-end.png` });
    await page.close();
  });

  it('5000 tasks: only the cards in view, the expanded card and the scroll kept across a rewrite, no render on pet-state writes', async () => {
    const member = await signedIn('zhaolei');
    const many = Array.from({ length: 5000 }, (_, i): Task => ({
      id: `bulk-${i}`,
      title: `批量任务 ${i}`,
      status: ['DOING', 'TODO', 'REVIEW', 'BLOCKED'][i % 4],
      taskType: 'TECH_BIZ',
      priority: 'P2',
      assigneeId: member.user.id,
      estimatedDays: 1,
      description: i % 7 === 0 ? '多行\n描述\n第三行' : null,
    }));
    await open({ ...member, tasks: [] }, many);
    const scroller = page.locator('.my-tasks__scroller');
    expect(await page.locator('.my-tasks').evaluate((node) => node.getBoundingClientRect().height)).toBeLessThanOrEqual(440);
    expect(await page.locator('.task-card').count()).toBeLessThan(40);

    await scroller.evaluate((node) => (node.scrollTop = 150_000));
    await nextFrames(page);
    const target = page.locator('.task-card').nth(8);
    const targetId = await target.getAttribute('data-task-id');
    await target.locator('.task-card__head').click();
    await nextFrames(page);
    const before = await scroller.evaluate((node) => node.scrollTop);

    await lab(page, 'lab.rewrite()');
    await nextFrames(page);
    expect(await scroller.evaluate((node) => node.scrollTop)).toBe(before);
    expect(await page.locator(`.task-card[data-task-id="${targetId}"] .task-card__head`).getAttribute('aria-expanded')).toBe('true');

    const renders = await lab<number>(page, 'lab.listRenders');
    await lab(page, 'lab.petBurst(500)');
    await nextFrames(page);
    expect(await lab<number>(page, 'lab.listRenders')).toBe(renders);
    await page.close();
  });
});
