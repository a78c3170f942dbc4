// Mounting a panel for a component test, and typing into its fields as a user does.
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export function mount(node: ReactNode) {
  const host = document.body.appendChild(document.createElement('div'));
  const root: Root = createRoot(host);
  act(() => root.render(node));
  return {
    host,
    texts: (selector: string) => [...host.querySelectorAll(selector)].map((element) => element.textContent),
    button: (text: string) => [...host.querySelectorAll('button')].find((element) => element.textContent === text) ?? null,
    type(field: HTMLTextAreaElement, value: string) {
      const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!;
      act(() => {
        setter.call(field, value);
        field.dispatchEvent(new Event('input', { bubbles: true }));
      });
    },
    unmount() {
      act(() => root.unmount());
      host.remove();
    },
  };
}

export function deferred<T = unknown>() {
  let resolve!: (value: T) => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}
