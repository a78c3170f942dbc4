// Every failing end-to-end test leaves a screenshot of its desktop in
// e2e/artifacts/, so a person can look at what went wrong.
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { afterEach } from 'vitest';
import type { Desktop } from './desktop';

export const artifactsDir = fileURLToPath(new URL('../artifacts', import.meta.url));

export function screenshotOnFailure(desktop: () => Desktop | undefined): void {
  afterEach(async (context) => {
    const current = desktop();
    if (!current || context.task.result?.state !== 'fail') return;
    mkdirSync(artifactsDir, { recursive: true });
    const name = context.task.name.replace(/[^a-z0-9]+/gi, '-').toLowerCase();
    const path = `${artifactsDir}/${name}.png`;
    await current.screenshot(path).catch(() => {});
    console.error(`screenshot of the failed test: ${path}`);
  });
}
