import { z } from 'zod';
import { ServiceError, type ServiceErrorKind } from '../domain/errors.js';
import { STATUS_LABELS } from '../domain/labels.js';
import type { TaskService } from '../domain/taskService.js';
import { TASK_STATUSES, type User } from '../domain/types.js';
import { eventFor } from '../domain/workflow.js';
import type { Stores } from '../store/stores.js';

export type ToolAnswer = { ok: true; result: unknown } | { ok: false; error: string };

interface Tool<A> {
  args: z.ZodType<A>;
  run(actor: User, args: A): ToolAnswer;
}

const REFUSALS: Record<ServiceErrorKind, string> = {
  invalid: '参数无效',
  forbidden: '没有权限执行这个操作',
  'not-found': '找不到这个任务',
  conflict: '任务当前的状态不允许这个操作',
};

const UpdateTaskStatusArgs = z.object({ taskId: z.string().min(1).max(128), newStatus: z.enum(TASK_STATUSES) });

/** The operations that the assistant may propose and the user confirms. */
export function createTools(stores: Stores, tasks: TaskService) {
  const updateTaskStatus: Tool<z.infer<typeof UpdateTaskStatusArgs>> = {
    args: UpdateTaskStatusArgs,
    run(actor, { taskId, newStatus }) {
      const task = stores.tasks.get(taskId);
      if (!task) return { ok: false, error: `找不到任务 ${taskId}` };
      if (task.status === newStatus) return { ok: false, error: `《${task.title}》已经是「${STATUS_LABELS[newStatus]}」了` };
      const event = eventFor(task, newStatus);
      if (!event) {
        return { ok: false, error: `《${task.title}》当前是「${STATUS_LABELS[task.status]}」，不能直接改为「${STATUS_LABELS[newStatus]}」` };
      }
      const updated = tasks.transition(actor, taskId, event, 'via pet assistant');
      return { ok: true, result: { taskId, fromStatus: task.status, toStatus: updated.status } };
    },
  };
  const tools: Record<string, Tool<any>> = { update_task_status: updateTaskStatus };

  return function runTool(actor: User, toolName: string, args: unknown): ToolAnswer {
    const tool = Object.hasOwn(tools, toolName) ? tools[toolName] : undefined;
    if (!tool) return { ok: false, error: `未知操作: ${toolName}` };
    const parsed = tool.args.safeParse(args);
    if (!parsed.success) return { ok: false, error: `参数无效: ${parsed.error.issues[0]?.path.join('.') || 'args'}` };
    try {
      return tool.run(actor, parsed.data);
    } catch (error) {
      if (error instanceof ServiceError) return { ok: false, error: REFUSALS[error.kind] };
      throw error;
    }
  };
}

export type RunTool = ReturnType<typeof createTools>;
