// Every visible text of every state, light and dark, against what is really
// behind it: translucent layers composited over a white and over a black
// desktop, the worse of the two judged (4.5:1, large text 3:1, disabled
// controls exempt). The ten worst pairs are printed either way.
import { afterAll, describe, expect, it } from 'vitest';
import { formatJudged, judgeText, type Judged } from './a11y/contrast';
import { shootOverDesktops } from './a11y/desktop-shots';
import { openPet, untilStill, usePetStates, WALKS, type Theme } from './a11y/pet-states';

const seen: Judged[] = [];

describe('text contrast over light and dark desktops', () => {
  const session = usePetStates();

  afterAll(() => {
    const worst = [...seen].sort((a, b) => a.ratio / a.limit - b.ratio / b.limit).slice(0, 10);
    console.log(`ten worst of ${seen.length} text pairs:\n${worst.map(formatJudged).join('\n')}`);
  });

  const cases = WALKS.flatMap((walk) => (['light', 'dark'] as Theme[]).map((theme) => [walk.login ?? 'signed out', theme, walk] as const));

  it.each(cases)('%s, %s: every text reaches its limit', async (who, theme, walk) => {
    const page = await openPet(session, walk.login, theme);
    const failing: string[] = [];
    try {
      for (const step of walk.steps) {
        await step.show(page);
        await untilStill(page);
        const state = `${who} ${theme} ${step.name}`;
        const judged = await judgeText(page, state);
        seen.push(...judged);
        failing.push(...judged.filter((j) => j.ratio < j.limit).map(formatJudged));
        await shootOverDesktops(page, 'contrast', `${who}-${theme}-${step.name}`.replace(/[^\w\u4e00-\u9fff-]+/g, '-'));
      }
    } finally {
      await page.close();
    }
    expect(failing).toEqual([]);
  }, 900_000);
});
