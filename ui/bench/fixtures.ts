// Large states the benchmarks share: a task list as the server sends it, and
// the chat's largest stored state.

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
