// Packs bars into as few rows as first fit finds: bars sorted by their left
// edge (equal edges keep their order), each placed in the first row whose
// last bar ends at most 0.5 percentage points after the bar begins.

export const PACKING_TOLERANCE = 0.5;

export interface Span {
  left: number;
  width: number;
}

/** The row of each span, in the order the spans were given, and the number of rows. */
export function packRows(spans: readonly Span[]): { rows: number[]; rowCount: number } {
  const order = spans.map((_span, index) => index).sort((a, b) => spans[a].left - spans[b].left);
  const rightEdges: number[] = [];
  const rows = new Array<number>(spans.length);
  for (const index of order) {
    const { left, width } = spans[index];
    let row = rightEdges.findIndex((right) => right <= left + PACKING_TOLERANCE);
    if (row === -1) row = rightEdges.push(0) - 1;
    rightEdges[row] = left + width;
    rows[index] = row;
  }
  return { rows, rowCount: rightEdges.length };
}
