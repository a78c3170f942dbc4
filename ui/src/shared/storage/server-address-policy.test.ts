import { describe, expect, it } from 'vitest';
import { isAllowedServerAddress, serverAddresses } from './server-address-policy';

describe('server address policy', () => {
  it.each([
    ['https://pm.example.com', true],
    ['https://pm.example.com:8443/root', true],
    ['http://127.0.0.1:4780', true],
    ['http://127.3.2.1', false],
    ['http://localhost:4780', true],
    ['http://[::1]:4780', false],
    ['http://pm.example.com', false],
    ['http://127.0.0.1.example.com', false],
    ['http://10.0.0.5:4780', false],
    ['ftp://127.0.0.1', false],
    ['javascript:alert(1)', false],
    ['not a url', false],
    ['', false],
  ])('%s allowed: %s', (address, allowed) => {
    expect(isAllowedServerAddress(address)).toBe(allowed);
  });

  it('puts the API below the console URL and refuses a plain remote address', () => {
    expect(serverAddresses('https://pm.example.com/')).toEqual({
      consoleUrl: 'https://pm.example.com',
      apiBaseUrl: 'https://pm.example.com/api',
    });
    expect(() => serverAddresses('http://pm.example.com')).toThrow(/https/);
  });
});
