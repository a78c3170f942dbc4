// Renders a view of this folder into the test document, with fake actions.
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, vi, type Mock } from 'vitest';
import type { TaskActions } from './task-actions';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface FakeActions {
  transition: Mock<TaskActions['transition']>;
  proposeEstimate: Mock<TaskActions['proposeEstimate']>;
  openAudit: Mock<TaskActions['openAudit']>;
}

export function fakeActions(): FakeActions {
  return { transition: vi.fn(async () => {}), proposeEstimate: vi.fn(async () => {}), openAudit: vi.fn() };
}

// happy-dom lays nothing out: the windowed list's scroller reports the panel's
// height, so the list has room to render its cards.
const clientHeight = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'clientHeight')!;
Object.defineProperty(HTMLElement.prototype, 'clientHeight', {
  configurable: true,
  get(this: HTMLElement) {
    return this.classList.contains('my-tasks__scroller') ? 440 : clientHeight.get!.call(this);
  },
});

/** A fresh root per test; `render` draws into it, `host` is its element. */
export function useTestRoot() {
  const view = { host: document.createElement('div'), render: (_node: ReactNode) => {} };
  let root: Root;
  beforeEach(() => {
    view.host = document.body.appendChild(document.createElement('div'));
    root = createRoot(view.host);
    view.render = (node) => act(() => root.render(node));
  });
  afterEach(() => {
    act(() => root.unmount());
    view.host.remove();
  });
  return view;
}

/** Types into a field as a person does: React hears the input event. */
export function typeInto(field: HTMLInputElement, text: string): void {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(field, text);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

export const press = (element: Element | null | undefined): void => act(() => (element as HTMLElement).click());

/** Moves focus out of a field; React hears blur as focusout. */
export const leave = (field: HTMLElement): void =>
  void act(() => field.dispatchEvent(new FocusEvent('focusout', { bubbles: true })));
