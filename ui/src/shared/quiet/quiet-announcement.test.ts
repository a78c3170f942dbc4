import { describe, expect, it } from 'vitest';
import { quietAnnouncement } from './quiet-announcement';

describe('quiet time announcement', () => {
  it.each([
    [{ quiet: true, until: new Date(2027, 5, 1, 13, 30).getTime() }, '安静时段开始，13:30 结束'],
    [{ quiet: true, until: new Date(2027, 5, 2, 8, 5).getTime() }, '安静时段开始，08:05 结束'],
    [{ quiet: true, until: null }, '安静时段开始'],
    [{ quiet: false, until: null }, '安静时段结束'],
  ])('%j is told as "%s"', (status, text) => {
    expect(quietAnnouncement(status)).toBe(text);
  });
});
