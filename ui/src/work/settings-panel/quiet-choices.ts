// The times offered for the start and end of the quiet hours: every half hour,
// and a stored time off that grid as well, so the list can show what is set.
const HALF_HOURS = Array.from({ length: 48 }, (_, index) => index * 30);

export function clockChoices(stored: number): number[] {
  return HALF_HOURS.includes(stored) ? HALF_HOURS : [...HALF_HOURS, stored].sort((a, b) => a - b);
}
