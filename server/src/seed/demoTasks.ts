import type { Priority, TaskStatus, TaskType } from '../domain/types.js';
import type { Login } from './demoTeam.js';

/** Days are relative to the day of seeding: `start` and `done` days ago, `due` days ahead. */
export interface DemoTask {
  title: string;
  type: TaskType;
  priority: Priority;
  status: TaskStatus;
  who: Login | null;
  feature?: number;
  start?: number;
  est?: number;
  pending?: number;
  due?: number;
  done?: number;
  actual?: number;
  archived?: boolean;
  description?: string;
}

const t = (
  title: string,
  type: TaskType,
  priority: Priority,
  status: TaskStatus,
  who: Login | null,
  more: Omit<DemoTask, 'title' | 'type' | 'priority' | 'status' | 'who'> = {},
): DemoTask => ({ title, type, priority, status, who, ...more });

// wanghao is overloaded (five running), lina busy (three), liuyang idle (only to-dos);
// several running tasks have outlived their estimates, and a few estimates wait for approval.
export const DEMO_TASKS: DemoTask[] = [
  // 程序组
  t('公会战匹配服务', 'TECH_BIZ', 'P0', 'DOING', 'wanghao', { feature: 1, start: 6, est: 3, due: 1, description: '按公会战力分段匹配，超时后放宽区间。' }),
  t('公会战结算接口', 'TECH_BIZ', 'P1', 'DOING', 'wanghao', { feature: 1, start: 2, est: 4, due: 4 }),
  t('商城订单幂等处理', 'TECH_BIZ', 'P0', 'DOING', 'wanghao', { feature: 3, start: 5, est: 2, due: -1 }),
  t('登录限流', 'TECH_INFRA', 'P1', 'DOING', 'wanghao', { feature: 6, start: 1, est: 2.5 }),
  t('排行榜缓存预热', 'TECH_INFRA', 'P2', 'DOING', 'wanghao', { feature: 5, start: 0, est: 1.5, due: 3 }),
  t('公会战日志埋点', 'TECH_BIZ', 'P2', 'TODO', 'wanghao', { feature: 9 }),
  t('商城支付回调重试', 'TECH_BIZ', 'P1', 'DONE', 'wanghao', { feature: 3, start: 9, est: 2, done: 6, actual: 2 }),
  t('排行榜分页接口', 'TECH_BIZ', 'P2', 'DONE', 'wanghao', { feature: 5, start: 8, est: 1, done: 5, actual: 1.5 }),
  t('账号绑定手机号', 'TECH_BIZ', 'P1', 'DONE', 'wanghao', { feature: 6, start: 5, est: 2, done: 3, actual: 3 }),
  t('角色养成数值接口', 'TECH_BIZ', 'P1', 'DOING', 'lina', { feature: 4, start: 3, est: 5, due: 2 }),
  t('新地图寻路网格导出', 'TECH_INFRA', 'P1', 'DOING', 'lina', { feature: 8, start: 8, est: 5, due: 0 }),
  t('帧率采样工具', 'TECH_INFRA', 'P2', 'DOING', 'lina', { feature: 7, start: 1, est: 3 }),
  t('新手引导状态机', 'TECH_BIZ', 'P0', 'REVIEW', 'lina', { feature: 0, start: 4, est: 3, due: 1 }),
  t('资源热更新校验', 'TECH_INFRA', 'P1', 'BLOCKED', 'lina', { feature: 7, start: 4, est: 2, description: '等待运维开通新的 CDN 域名。' }),
  t('崩溃上报符号化', 'TECH_INFRA', 'P2', 'DONE', 'lina', { feature: 7, start: 12, est: 3, done: 8, actual: 4 }),
  t('客服工单接口', 'TECH_BIZ', 'P3', 'TODO', 'lina', { feature: 10, pending: 2 }),
  t('春节活动开关配置化', 'TECH_BIZ', 'P1', 'DOING', 'zhaolei', { feature: 2, start: 1, est: 2, due: 5 }),
  t('排行榜反作弊校验', 'TECH_BIZ', 'P1', 'REVIEW', 'zhaolei', { feature: 5, start: 5, est: 3 }),
  t('埋点 SDK 升级', 'TECH_INFRA', 'P2', 'TODO', 'zhaolei', { feature: 9, pending: 1.5 }),
  t('内存泄漏排查', 'TECH_INFRA', 'P0', 'BLOCKED', 'zhaolei', { feature: 7, start: 2, est: 2, due: 1 }),
  t('数据库慢查询优化', 'TECH_INFRA', 'P2', 'DONE', 'zhaolei', { feature: 7, start: 7, est: 2, done: 4, actual: 2 }),
  t('客服工单附件上传', 'TECH_BIZ', 'P3', 'TODO', 'zhaolei', { feature: 10 }),
  t('服务器扩容评估', 'TECH_INFRA', 'P1', 'DOING', 'lead-tech', { feature: 7, start: 2, est: 3, due: 2 }),
  t('代码评审规范整理', 'CONFIG', 'P3', 'TODO', 'lead-tech', {}),
  // 策划组
  t('公会战规则文档', 'DESIGN', 'P0', 'DONE', 'sunyue', { feature: 1, start: 14, est: 4, done: 9, actual: 4.5 }),
  t('春节活动奖励表', 'CONFIG', 'P1', 'DOING', 'sunyue', { feature: 2, start: 2, est: 2, due: 3 }),
  t('新手引导文案', 'DESIGN', 'P1', 'DOING', 'sunyue', { feature: 0, start: 3, est: 1, due: 1 }),
  t('养成系统成长曲线', 'DESIGN', 'P1', 'TODO', 'sunyue', { feature: 4, pending: 3 }),
  t('排行榜奖励配置', 'CONFIG', 'P2', 'DONE', 'sunyue', { feature: 5, start: 6, est: 1, done: 4, actual: 1 }),
  t('商城礼包定价', 'DESIGN', 'P2', 'DONE', 'sunyue', { feature: 3, start: 10, est: 2, done: 6, actual: 2 }),
  t('雾隐森林关卡设计', 'DESIGN', 'P1', 'TODO', 'liuyang', { feature: 8, est: 5, due: 10 }),
  t('雾隐森林怪物配置', 'CONFIG', 'P2', 'TODO', 'liuyang', { feature: 8, due: 12 }),
  t('公会战赛季奖励', 'CONFIG', 'P2', 'TODO', 'liuyang', { feature: 1, pending: 0.5 }),
  t('新手任务链配置', 'CONFIG', 'P2', 'DONE', 'liuyang', { feature: 0, start: 11, est: 2, done: 7, actual: 2 }),
  t('版本规划排期', 'DESIGN', 'P1', 'DOING', 'lead-design', { start: 1, est: 2, due: 2 }),
  t('竞品活动调研', 'DESIGN', 'P3', 'TODO', 'lead-design', {}),
  // 美术组
  t('雾隐森林场景原画', 'ART_ASSET', 'P1', 'DOING', 'hejing', { feature: 8, start: 4, est: 6, due: 3 }),
  t('公会战旗帜图标', 'ART_ASSET', 'P2', 'DOING', 'hejing', { feature: 1, start: 1, est: 1.5 }),
  t('春节活动主视觉', 'ART_ASSET', 'P0', 'REVIEW', 'hejing', { feature: 2, start: 5, est: 3, due: 1 }),
  t('商城礼包图标', 'ART_ASSET', 'P2', 'DONE', 'hejing', { feature: 3, start: 8, est: 2, done: 5, actual: 2.5 }),
  t('角色立绘修改', 'ART_ASSET', 'P1', 'DONE', 'hejing', { feature: 4, start: 6, est: 2, done: 2, actual: 2 }),
  t('新手引导插画', 'ART_ASSET', 'P1', 'DONE', 'hejing', { feature: 0, start: 9, est: 3, done: 5, actual: 3 }),
  t('雾隐森林怪物模型', 'ART_ASSET', 'P1', 'DOING', 'wudi', { feature: 8, start: 3, est: 4 }),
  t('排行榜徽章', 'ART_ASSET', 'P2', 'DOING', 'wudi', { feature: 5, start: 4, est: 2 }),
  t('春节皮肤', 'ART_ASSET', 'P1', 'DOING', 'wudi', { feature: 2, start: 2, est: 3, due: 6 }),
  t('养成界面动效', 'ART_ASSET', 'P2', 'BLOCKED', 'wudi', { feature: 4, start: 3, est: 2, description: '等策划确认成长曲线。' }),
  t('UI 图标统一', 'ART_ASSET', 'P3', 'TODO', 'wudi', {}),
  // 运营组 (not shown in the workload list)
  t('春节活动公告', 'DESIGN', 'P1', 'DOING', 'zhengkai', { feature: 2, start: 1, est: 1, due: 2 }),
  t('客服话术整理', 'CONFIG', 'P3', 'TODO', 'zhengkai', { feature: 10 }),
  t('用户调研问卷', 'DESIGN', 'P2', 'DONE', 'zhengkai', { start: 10, est: 2, done: 8, actual: 2 }),
  // Others
  t('年度版本路线图', 'DESIGN', 'P1', 'REVIEW', 'boss', { start: 3, est: 2 }),
  t('登录页改版', 'TECH_BIZ', 'P2', 'TODO', null, { feature: 6 }),
  t('性能基线报告', 'TECH_INFRA', 'P2', 'TODO', null, { feature: 7, due: 9 }),
  t('排行榜赛季切换', 'CONFIG', 'P3', 'TODO', null, { feature: 5 }),
  t('公会聊天频道', 'TECH_BIZ', 'P2', 'TODO', 'zhaolei', { feature: 1, est: 3 }),
  t('春节活动上线检查', 'CONFIG', 'P0', 'TODO', 'lina', { feature: 2, est: 0.5, due: 1 }),
  t('新手引导埋点校验', 'TECH_BIZ', 'P2', 'DONE', 'zhaolei', { feature: 0, start: 20, est: 2, done: 15, actual: 3 }),
  t('老活动资源清理', 'CONFIG', 'P3', 'DONE', 'lina', { feature: 11, start: 40, est: 1, done: 38, actual: 1, archived: true }),
  t('旧版活动数据归档', 'TECH_INFRA', 'P3', 'DONE', 'zhaolei', { feature: 11, start: 45, est: 2, done: 41, actual: 2, archived: true }),
  t('账号注销流程', 'TECH_BIZ', 'P1', 'TODO', 'lina', { feature: 6, due: 5 }),
];
