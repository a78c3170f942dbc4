// Whether the system asks for reduced motion; read when a text starts, so a
// change applies from the next one.
export const prefersReducedMotion = (): boolean =>
  typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
