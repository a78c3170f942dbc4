import type { Page } from 'playwright-core';

/** The answers of a page script run `runs` times, after three runs to warm up. */
export async function pageRuns<T = number>(page: Page, script: string, runs: number): Promise<T[]> {
  const all: T[] = [];
  for (let i = 0; i < runs + 3; i++) all.push((await page.evaluate(script)) as T);
  return all.slice(3);
}
