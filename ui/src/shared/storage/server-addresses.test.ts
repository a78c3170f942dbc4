import { beforeEach, describe, expect, it } from 'vitest';
import { apiBaseUrl, CONSOLE_URL, DEFAULT_API_BASE_URL } from './server-addresses';

describe('API base URL', () => {
  beforeEach(() => localStorage.clear());

  it('points a development build at the reference server on loopback', () => {
    expect([CONSOLE_URL, DEFAULT_API_BASE_URL]).toEqual(['http://127.0.0.1:4780', 'http://127.0.0.1:4780/api']);
  });

  it.each([
    [null, DEFAULT_API_BASE_URL],
    ['', DEFAULT_API_BASE_URL],
    ['https://pm.example.com/api/', 'https://pm.example.com/api/'],
    ['http://127.0.0.1:9000/api', 'http://127.0.0.1:9000/api'],
    ['http://pm.example.com/api', DEFAULT_API_BASE_URL],
    ['pm.example.com/api', DEFAULT_API_BASE_URL],
  ])('pet-api-url %j gives %s, read at every call', (stored, expected) => {
    expect(apiBaseUrl()).toBe(DEFAULT_API_BASE_URL);
    if (stored !== null) localStorage.setItem('pet-api-url', stored);
    expect(apiBaseUrl()).toBe(expected);
  });
});
