import { isOverdue, isPastDue } from '../domain/overdue.js';
import { STATUS_LABELS } from '../domain/labels.js';
import type { Task, TaskStatus, User } from '../domain/types.js';
import { eventFor } from '../domain/workflow.js';

export interface PendingAction {
  id: string;
  toolName: 'update_task_status';
  args: { taskId: string; newStatus: TaskStatus };
  humanReadable: string;
}

export interface ChatAnswer {
  reply: string;
  pendingActions?: PendingAction[];
}

export interface ChatContext {
  user: User;
  /** The user's own tasks that are not archived. */
  tasks: Task[];
  now: Date;
}

const CURRENT_MESSAGE_MARK = '[当前消息]\n';

const ACTIONS: { pattern: RegExp; target: TaskStatus; verb: string }[] = [
  { pattern: /提审|送审|提交评审|submit/i, target: 'REVIEW', verb: '提审' },
  { pattern: /阻塞|卡住|卡在|被堵|block/i, target: 'BLOCKED', verb: '标记为阻塞' },
  { pattern: /完成|做完|搞定|finish|done/i, target: 'DONE', verb: '完成' },
  { pattern: /开始|开工|启动|着手|start/i, target: 'DOING', verb: '开始' },
];

const QUESTION = /哪些|什么|哪个|多少|吗|？|\?/;
const PRIORITY_RANK: Record<string, number> = { P0: 0, P1: 1, P2: 2, P3: 3 };

/** The message the user typed: the client may put the earlier conversation in front of it. */
export function currentMessage(message: string): string {
  const at = message.lastIndexOf(CURRENT_MESSAGE_MARK);
  return (at >= 0 ? message.slice(at + CURRENT_MESSAGE_MARK.length) : message).trim();
}

/** The task the text names, by id or by (the longest) title it contains. */
export function findNamedTask(text: string, tasks: Task[]): Task | undefined {
  const lower = text.toLowerCase();
  const byId = tasks.find((task) => lower.includes(task.id.toLowerCase()));
  if (byId) return byId;
  const quoted = [...text.matchAll(/[《「“"]([^》」”"]+)[》」”"]/g)].map((m) => m[1]!.trim()).filter(Boolean);
  const matches = tasks.filter(
    (task) => text.includes(task.title) || quoted.some((fragment) => task.title.includes(fragment)),
  );
  return matches.sort((a, b) => b.title.length - a.title.length)[0];
}

const byUrgency = (a: Task, b: Task): number =>
  (PRIORITY_RANK[a.priority] ?? 9) - (PRIORITY_RANK[b.priority] ?? 9) ||
  (a.dueDate ?? '9999').localeCompare(b.dueDate ?? '9999');

const line = (task: Task): string => `· 《${task.title}》${task.priority} ${STATUS_LABELS[task.status]}`;

export function proposeStatus(task: Task, target: TaskStatus): PendingAction {
  return {
    id: `${task.id}:${target}`,
    toolName: 'update_task_status',
    args: { taskId: task.id, newStatus: target },
    humanReadable: `把《${task.title}》从「${STATUS_LABELS[task.status]}」改为「${STATUS_LABELS[target]}」`,
  };
}

/** A small rule-based assistant that speaks as vu about the user's own tasks. */
export function answerChat(message: string, { user, tasks, now }: ChatContext): ChatAnswer {
  const text = currentMessage(message);
  const open = tasks.filter((task) => task.status !== 'DONE');
  const named = findNamedTask(text, open);
  const action = ACTIONS.find((candidate) => candidate.pattern.test(text));

  if (action && (named || !QUESTION.test(text))) {
    if (!named) {
      const example = open.find((task) => eventFor(task, action.target));
      return {
        reply: example
          ? `你想${action.verb}哪个任务呢？告诉 vu 任务名就好，比如「${action.verb}《${example.title}》」。`
          : `vu 没找到可以${action.verb}的任务哦~`,
      };
    }
    if (!eventFor(named, action.target)) {
      return {
        reply: `《${named.title}》现在是「${STATUS_LABELS[named.status]}」，不能直接${action.verb}哦。`,
      };
    }
    return {
      reply: `好的！vu 准备好了：把《${named.title}》${action.verb}。确认一下就执行~`,
      pendingActions: [proposeStatus(named, action.target)],
    };
  }

  if (/逾期|超期|延期|过期|拖延|晚了/.test(text)) {
    const late = open.filter((task) => isOverdue(task, now) || isPastDue(task, now));
    if (late.length === 0) return { reply: '太棒了，你没有逾期的任务！继续保持~' };
    return { reply: [`vu 发现你有 ${late.length} 个逾期的任务：`, ...late.map(line), '要不要先处理它们？'].join('\n') };
  }

  if (/进行中|在做|正在|手上|手头/.test(text)) {
    const doing = open.filter((task) => task.status === 'DOING');
    if (doing.length === 0) return { reply: '你现在没有进行中的任务，要不要挑一个开始？' };
    return { reply: [`你有 ${doing.length} 个进行中的任务：`, ...doing.map(line)].join('\n') };
  }

  if (/下一步|接下来|先做|该做|做什么|干什么|建议|优先/.test(text)) {
    const next =
      open.filter((task) => task.status === 'DOING').sort(byUrgency)[0] ??
      open.filter((task) => task.status === 'TODO').sort(byUrgency)[0];
    if (!next) return { reply: '你手上没有待做的任务了，休息一下吧~' };
    if (next.status === 'DOING') return { reply: `建议先把进行中的《${next.title}》（${next.priority}）做完，再开新任务。` };
    return {
      reply: `建议下一步开始《${next.title}》（${next.priority}）。要 vu 帮你把它标记为进行中吗？`,
      pendingActions: [proposeStatus(next, 'DOING')],
    };
  }

  if (/任务|概况|情况|状态|多少/.test(text)) {
    const count = (status: TaskStatus) => open.filter((task) => task.status === status).length;
    return {
      reply: `${user.name}，你现在有 ${open.length} 个未完成的任务：进行中 ${count('DOING')} 个，评审中 ${count('REVIEW')} 个，阻塞 ${count('BLOCKED')} 个，待办 ${count('TODO')} 个。`,
    };
  }

  if (/你好|您好|嗨|早上好|hi\b|hello/i.test(text)) {
    return { reply: `${user.name}你好！我是 vu，你的专属 PM 助手。可以问我进行中的任务、逾期任务，或者下一步做什么~` };
  }

  return {
    reply:
      'vu 还在学习中~ 你可以问我：「我有哪些进行中的任务」「有逾期的吗」「下一步做什么」，或者说「开始《任务名》」「完成《任务名》」「《任务名》卡住了」。',
  };
}
