/** The demo organisation: levels, groups and people. Logins are what the token and demo commands take. */
export const LEVELS = [
  { key: 'boss', name: '制作人' },
  { key: 'lead', name: '组长' },
  { key: 'member', name: '组员' },
];

export const GROUPS = [
  { key: 'tech', name: '程序组', showInWorkload: true },
  { key: 'design', name: '策划组', showInWorkload: true },
  { key: 'art', name: '美术组', showInWorkload: true },
  { key: 'ops', name: '运营组', showInWorkload: false },
];

export const PEOPLE = [
  { login: 'boss', name: '周明远', levelKey: 'boss', groupKey: null },
  { login: 'lead-tech', name: '林晓峰', levelKey: 'lead', groupKey: 'tech' },
  { login: 'lead-design', name: '陈雨桐', levelKey: 'lead', groupKey: 'design' },
  { login: 'wanghao', name: '王浩', levelKey: 'member', groupKey: 'tech' },
  { login: 'lina', name: '李娜', levelKey: 'member', groupKey: 'tech' },
  { login: 'zhaolei', name: '赵磊', levelKey: 'member', groupKey: 'tech' },
  { login: 'sunyue', name: '孙悦', levelKey: 'member', groupKey: 'design' },
  { login: 'liuyang', name: '刘洋', levelKey: 'member', groupKey: 'design' },
  { login: 'hejing', name: '何静', levelKey: 'member', groupKey: 'art' },
  { login: 'wudi', name: '吴迪', levelKey: 'member', groupKey: 'art' },
  { login: 'zhengkai', name: '郑凯', levelKey: 'member', groupKey: 'ops' },
] as const;

export type Login = (typeof PEOPLE)[number]['login'];

export const FEATURES = [
  '新手引导改版',
  '公会战玩法',
  '春节活动',
  '商城重构',
  '角色养成系统',
  '排行榜',
  '登录与账号',
  '性能优化专项',
  '新地图「雾隐森林」',
  '数据埋点',
  '客服工单系统',
  '旧版活动下线',
];

/** The last feature is archived. */
export const ARCHIVED_FEATURE = FEATURES.length - 1;
