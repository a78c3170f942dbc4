// One axe-core run for both engines: the WCAG 2.0 and 2.1 A and AA rules over
// the whole document, violations only. Script text, so that it goes into the
// page alike through Playwright (Chromium) and WebDriver (the program's own
// engine), after axe-core's source went in.

export interface AxeViolation {
  id: string;
  impact: string | null;
  help: string;
  nodes: { target: string[] }[];
}

/** An expression that gives a promise of the violations. */
export const AXE_RUN = `window.axe
  .run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] }, resultTypes: ['violations'] })
  .then((result) => result.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help, nodes: v.nodes.map((n) => ({ target: n.target })) })))`;

/** An expression: whether axe-core is in the page already. */
export const AXE_PRESENT = 'typeof window.axe !== "undefined"';

export const isGrave = (violation: AxeViolation) => violation.impact === 'serious' || violation.impact === 'critical';

export const describeViolation = (where: string, violation: AxeViolation) =>
  `${where}: ${violation.impact} ${violation.id} (${violation.help}) at ${violation.nodes.map((n) => n.target.join(' ')).join(', ')}`;
