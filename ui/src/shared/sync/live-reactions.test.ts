import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LiveEvent } from '../api/records';
import { createNoticeQueue } from '../stores/notice-queue';
import type { ConfirmQuestion } from '../stores/confirm-question';
import { reactToLiveEvent } from './live-reactions';

function react(event: LiveEvent) {
  const log: string[] = [];
  const questions: ConfirmQuestion[] = [];
  reactToLiveEvent(event, {
    push: (text, type, kind) => log.push(`${type}${kind ? `/${kind}` : ''} ${text}`),
    setAnim: (anim) => log.push(`anim ${anim}`),
    ask: (question) => questions.push(question),
  });
  return { log, questions };
}

describe('live event reactions', () => {
  it.each<[LiveEvent, string[]]>([
    [{ type: 'task.statusChanged', taskTitle: '登录页', fromStatus: 'TODO', toStatus: 'DOING' }, ['info 登录页: 待办 → 进行中', 'anim alert']],
    [{ type: 'task.statusChanged', taskTitle: '登录页', fromStatus: 'DOING', toStatus: 'BLOCKED' }, ['warn 登录页: 进行中 → 阻塞', 'anim alert']],
    [{ type: 'task.statusChanged', taskTitle: 'x', fromStatus: 'REVIEW', toStatus: 'ARCHIVED' }, ['info x: 评审中 → ARCHIVED', 'anim alert']],
    [{ type: 'task.statusChanged' }, ['info :  → ', 'anim alert']],
    [{ type: 'task.assigned', taskId: 't1', taskTitle: '<b>Logo</b>' }, ['warn/urgent 新任务分配: <b>Logo</b>', 'anim alert']],
    [{ type: 'task.reassigned' }, ['warn/urgent 新任务分配: ', 'anim alert']],
    [{ type: 'deadline.approaching', taskId: 't1', taskTitle: '发布' }, ['warn/urgent ⏰ 发布 明天截止！', 'anim worried']],
    [{ type: 'task.deleted', taskId: 't1' }, []],
  ])('%j', (event, expected) => {
    const { log } = react(event);
    expect(log).toEqual(expected);
    expect(log.join()).not.toContain('undefined');
  });

  it.each([
    [{ type: 'task.assigned', taskId: 't 1', taskTitle: 'Logo' }, 'assign-t 1', '📋 新任务分配：《Logo》，要我现在开工吗？'],
    [{ type: 'task.reassigned', taskId: 't2' }, 'assign-t2', '📋 新任务分配：《新任务》，要我现在开工吗？'],
  ])('asks whether to start an assigned task at once: %j', (event, id, text) => {
    expect(react(event).questions).toEqual([
      {
        id,
        text,
        pendingAction: { toolName: 'update_task_status', args: { taskId: event.taskId, newStatus: 'DOING' } },
        successText: '✅ 已开始！',
        confirmLabel: '✓ 立即开工',
        cancelLabel: '⏰ 稍后再说',
        refreshTasksOnDone: true,
      },
    ]);
  });

  describe('one status event twice within 5 s', () => {
    beforeEach(() => void vi.useFakeTimers());
    afterEach(() => void vi.useRealTimers());

    it('gives one notice and two alert requests', () => {
      const queue = createNoticeQueue(() => Date.now());
      const anims: string[] = [];
      const event = { type: 'task.statusChanged', taskTitle: 'a', fromStatus: 'TODO', toStatus: 'DOING' };
      const deps = { push: queue.getState().push, setAnim: (anim: string) => anims.push(anim), ask: () => {} };
      reactToLiveEvent(event, deps);
      vi.advanceTimersByTime(4999);
      reactToLiveEvent(event, deps);
      expect([queue.getState().current?.text, queue.getState().queue]).toEqual(['a: 待办 → 进行中', []]);
      expect(anims).toEqual(['alert', 'alert']);
    });
  });
});
