import { describe, expect, it } from 'vitest';
import { onOpacityChange, onRefreshTasks, onThoughtCloud, sendRefreshTasks, sendThoughtCloud } from './signals';

describe('in-page signals', () => {
  it('travel as window events under their fixed names and stop when unsubscribed', () => {
    const heard: string[] = [];
    const stopRefresh = onRefreshTasks(() => heard.push('refresh'));
    const stopOpacity = onOpacityChange(() => heard.push('opacity'));
    sendRefreshTasks();
    window.dispatchEvent(new Event('pet-opacity-change'));
    stopRefresh();
    stopOpacity();
    sendRefreshTasks();
    window.dispatchEvent(new Event('pet-opacity-change'));
    expect(heard).toEqual(['refresh', 'opacity']);
  });

  it('carry the thought-cloud kind and ignore other payloads', () => {
    const kinds: string[] = [];
    const stop = onThoughtCloud((kind) => kinds.push(kind));
    sendThoughtCloud('answering');
    window.dispatchEvent(new CustomEvent('pet-thought-cloud', { detail: '<b>x</b>' }));
    sendThoughtCloud('idle');
    stop();
    expect(kinds).toEqual(['answering', 'idle']);
  });
});
