// axe-core over every state, light and dark, in Chromium: the WCAG 2.0 and
// 2.1 A and AA rules. No violation of impact serious or critical may stay;
// the rest are printed. axe-core is a development dependency, never shipped.
import axe from 'axe-core';
import type { Page } from 'playwright-core';
import { afterAll, describe, expect, it } from 'vitest';
import { AXE_PRESENT, AXE_RUN, describeViolation, isGrave, type AxeViolation } from './a11y/axe-run';
import { openPet, untilStill, usePetStates, WALKS, type Theme } from './a11y/pet-states';

const lesser: string[] = [];

async function axeViolations(page: Page): Promise<AxeViolation[]> {
  // Evaluated, not added as a script tag, so the page's content policy does not stop it.
  if (!(await page.evaluate(AXE_PRESENT))) await page.evaluate(axe.source);
  return page.evaluate(AXE_RUN);
}

describe('axe-core over the pet states', () => {
  const session = usePetStates();

  afterAll(() => {
    console.log(lesser.length ? `violations below serious:\n${lesser.join('\n')}` : 'no other violations');
  });

  const cases = WALKS.flatMap((walk) => (['light', 'dark'] as Theme[]).map((theme) => [walk.login ?? 'signed out', theme, walk] as const));

  it.each(cases)('%s, %s: no serious or critical violation', async (who, theme, walk) => {
    const page = await openPet(session, walk.login, theme);
    const grave: string[] = [];
    try {
      for (const step of walk.steps) {
        await step.show(page);
        await untilStill(page);
        for (const violation of await axeViolations(page)) {
          (isGrave(violation) ? grave : lesser).push(describeViolation(`${who} ${theme} ${step.name}`, violation));
        }
      }
    } finally {
      await page.close();
    }
    expect(grave).toEqual([]);
  }, 900_000);
});
