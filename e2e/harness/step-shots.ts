// A screenshot of the whole desktop after each step of a long scripted run,
// numbered in order, with the rectangle around the pet and whatever it shows
// (bubbles, panel, menu, mini bar) written beside it, so a contact sheet can
// crop a tile around the pet for every step.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifactsDir } from './artifacts';
import type { Desktop } from './desktop';
import type { PageDriver } from './webdriver';

export interface StepShot {
  step: number;
  label: string;
  file: string;
  /** Screen pixels around what the pet shows; null when the page showed nothing (hidden). */
  focus: { x: number; y: number; width: number; height: number } | null;
}

const SHOWN = [
  '[data-testid="pet-hit-area"]',
  '[data-testid="mini-bar"]',
  '[data-testid="panel"]',
  '.sign-in__card',
  '[data-testid="context-menu"]',
  '.speech-bubble',
  '.confirm-bubble',
  '.thought-cloud',
].join(', ');

/** Where the page draws, as one rectangle; the window covers the screen from its top-left corner. */
async function shownBox(page: PageDriver | undefined): Promise<StepShot['focus']> {
  if (!page) return null;
  return page
    .execute<StepShot['focus']>(
      `const boxes = [...document.querySelectorAll(arguments[0])]
         .map((el) => el.getBoundingClientRect())
         .filter((r) => r.width > 0 && r.height > 0);
       if (document.visibilityState !== 'visible' || boxes.length === 0) return null;
       const left = Math.min(...boxes.map((r) => r.left)), top = Math.min(...boxes.map((r) => r.top));
       const right = Math.max(...boxes.map((r) => r.right)), bottom = Math.max(...boxes.map((r) => r.bottom));
       return { x: Math.round(left), y: Math.round(top), width: Math.round(right - left), height: Math.round(bottom - top) };`,
      SHOWN,
    )
    .catch(() => null);
}

export const stepShotsDir = (run: string) => join(artifactsDir, run);

export function stepShots(run: string, desktop: () => Desktop, page: () => PageDriver | undefined) {
  const dir = stepShotsDir(run);
  const shots: StepShot[] = [];
  return {
    shots,
    async take(step: number, label: string): Promise<StepShot> {
      mkdirSync(dir, { recursive: true });
      const file = join(dir, `${String(step).padStart(2, '0')}.png`);
      await desktop().screenshot(file);
      const shot = { step, label, file, focus: await shownBox(page()) };
      shots.push(shot);
      writeFileSync(join(dir, 'shots.json'), JSON.stringify(shots, null, 2));
      return shot;
    },
  };
}
