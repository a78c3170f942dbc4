import type { TaskStatus, TaskType } from './types.js';

export const STATUS_LABELS: Record<TaskStatus, string> = {
  TODO: '待办',
  DOING: '进行中',
  REVIEW: '评审中',
  BLOCKED: '阻塞',
  DONE: '完成',
};

export const TYPE_LABELS: Record<TaskType, string> = {
  DESIGN: '策划',
  CONFIG: '配置',
  TECH_BIZ: '业务',
  TECH_INFRA: '基础',
  ART_ASSET: '美术',
};
