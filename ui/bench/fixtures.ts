// Large states the benchmarks share: task lists as the server sends them, and
// the largest stored states of the chat, the notice history and the task cache.
import { MAX_HISTORY, MAX_HISTORY_TEXT, type HistoryEntry } from '../src/shared/stores/notice-history';
import { MAX_CACHE_CHARS } from '../src/shared/sync/task-cache';

/** `count` tasks of the user's, every fifth DONE, with the fields a server record carries. */
export function manyTasks(userId: string, count: number) {
  return Array.from({ length: count }, (_, i) => ({
    id: `bench-${i}`,
    title: `基准任务 ${i} ${'标题'.repeat(i % 9)}`,
    description: i % 5 === 0 ? '第一行\n第二行' : null,
    status: ['DOING', 'TODO', 'REVIEW', 'BLOCKED', 'DONE'][i % 5],
    taskType: ['TECH_BIZ', 'DESIGN', 'ART_ASSET'][i % 3],
    priority: `P${i % 4}`,
    assigneeId: userId,
    startedAt: i % 2 ? '2026-03-01T09:00:00+08:00' : null,
    estimatedDays: i % 4 === 0 ? null : (i % 6) * 0.5,
  }));
}

/** 20 conversations of 30 messages, every reply 2,000 characters with a done card. */
export function largestChatState() {
  const reply = '进度'.repeat(1000);
  return Array.from({ length: 20 }, (_, c) => ({
    id: `c${c}`,
    title: `对话 ${c}`,
    updatedAt: 1_700_000_000_000 + c,
    messages: Array.from({ length: 30 }, (_, m) =>
      m % 2 === 0
        ? { id: c * 100 + m, role: 'user', content: `问题 ${m}` }
        : {
            id: c * 100 + m,
            role: 'bot',
            content: reply,
            pendingActions: [{ toolName: 'update_task_status', args: { taskId: `t${m}`, newStatus: 'DOING' }, humanReadable: '开始任务', state: 'done' }],
          },
    ),
  }));
}

/** `count` tasks of the user's, none DONE. */
export const openTasks = (userId: string, count: number) =>
  manyTasks(userId, count * 2)
    .filter((task) => task.status !== 'DONE')
    .slice(0, count);

/** The most open tasks whose cached record still fits under the cache's limit. */
export function largestCachedList(userId: string) {
  const fits = (count: number) => JSON.stringify({ userId, tasks: openTasks(userId, count) }).length <= MAX_CACHE_CHARS;
  let [low, high] = [0, 1000];
  while (fits(high)) [low, high] = [high, high * 2];
  while (high - low > 1) {
    const middle = Math.floor((low + high) / 2);
    if (fits(middle)) low = middle;
    else high = middle;
  }
  return openTasks(userId, low);
}

/** The notice history at its longest, every entry at its longest. */
export const fullNoticeHistory = (): HistoryEntry[] =>
  Array.from({ length: MAX_HISTORY }, (_, i) => ({
    at: 1_700_000_000_000 + i,
    type: 'info',
    text: '通知'.repeat(MAX_HISTORY_TEXT / 2),
    seen: false,
  }));
