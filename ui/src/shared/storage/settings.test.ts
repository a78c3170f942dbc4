import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as settings from './settings';

type Reader = () => unknown;

describe('settings', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => vi.restoreAllMocks());

  const cases: [string, Reader, string | null, unknown][] = [
    ['pet-api-url', settings.readApiUrl, null, ''],
    ['pet-api-url', settings.readApiUrl, 'https://pm.example/api/', 'https://pm.example/api/'],
    ['pet-poll-interval', settings.readPollIntervalSeconds, null, 30],
    ['pet-poll-interval', settings.readPollIntervalSeconds, '60', 60],
    ['pet-poll-interval', settings.readPollIntervalSeconds, '0', 30],
    ['pet-poll-interval', settings.readPollIntervalSeconds, '-15', 30],
    ['pet-poll-interval', settings.readPollIntervalSeconds, 'fast', 30],
    ['pet-poll-interval', settings.readPollIntervalSeconds, '', 30],
    ['pet-poll-interval', settings.readPollIntervalSeconds, 'Infinity', 30],
    ['pet-size', settings.readSize, null, 'medium'],
    ['pet-size', settings.readSize, 'large', 'large'],
    ['pet-size', settings.readSize, 'LARGE', 'medium'],
    ['pet-position', settings.readPosition, '{"x":10,"y":20.5}', { x: 10, y: 20.5 }],
    ['pet-position', settings.readPosition, '{"x":10}', null],
    ['pet-position', settings.readPosition, '{"x":"10","y":1}', null],
    ['pet-position', settings.readPosition, '{"x":1e999,"y":1}', null],
    ['pet-position', settings.readPosition, '[1,2]', null],
    ['pet-position', settings.readPosition, 'null', null],
    ['pet-position', settings.readPosition, '{x:1,y:2}', null],
    ['pet-position-lock', settings.readPositionLocked, null, false],
    ['pet-position-lock', settings.readPositionLocked, 'true', true],
    ['pet-position-lock', settings.readPositionLocked, 'TRUE', false],
    ['pet-opacity', settings.readOpacity, null, 100],
    ['pet-opacity', settings.readOpacity, '30', 30],
    ['pet-opacity', settings.readOpacity, '29', 100],
    ['pet-opacity', settings.readOpacity, '101', 100],
    ['pet-opacity', settings.readOpacity, 'half', 100],
    ['pet-opacity', settings.readOpacity, '50.5', 100],
    ['pet-theme', settings.readTheme, null, 'light'],
    ['pet-theme', settings.readTheme, 'dark', 'dark'],
    ['pet-theme', settings.readTheme, 'Dark', 'light'],
    ['pet-sound', settings.readSound, null, true],
    ['pet-sound', settings.readSound, 'false', false],
    ['pet-sound', settings.readSound, 'no', true],
    ['pet-monitor-id', settings.readMonitorId, null, null],
    ['pet-monitor-id', settings.readMonitorId, '0', 0],
    ['pet-monitor-id', settings.readMonitorId, '2', 2],
    ['pet-monitor-id', settings.readMonitorId, '-1', null],
    ['pet-monitor-id', settings.readMonitorId, '1.5', null],
    ['pet-autostart', settings.readAutostart, null, true],
    ['pet-autostart', settings.readAutostart, 'false', false],
    ['pet-autostart', settings.readAutostart, 'yes', false],
  ];

  it.each(cases)('%s stored as %j reads as %j', (key, read, stored, expected) => {
    if (stored !== null) localStorage.setItem(key, stored);
    expect(read()).toEqual(expected);
  });

  it('reads every value afresh, not from a cached copy', () => {
    expect(settings.readTheme()).toBe('light');
    localStorage.setItem('pet-theme', 'dark');
    expect(settings.readTheme()).toBe('dark');
  });

  it('writes the texts other parts of the page and later starts read', () => {
    settings.writePosition({ x: 3, y: 4 });
    settings.writePositionLocked(true);
    settings.writeSound(false);
    settings.writeMonitorId(1);
    settings.setDailyMark('checkin', '2025-03-04');
    settings.setDailyMark('briefing', '2025-03-04');
    expect({ ...localStorage }).toEqual({
      'pet-position': '{"x":3,"y":4}',
      'pet-position-lock': 'true',
      'pet-sound': 'false',
      'pet-monitor-id': '1',
      'checkin-2025-03-04': '1',
      'briefing-bubble-shown:2025-03-04': '1',
    });
  });

  it('takes defaults when local storage cannot be opened, and writes do not throw', () => {
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(settings.readSound()).toBe(true);
    expect(settings.readPollIntervalSeconds()).toBe(30);
    expect(() => settings.writeTheme('dark')).not.toThrow();
  });

  it('tells watchers about writes here and changes from other pages', () => {
    const changes: string[] = [];
    const stop = settings.watchSetting('pet-sound', () => changes.push(String(settings.readSound())));
    settings.writeSound(false);
    localStorage.setItem('pet-sound', 'true');
    window.dispatchEvent(new StorageEvent('storage', { key: 'pet-sound' }));
    stop();
    settings.writeSound(false);
    expect(changes).toEqual(['false', 'true']);
  });

  it.each([
    ['2025-03-04T23:59:59.999Z', '2025-03-04'],
    ['2025-03-05T00:00:00.000Z', '2025-03-05'],
  ])('takes the UTC date of %s', (time, date) => {
    expect(settings.utcDate(new Date(time))).toBe(date);
  });
});
