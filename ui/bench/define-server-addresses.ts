// The build-time server addresses the page's modules read, for scripts run
// outside a vite build. Imported first, before any page module.
const globals = globalThis as Record<string, unknown>;
globals.__PLUMWICK_CONSOLE_URL__ ??= 'http://127.0.0.1:4780';
globals.__PLUMWICK_API_BASE_URL__ ??= 'http://127.0.0.1:4780/api';
