import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['src/**/*.test.ts', 'test/**/*.test.ts'],
    // Each file starts its own servers; two cores are shared with other work.
    maxWorkers: 2,
    testTimeout: 20_000,
  },
});
