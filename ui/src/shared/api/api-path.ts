// Builds request paths with every interpolated identifier percent-encoded,
// whether it lands in a path segment or a query value:
//   apiPath`/tasks/${id}/transition`, apiPath`/pet/events?userId=${userId}`
export function apiPath(strings: TemplateStringsArray, ...values: (string | number | boolean)[]): string {
  return strings.reduce((path, text, i) => path + text + (i < values.length ? encodeURIComponent(String(values[i])) : ''), '');
}
