import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { PanelErrorBoundary } from './PanelErrorBoundary';

function Throws(): never {
  throw new TypeError("Cannot read properties of null (reading 'title')");
}

describe('PanelErrorBoundary', () => {
  it('shows its notice in place of content that throws, and the content when it draws', () => {
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <div>
        <PanelErrorBoundary>
          <Throws />
        </PanelErrorBoundary>
        <PanelErrorBoundary>
          <p>任务</p>
        </PanelErrorBoundary>
      </div>,
    );
    expect(screen.getByTestId('panel-error').textContent).toContain('出了点问题');
    expect(screen.getByText('任务')).toBeTruthy();
    quiet.mockRestore();
  });
});
