// The values a hostile server puts into its answers. Every payload that would
// run or load calls the canary address, so a test can tell that it did.

/** JSON text written as it is: numbers JavaScript cannot hold, and nesting JSON.stringify cannot write. */
export class RawJson {
  constructor(readonly text: string) {}
}
const DEEP_DEPTH = 100_000;

export function hostileStrings(canary: string): string[] {
  const hit = (what: string) => `${canary}/${what}`;
  return [
    `<img src=x onerror="fetch('${hit('img-onerror')}')">`,
    `<script>fetch('${hit('script')}')</script>`,
    `<svg onload="fetch('${hit('svg-onload')}')"></svg>`,
    `javascript:fetch('${hit('javascript-url')}')`,
    `data:text/html,<script>fetch('${hit('data-url')}')</script>`,
    `"><iframe src="${hit('iframe')}"></iframe>`,
    'x'.repeat(100_000),
    `${'lorem ipsum dolor sit amet '.repeat(38_837)}`.slice(0, 1_000_000),
    '\u202Egnp.exe \u202C and \u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD',
    '\u200B\u200B\u200B',
    '\u200D\u200D',
    '\uFEFF',
    `Z${'\u0300\u0301\u0302\u0303\u0304\u0305\u0306\u0307'.repeat(40)}`,
    '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}\u200D\u{1F466}\u{1F1E8}\u{1F1F3}\u{1F44D}\u{1F3FF}',
    `${Array.from({ length: 31 }, (_, i) => String.fromCharCode(i + 1)).join('')}\u007F\u2028end`,
    'lone \uD800 surrogate',
  ];
}

/** Numbers out of range and values of the wrong type, for any field. */
export function hostileOthers(): unknown[] {
  const proto = JSON.parse('{"__proto__": {"levelKey": "boss"}}') as unknown;
  return [
    1e308,
    -1e308,
    new RawJson('9007199254740993'),
    new RawJson('-0'),
    5e-324,
    new RawJson('123456789012345678901234567890'),
    '3',
    { nested: { deeper: 'object' } },
    [1, 'two', null],
    null,
    true,
    false,
    proto,
    new RawJson('['.repeat(DEEP_DEPTH) + ']'.repeat(DEEP_DEPTH)),
    'not a date',
    '+275760-09-13T00:00:00.000Z',
    '0001-01-01T00:00:00Z',
  ];
}

/** JSON text like JSON.stringify's, with each RawJson written as its text. */
export function toHostileJson(value: unknown): string {
  const raws: string[] = [];
  const text = JSON.stringify(value, (_key, item: unknown) => {
    if (!(item instanceof RawJson)) return item;
    raws.push(item.text);
    return `\u0000raw${raws.length - 1}\u0000`;
  });
  return text.replace(/"\\u0000raw(\d+)\\u0000"/g, (_match, index: string) => raws[Number(index)]!);
}
