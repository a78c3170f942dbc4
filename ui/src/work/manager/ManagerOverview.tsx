// The manager overview: progress, team workload and the approvals waiting for
// a boss or lead. Each showing loads the three lists afresh; nothing is shown
// to anybody else.
import { useEffect, useMemo, useState } from 'react';
import { useStore } from 'zustand';
import { endpoints } from '../../shared/api/endpoints';
import type { Task } from '../../shared/api/records';
import { openConsoleWithoutHandoff } from '../../shared/api/web-console';
import { useNoticeQueue } from '../../shared/stores/notice-queue';
import { useUserStore } from '../../shared/stores/user-store';
import { textField } from '../../shared/tasks/task-fields';
import { isManager } from '../../shared/tasks/vocabulary';
import {
  assigneeName,
  estimateApprovals,
  progressOf,
  reviewApprovals,
  workloadOf,
  type Progress,
  type UserMap,
  type WorkloadRow,
} from './overview-model';
import { createOverviewSession, type OverviewApi, type OverviewSession } from './overview-session';
import { useGrowingCount } from './use-growing-count';
import { workloadBarCover, workloadTooltip, LEVEL_TAGS } from './workload-view';
import './manager-overview.css';

export interface ManagerOverviewProps {
  api?: OverviewApi;
  now?: () => number;
  openConsole?: () => unknown;
}

const warn = (text: string) => useNoticeQueue.getState().push(text, 'warn');

export function ManagerOverview(props: ManagerOverviewProps) {
  const user = useUserStore((state) => state.user);
  if (!user || !isManager(user.levelKey)) return null;
  return <OverviewShowing key={user.id} {...props} />;
}

function OverviewShowing({ api = endpoints, now = Date.now, openConsole = openConsoleWithoutHandoff }: ManagerOverviewProps) {
  // The session is made in the effect so that a remount (React's strict mode
  // runs effects twice) starts a fresh showing instead of reusing an ended one.
  const [session, setSession] = useState<OverviewSession | null>(null);
  useEffect(() => {
    const showing = createOverviewSession(api, warn);
    setSession(showing);
    showing.load();
    return () => showing.end();
  }, [api]);
  if (!session) return <div className="overview overview--loading" role="status">加载管理视图...</div>;
  return <OverviewContent session={session} now={now} openConsole={openConsole} />;
}

interface OverviewContentProps {
  session: OverviewSession;
  now(): number;
  openConsole(): unknown;
}

function OverviewContent({ session, now, openConsole }: OverviewContentProps) {
  const state = useStore(session.store);
  const user = useUserStore((s) => s.user)!;

  const progress = useMemo(() => progressOf(state.tasks), [state.tasks]);
  const workload = useMemo(() => workloadOf(state.tasks, state.users, now()), [state.tasks, state.users, now]);
  const estimates = useMemo(() => estimateApprovals(state.tasks, state.users, user), [state.tasks, state.users, user]);
  const reviews = useMemo(() => reviewApprovals(state.tasks), [state.tasks]);

  if (state.loading) return <div className="overview overview--loading" role="status">加载管理视图...</div>;

  const levelName = user.level?.name || user.levelKey || '';
  return (
    <div className="overview">
      <header className="overview__header">
        <h3>管理概览</h3>
        {levelName && <bdi className="overview__badge">{levelName}</bdi>}
      </header>
      {state.loadError !== null && (
        <div className="overview__error" role="status">
          <span>加载失败: <bdi>{state.loadError}</bdi></span>
          <button type="button" onClick={() => session.load()}>
            重试
          </button>
        </div>
      )}
      <ProgressSection progress={progress} featureCount={state.featureCount} />
      <section className="overview__section" aria-label="团队负载">
        <div className="overview__head">
          <h4 title="负载 = 进行中任务数(DOING)；≥3 较忙，≥5 过载；有待办但 DOING=0 视为空闲">团队负载</h4>
          {workload.warnings > 0 && <span className="overview__badge overview__badge--warn">{workload.warnings} 异常</span>}
        </div>
        {workload.rows.length === 0 ? (
          <p className="overview__empty">暂无成员任务数据</p>
        ) : (
          workload.rows.map((row) => <WorkloadLine key={row.userId} row={row} />)
        )}
      </section>
      {estimates.length > 0 && (
        <ApprovalSection
          title="待审估时"
          tooltip="执行人提议的估时；通过后写入 estimatedDays，打回则清空让执行人重新提"
          tasks={estimates}
          users={state.users}
          render={(task) => (
            <>
              <span className="overview__days" title="提议估时">
                {task.estimatePending}d
              </span>
              <DecisionButtons
                busy={state.busy.has(task.id)}
                accept={['通过：写入 estimatedDays', () => session.decideEstimate(task.id, true, user.id)]}
                reject={['打回：清空 pending 让执行人重新提', () => session.decideEstimate(task.id, false, user.id)]}
              />
            </>
          )}
        />
      )}
      {reviews.length > 0 && (
        <ApprovalSection
          title="待审批"
          tasks={reviews}
          users={state.users}
          render={(task) => (
            <DecisionButtons
              busy={state.busy.has(task.id)}
              accept={['通过', () => session.decideReview(task.id, 'APPROVE_REVIEW', user.id)]}
              reject={['打回', () => session.decideReview(task.id, 'REJECT_REVIEW', user.id)]}
            />
          )}
        />
      )}
      <button type="button" className="overview__console" onClick={() => void openConsole()}>
        <span aria-hidden="true">🤖</span> AI 需求拆解
      </button>
    </div>
  );
}

function ProgressSection({ progress, featureCount }: { progress: Progress; featureCount: number }) {
  return (
    <section className="overview__section" aria-label="版本进度">
      <div className="overview__head">
        <h4>版本进度</h4>
        <span className="overview__percent">{progress.percent}%</span>
      </div>
      <div className="overview__progress" role="progressbar" aria-label="版本进度" aria-valuenow={progress.percent} aria-valuemin={0} aria-valuemax={100}>
        <div className="overview__progress-fill" style={{ width: `${progress.percent}%` }} />
      </div>
      <div className="overview__chips">
        {progress.chips.map((chip) => (
          <span key={chip.status} className="overview__chip" style={{ color: chip.textColour, borderColor: chip.colour }}>
            {chip.label} {chip.count}
          </span>
        ))}
      </div>
      <div className="overview__figures">
        <Figure value={progress.total} caption="总任务" />
        <Figure value={progress.done} caption="已完成" />
        <Figure value={featureCount} caption="需求数" />
      </div>
    </section>
  );
}

function Figure({ value, caption }: { value: number; caption: string }) {
  return (
    <div className="overview__figure">
      <strong>{value}</strong>
      <span>{caption}</span>
    </div>
  );
}

function WorkloadLine({ row }: { row: WorkloadRow }) {
  const tooltip = workloadTooltip(row);
  const tag = LEVEL_TAGS[row.level];
  return (
    <div className={`workload workload--${row.level}`} title={tooltip}>
      <bdi className="workload__name" title={row.userId}>
        {row.name}
      </bdi>
      <div className="workload__track" role="img" aria-label={`${row.name}: ${tooltip}`}>
        <div className="workload__fill" style={{ clipPath: `inset(0 ${workloadBarCover(row.doing)}% 0 0)` }} />
      </div>
      <span className="workload__count">
        {row.doing}
        {row.todo > 0 && <small>·{row.todo}</small>}
      </span>
      <span className={`workload__tag workload__tag--${row.level}`}>{tag}</span>
    </div>
  );
}

interface ApprovalSectionProps {
  title: string;
  tooltip?: string;
  tasks: Task[];
  users: UserMap;
  render(task: Task): React.ReactNode;
}

function ApprovalSection({ title, tooltip, tasks, users, render }: ApprovalSectionProps) {
  const shown = useGrowingCount(tasks.length);
  return (
    <section className="overview__section" aria-label={title}>
      <div className="overview__head">
        <h4 title={tooltip}>{title}</h4>
        <span className="overview__badge">{tasks.length} 待审</span>
      </div>
      {tasks.slice(0, shown).map((task) => {
        const title = textField(task.title);
        return (
          <div key={task.id} className="approval">
            <bdi className="approval__title" title={title}>
              {title}
            </bdi>
            <bdi className="approval__who">{assigneeName(task, users)}</bdi>
            {render(task)}
          </div>
        );
      })}
    </section>
  );
}

interface DecisionButtonsProps {
  busy: boolean;
  accept: [tooltip: string, act: () => void];
  reject: [tooltip: string, act: () => void];
}

function DecisionButtons({ busy, accept, reject }: DecisionButtonsProps) {
  return (
    <span className="approval__buttons">
      <button type="button" className="approval__accept" title={accept[0]} aria-label={accept[0]} disabled={busy} onClick={accept[1]}>
        ✓
      </button>
      <button type="button" className="approval__reject" title={reject[0]} aria-label={reject[0]} disabled={busy} onClick={reject[1]}>
        ✗
      </button>
    </span>
  );
}
