import { describe, expect, it } from 'vitest';
import { isHighPriority, isManager, statusInfo, statusText, taskTypeText, transitionsFor } from './vocabulary';

describe('task vocabulary', () => {
  it.each([
    ['TODO', 'TECH_BIZ', ['START:开始', 'BLOCK:阻塞']],
    ['DOING', 'TECH_INFRA', ['COMPLETE:完成', 'SUBMIT_REVIEW:提审', 'BLOCK:阻塞']],
    ['DOING', 'DESIGN', ['COMPLETE:完成', 'BLOCK:阻塞']],
    ['BLOCKED', 'ART_ASSET', ['UNBLOCK:解除阻塞', 'START:直接开始']],
    ['REVIEW', 'CONFIG', ['APPROVE_REVIEW:通过', 'REJECT_REVIEW:打回']],
    ['DONE', 'TECH_BIZ', []],
    ['ARCHIVED', 'TECH_BIZ', []],
    ['toString', 'TECH_BIZ', []],
  ])('%s (%s) offers %j', (status, taskType, expected) => {
    expect(transitionsFor({ status, taskType }).map(({ event, label }) => `${event}:${label}`)).toEqual(expected);
  });

  it('labels the five statuses and shows any other code unchanged, without colour', () => {
    expect(['TODO', 'DOING', 'REVIEW', 'BLOCKED', 'DONE'].map(statusText)).toEqual(['待办', '进行中', '评审中', '阻塞', '完成']);
    expect(statusInfo('DOING')).toEqual({ label: '进行中', colour: '#3b82f6', textColour: 'var(--status-doing-text)', rank: 0 });
    expect(statusInfo('ARCHIVED')).toBeNull();
    expect(statusInfo('constructor')).toBeNull();
    expect(statusText('ARCHIVED')).toBe('ARCHIVED');
  });

  it('names task types, priorities and manager roles', () => {
    expect(['DESIGN', 'CONFIG', 'TECH_BIZ', 'TECH_INFRA', 'ART_ASSET', 'OTHER'].map(taskTypeText)).toEqual([
      '策划', '配置', '业务', '基础', '美术', 'OTHER',
    ]);
    expect(['P0', 'P1', 'P2', null].map(isHighPriority)).toEqual([true, true, false, false]);
    expect(['boss', 'lead', 'member', null, undefined].map(isManager)).toEqual([true, true, false, false, false]);
  });
});
