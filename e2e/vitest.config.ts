import { defineConfig } from 'vitest/config';

// End-to-end tests drive the real program on a virtual X display. One file at
// a time: each starts its own desktop, and the machine has two cores.
export default defineConfig({
  test: {
    include: ['tests/**/*.test.ts'],
    pool: 'forks',
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
});
