import { defineConfig } from 'vitest/config';

// Page-level tests: the built page in Debian's Chromium (run `npm run build` first).
export default defineConfig({
  test: {
    environment: 'node',
    include: ['browser-tests/**/*.test.ts'],
    testTimeout: 30000,
    hookTimeout: 30000,
    fileParallelism: false,
    // Transitions and timers in a real browser run late on a busy machine: polls wait up to 5 s.
    expect: { poll: { timeout: 5000 } },
  },
});
