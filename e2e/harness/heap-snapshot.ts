// Reads the engine's heap snapshots (JSON, version 3: nodes as flat
// [id, size, class, flags] and edges as flat [from, to, type, data] lists)
// and compares two of them by class. Object ids persist from one snapshot
// to the next, so objects newer than the first snapshot are those whose id
// is above its highest id.

export interface HeapSnapshot {
  ids: Int32Array;
  sizes: Float64Array;
  classes: Int32Array;
  classNames: string[];
  edges: number[];
  edgeTypes: string[];
  edgeNames: string[];
  maxId: number;
}

interface RawSnapshot {
  nodes: number[];
  nodeClassNames: string[];
  edges: number[];
  edgeTypes: string[];
  edgeNames: string[];
}

const NODE_FIELDS = 4;
const EDGE_FIELDS = 4;

export function parseHeapSnapshot(json: string): HeapSnapshot {
  const raw = JSON.parse(json) as RawSnapshot;
  const count = raw.nodes.length / NODE_FIELDS;
  const ids = new Int32Array(count);
  const sizes = new Float64Array(count);
  const classes = new Int32Array(count);
  let maxId = 0;
  for (let i = 0; i < count; i++) {
    ids[i] = raw.nodes[i * NODE_FIELDS];
    sizes[i] = raw.nodes[i * NODE_FIELDS + 1];
    classes[i] = raw.nodes[i * NODE_FIELDS + 2];
    maxId = Math.max(maxId, ids[i]);
  }
  return { ids, sizes, classes, classNames: raw.nodeClassNames, edges: raw.edges, edgeTypes: raw.edgeTypes, edgeNames: raw.edgeNames, maxId };
}

export interface ClassTotals {
  count: number;
  bytes: number;
}

export function totalsByClass(snapshot: HeapSnapshot): Map<string, ClassTotals> {
  const totals = new Map<string, ClassTotals>();
  snapshot.classes.forEach((cls, i) => {
    const name = snapshot.classNames[cls];
    const entry = totals.get(name) ?? { count: 0, bytes: 0 };
    entry.count++;
    entry.bytes += snapshot.sizes[i];
    totals.set(name, entry);
  });
  return totals;
}

export interface ClassGrowth {
  className: string;
  countBefore: number;
  countAfter: number;
  bytesBefore: number;
  bytesAfter: number;
}

/** Classes whose live bytes changed between the two snapshots, most grown first. */
export function compareByClass(before: HeapSnapshot, after: HeapSnapshot): ClassGrowth[] {
  const a = totalsByClass(before);
  const b = totalsByClass(after);
  return [...new Set([...a.keys(), ...b.keys()])]
    .map((className) => ({
      className,
      countBefore: a.get(className)?.count ?? 0,
      countAfter: b.get(className)?.count ?? 0,
      bytesBefore: a.get(className)?.bytes ?? 0,
      bytesAfter: b.get(className)?.bytes ?? 0,
    }))
    .filter((g) => g.bytesAfter !== g.bytesBefore || g.countAfter !== g.countBefore)
    .sort((x, y) => y.bytesAfter - y.bytesBefore - (x.bytesAfter - x.bytesBefore));
}

/**
 * The shortest chain of references from the root (id 0) to the newest object
 * of `className` made after `since` (an id), as "Class.edge -> Class..." text;
 * null when there is none.
 */
export function retainingPath(snapshot: HeapSnapshot, className: string, since: number): string | null {
  const cls = snapshot.classNames.indexOf(className);
  const indexOf = new Map<number, number>();
  snapshot.ids.forEach((id, i) => indexOf.set(id, i));
  let target = -1;
  snapshot.ids.forEach((id, i) => {
    if (snapshot.classes[i] === cls && id > since && (target < 0 || id > snapshot.ids[target])) target = i;
  });
  if (target < 0) return null;

  const outgoing = new Map<number, number[]>();
  for (let e = 0; e < snapshot.edges.length; e += EDGE_FIELDS) {
    const from = snapshot.edges[e];
    const list = outgoing.get(from) ?? [];
    list.push(e);
    outgoing.set(from, list);
  }
  const reachedBy = new Map<number, number>([[0, -1]]);
  const queue = [0];
  for (let q = 0; q < queue.length && !reachedBy.has(snapshot.ids[target]); q++) {
    for (const e of outgoing.get(queue[q]) ?? []) {
      const to = snapshot.edges[e + 1];
      if (reachedBy.has(to)) continue;
      reachedBy.set(to, e);
      queue.push(to);
    }
  }
  if (!reachedBy.has(snapshot.ids[target])) return null;

  const chain: number[] = [];
  for (let id = snapshot.ids[target]; id !== 0; id = snapshot.edges[chain[0]]) chain.unshift(reachedBy.get(id)!);
  return ['<root>', ...chain.map((e) => `${edgeLabel(snapshot, e)} ${classOf(snapshot, indexOf.get(snapshot.edges[e + 1])!)}`)].join(' ');
}

function classOf(snapshot: HeapSnapshot, index: number): string {
  return snapshot.classNames[snapshot.classes[index]];
}

function edgeLabel(snapshot: HeapSnapshot, e: number): string {
  const type = snapshot.edgeTypes[snapshot.edges[e + 2]];
  const data = snapshot.edges[e + 3];
  const name = type === 'Index' ? `[${data}]` : type === 'Internal' ? '(internal)' : `.${snapshot.edgeNames[data]}`;
  return `--${name}-->`;
}
