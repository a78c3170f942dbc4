process.env.TZ = 'Asia/Shanghai';

import { describe, expect, it } from 'vitest';
import { syncBadge } from './sync-badge';

const now = new Date('2026-06-01T14:00:00+08:00');
const at = (text: string) => Date.parse(text);

describe('sync badge', () => {
  it.each([
    ['fresh', 'fresh', at('2026-06-01T13:59:00+08:00'), null],
    ['idle', 'idle', null, null],
    ['syncing on a list from today', 'syncing', at('2026-06-01T09:05:00+08:00'), { text: '同步中… · 数据截至 09:05', stale: false }],
    ['syncing on a list of unknown age', 'syncing', null, { text: '同步中…', stale: false }],
    ['stale since yesterday late', 'stale', at('2026-05-31T23:59:00+08:00'), { text: '⚠ 未能同步 · 数据截至 5月31日 23:59', stale: true }],
    ['stale since another year', 'stale', at('2025-05-03T08:00:00+08:00'), { text: '⚠ 未能同步 · 数据截至 5月3日 08:00', stale: true }],
    ['stale with no time', 'stale', null, { text: '⚠ 未能同步 · 离线数据', stale: true }],
  ] as const)('%s', (_case, state, lastSuccessAt, expected) => {
    expect(syncBadge(state, lastSuccessAt, now)).toEqual(expected);
  });
});
