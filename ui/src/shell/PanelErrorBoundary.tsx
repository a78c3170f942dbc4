// The last net around a panel's content: a view that throws while drawing
// (say, on an answer shaped like nothing it expects) leaves a short notice in
// its panel instead of taking the whole page, pet included, down with it.
import { Component, type ReactNode } from 'react';

interface State {
  failed: boolean;
}

export class PanelErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { failed: false };

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  componentDidCatch(error: unknown): void {
    console.error('a panel failed to draw', error);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <p className="panel__placeholder" role="alert" data-testid="panel-error">
        这里出了点问题，请关闭面板后重试
      </p>
    );
  }
}
