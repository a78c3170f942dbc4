// In-page signals between panels, sent as events on the page's window object.
// `pet-refresh-tasks` and `pet-opacity-change` carry no payload; the thought
// cloud's channel carries the cloud's kind.

export type ThoughtCloudKind = 'answering' | 'idle';

const THOUGHT_CLOUD = 'pet-thought-cloud';

function on(name: string, listener: (event: Event) => void): () => void {
  window.addEventListener(name, listener);
  return () => window.removeEventListener(name, listener);
}

/** Asks the task poller to poll now. */
export const sendRefreshTasks = (): void => void window.dispatchEvent(new Event('pet-refresh-tasks'));
export const onRefreshTasks = (listener: () => void): (() => void) => on('pet-refresh-tasks', () => listener());

/** Tells the window shell to read `pet-opacity` again. */
export const sendOpacityChange = (): void => void window.dispatchEvent(new Event('pet-opacity-change'));
export const onOpacityChange = (listener: () => void): (() => void) => on('pet-opacity-change', () => listener());

export const sendThoughtCloud = (kind: ThoughtCloudKind): void =>
  void window.dispatchEvent(new CustomEvent<ThoughtCloudKind>(THOUGHT_CLOUD, { detail: kind }));

export function onThoughtCloud(listener: (kind: ThoughtCloudKind) => void): () => void {
  return on(THOUGHT_CLOUD, (event) => {
    const kind = (event as CustomEvent<unknown>).detail;
    if (kind === 'answering' || kind === 'idle') listener(kind);
  });
}
