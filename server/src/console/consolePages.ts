import { STATUS_LABELS, TYPE_LABELS } from '../domain/labels.js';
import type { Task, User } from '../domain/types.js';
import { html, page, type Html } from '../http/html.js';
import type { HistoryEntry } from '../store/historyStore.js';

export const signedOutPage = (message: string): string =>
  page('Plumwick 控制后台', html`<h1>Plumwick 控制后台</h1><p>${message}</p><p class="muted">在桌宠的菜单里选「控制后台」即可登录进入。</p>`);

const day = (stamp: string | null) => (stamp ? stamp.slice(0, 10) : '—');

function describe(entry: HistoryEntry, names: Map<string, string>): string {
  const d = entry.detail as Record<string, unknown>;
  const status = (value: unknown) => STATUS_LABELS[value as Task['status']] ?? String(value);
  const who = (value: unknown) => (typeof value === 'string' ? (names.get(value) ?? value) : '无人');
  switch (entry.kind) {
    case 'created':
      return '创建任务';
    case 'transition':
      return `${d.event ? `${d.event}：` : ''}${status(d.from)} → ${status(d.to)}${d.note ? `（${d.note}）` : ''}`;
    case 'assign':
      return `指派：${who(d.from)} → ${who(d.to)}`;
    case 'estimate-propose':
      return `提议估时 ${d.proposed} 天（当前 ${d.current ?? '未预估'}）`;
    case 'estimate-confirm':
      return d.accept ? `通过估时：${d.before ?? '未预估'} → ${d.after} 天` : `打回估时提议 ${d.proposed} 天`;
    case 'due-date':
      return `截止日期：${day(d.from as string | null)} → ${day(d.to as string | null)}`;
  }
}

function auditSection(task: Task, history: HistoryEntry[], names: Map<string, string>): Html {
  return html`<section class="card"><h2>${task.title} <span class="muted">${task.id}</span></h2>
<p>${STATUS_LABELS[task.status]} · ${TYPE_LABELS[task.taskType]} · ${task.priority} · 执行人 ${task.assigneeId ? (names.get(task.assigneeId) ?? task.assigneeId) : '—'}
 · 预估 ${task.estimatedDays ?? '—'} 天${task.estimatePending !== null ? ` · 待审 ${task.estimatePending} 天` : ''}</p>
<h3>变更记录</h3>
<table><tr><th>时间 (UTC)</th><th>操作人</th><th>变更</th></tr>
${history.map((entry) => html`<tr><td>${entry.at.replace('T', ' ').slice(0, 19)}</td><td>${entry.actorId ? (names.get(entry.actorId) ?? entry.actorId) : '系统'}</td><td>${describe(entry, names)}</td></tr>`)}
</table></section>`;
}

const feedbackSection = (sent: boolean): Html =>
  html`<section class="card"><h2>反馈</h2>${sent ? html`<p>谢谢！反馈已收到。</p>` : ''}
<form method="post" action="/console/feedback"><p><textarea name="text" rows="5" cols="60" maxlength="4000" required></textarea></p>
<p><button type="submit">提交反馈</button></p></form></section>`;

export interface ConsoleView {
  user: User;
  tasks: Task[];
  names: Map<string, string>;
  audit?: { task: Task; history: HistoryEntry[] } | 'missing';
  feedback?: { sent: boolean };
}

export function consolePage({ user, tasks, names, audit, feedback }: ConsoleView): string {
  const open = tasks.filter((task) => task.status !== 'DONE');
  return page(
    'Plumwick 控制后台',
    html`<h1>Plumwick 控制后台</h1>
<p>${user.name} <span class="muted">${user.level?.name ?? ''}${user.group ? ` · ${user.group.name}` : ''}</span></p>
<form method="post" action="/console/logout"><button type="submit">退出</button></form>
${audit === 'missing' ? html`<p class="card">找不到这个任务。</p>` : audit ? auditSection(audit.task, audit.history, names) : ''}
${feedback ? feedbackSection(feedback.sent) : ''}
<h2>我的任务（${open.length}）</h2>
<table><tr><th>编号</th><th>标题</th><th>状态</th><th>类型</th><th>优先级</th><th>预估</th><th>截止</th></tr>
${open.map(
  (task) =>
    html`<tr><td><a href="/?openTaskAudit=${encodeURIComponent(task.id)}">${task.id}</a></td><td>${task.title}</td><td>${STATUS_LABELS[task.status]}</td><td>${TYPE_LABELS[task.taskType]}</td><td>${task.priority}</td><td>${task.estimatedDays ?? '—'}</td><td>${day(task.dueDate)}</td></tr>`,
)}
</table>`,
  );
}
