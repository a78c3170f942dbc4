import { isOverdue, isPastDue } from '../domain/overdue.js';
import { DAY_MS, localDate } from '../domain/time.js';
import type { Feature, Task, User } from '../domain/types.js';

export interface BriefingItem {
  icon?: string;
  text: string;
  dueDate?: string;
}

export interface Briefing {
  oneLiner: string;
  companyPulse: BriefingItem[];
  teamFocus: BriefingItem[];
  projectMomentum: BriefingItem[];
  mySpotlight: BriefingItem[];
  funBeat: BriefingItem[];
}

export interface BriefingInput {
  user: User;
  users: User[];
  /** Every task that is not archived. */
  tasks: Task[];
  features: Feature[];
  checkins: { userId: string; blockers: string | null }[];
  now: Date;
}

const SECTION_LIMIT = 5;
const WEEK_MS = 7 * DAY_MS;

const FUN_LINES = [
  '今天的 vu 也在认真盯着任务板呢 👀',
  '摸鱼一时爽，估时火葬场~',
  '记得站起来喝口水，伸个懒腰 🧘',
  '提测前多看一眼，评审时少改三遍。',
  '小任务先清掉，心情会变好哦 ✨',
  'bug 不会自己消失，但会自己出现 🐛',
  '今天也要按时下班鸭~',
];

const open = (task: Task) => task.status !== 'DONE';
const dueDay = (task: Task) => (task.dueDate ? localDate(new Date(task.dueDate)) : undefined);
const withDue = (item: BriefingItem, task: Task): BriefingItem => {
  const due = dueDay(task);
  return due ? { ...item, dueDate: due } : item;
};

function companyPulse({ tasks, now }: BriefingInput): BriefingItem[] {
  const done = tasks.filter((task) => task.status === 'DONE');
  const percent = tasks.length === 0 ? 0 : Math.round((done.length / tasks.length) * 100);
  const weekAgo = new Date(now.getTime() - WEEK_MS).toISOString();
  const doneThisWeek = done.filter((task) => task.completedAt && task.completedAt >= weekAgo).length;
  const late = tasks.filter((task) => isOverdue(task, now) || isPastDue(task, now)).length;
  const blocked = tasks.filter((task) => task.status === 'BLOCKED').length;
  const items: BriefingItem[] = [
    { icon: '📈', text: `整体进度 ${percent}%（${done.length}/${tasks.length}）` },
    { icon: '✅', text: `过去 7 天完成了 ${doneThisWeek} 个任务` },
  ];
  if (late > 0) items.push({ icon: '🔥', text: `${late} 个任务已逾期` });
  if (blocked > 0) items.push({ icon: '🚧', text: `${blocked} 个任务处于阻塞` });
  return items;
}

function teamFocus({ user, users, tasks, checkins }: BriefingInput): BriefingItem[] {
  if (!user.group) return [];
  const members = users.filter((member) => member.groupKey === user.groupKey);
  const memberIds = new Set(members.map((member) => member.id));
  const teamTasks = tasks.filter((task) => task.assigneeId && memberIds.has(task.assigneeId) && open(task));
  const count = (status: Task['status']) => teamTasks.filter((task) => task.status === status).length;
  const items: BriefingItem[] = [
    { icon: '👥', text: `${user.group.name}：进行中 ${count('DOING')}，待办 ${count('TODO')}，评审中 ${count('REVIEW')}` },
  ];
  for (const member of members) {
    const mine = teamTasks.filter((task) => task.assigneeId === member.id);
    const doing = mine.filter((task) => task.status === 'DOING').length;
    if (doing >= 5) items.push({ icon: '🔥', text: `${member.name} 同时在做 ${doing} 个任务，可能需要帮手` });
    else if (doing === 0 && mine.length > 0) items.push({ icon: '💤', text: `${member.name} 手上有待办但没有进行中的任务` });
  }
  for (const checkin of checkins) {
    const member = members.find((candidate) => candidate.id === checkin.userId);
    if (member && checkin.blockers) items.push({ icon: '🧱', text: `${member.name}：${checkin.blockers}` });
  }
  return items.slice(0, SECTION_LIMIT);
}

function projectMomentum({ tasks, features }: BriefingInput): BriefingItem[] {
  return features
    .map((feature) => {
      const own = tasks.filter((task) => task.featureId === feature.id);
      const next = own.filter((task) => open(task) && task.dueDate).sort((a, b) => a.dueDate!.localeCompare(b.dueDate!))[0];
      const done = own.filter((task) => !open(task)).length;
      return { feature, own, done, next };
    })
    .filter(({ own, done }) => own.length > 0 && done < own.length)
    .sort((a, b) => b.own.length - b.done - (a.own.length - a.done))
    .slice(0, SECTION_LIMIT)
    .map(({ feature, own, done, next }) => {
      const item: BriefingItem = { icon: '🚀', text: `《${feature.title}》完成 ${done}/${own.length}` };
      return next ? withDue(item, next) : item;
    });
}

function mySpotlight({ user, tasks, now }: BriefingInput): BriefingItem[] {
  const mine = tasks.filter((task) => task.assigneeId === user.id && open(task));
  const soon = now.getTime() + 3 * DAY_MS;
  const items: BriefingItem[] = [];
  for (const task of mine) {
    if (isOverdue(task, now) || isPastDue(task, now)) items.push(withDue({ icon: '⏰', text: `《${task.title}》已逾期` }, task));
  }
  for (const task of mine) {
    const due = task.dueDate ? Date.parse(task.dueDate) : NaN;
    if (due >= now.getTime() && due <= soon) items.push(withDue({ icon: '📅', text: `《${task.title}》即将截止` }, task));
  }
  for (const task of mine.filter((candidate) => candidate.status === 'DOING')) {
    if (!items.some((item) => item.text.includes(`《${task.title}》`))) items.push({ icon: '🔨', text: `进行中：《${task.title}》` });
  }
  for (const task of mine.filter((candidate) => candidate.estimatePending !== null)) {
    items.push({ icon: '⏳', text: `《${task.title}》的估时 ${task.estimatePending} 天等待审核` });
  }
  return items.slice(0, SECTION_LIMIT);
}

function funBeat({ users, tasks, now }: BriefingInput): BriefingItem[] {
  const dayNumber = Math.floor(now.getTime() / DAY_MS);
  const items: BriefingItem[] = [{ icon: '🐾', text: FUN_LINES[dayNumber % FUN_LINES.length]! }];
  const weekAgo = new Date(now.getTime() - WEEK_MS).toISOString();
  const finished = new Map<string, number>();
  for (const task of tasks) {
    if (task.status === 'DONE' && task.assigneeId && task.completedAt && task.completedAt >= weekAgo) {
      finished.set(task.assigneeId, (finished.get(task.assigneeId) ?? 0) + 1);
    }
  }
  const [championId, count] = [...finished].sort((a, b) => b[1] - a[1])[0] ?? [];
  const champion = users.find((user) => user.id === championId);
  if (champion && count) items.push({ icon: '🏆', text: `本周完成任务最多的是 ${champion.name}（${count} 个）` });
  return items;
}

function oneLiner({ user, tasks, now }: BriefingInput): string {
  const mine = tasks.filter((task) => task.assigneeId === user.id && open(task));
  const doing = mine.filter((task) => task.status === 'DOING').length;
  const late = mine.filter((task) => isOverdue(task, now) || isPastDue(task, now)).length;
  const parts = [`${user.name}，今天你有 ${doing} 个进行中的任务`];
  if (late > 0) parts.push(`${late} 个已逾期`);
  return `${parts.join('，')}。${late > 0 ? '先把逾期的处理掉吧！' : '加油！'}`;
}

/** The day's briefing for one user, built from the current data. */
export function buildBriefing(input: BriefingInput): Briefing {
  return {
    oneLiner: oneLiner(input),
    companyPulse: companyPulse(input),
    teamFocus: teamFocus(input),
    projectMomentum: projectMomentum(input),
    mySpotlight: mySpotlight(input),
    funBeat: funBeat(input),
  };
}
