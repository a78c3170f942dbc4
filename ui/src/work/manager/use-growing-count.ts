// How many rows of a long list to draw: the first few at once, then more at
// each display frame until all are there. Hundreds of approval rows drawn in
// one go kept the overview from painting for over half a second.
import { useEffect, useState } from 'react';

export const FIRST_ROWS = 30;
export const ROWS_PER_FRAME = 150;

export function useGrowingCount(total: number): number {
  const [shown, setShown] = useState(FIRST_ROWS);
  useEffect(() => {
    if (shown >= total) return;
    const frame = requestAnimationFrame(() => setShown((count) => count + ROWS_PER_FRAME));
    return () => cancelAnimationFrame(frame);
  }, [shown, total]);
  return Math.min(shown, total);
}
