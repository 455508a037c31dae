import { Component, type ErrorInfo, type ReactNode } from "react";

interface BoundaryProps {
  view: string;
  // A new value draws the children again after a failure.
  resetKey: string;
  // What the failed part shows instead; `retry` draws the children again.
  fallback: (retry: () => void) => ReactNode;
  children: ReactNode;
}

interface BoundaryState {
  failed: boolean;
  // The reset key the failure happened under.
  key: string;
}

// Keeps a part that fails to draw from emptying the window: it shows its fallback until
// `resetKey` changes. It needs neither a router nor a store, so every page can use it.
export class KeyedErrorBoundary extends Component<BoundaryProps, BoundaryState> {
  override state: BoundaryState = { failed: false, key: this.props.resetKey };

  static getDerivedStateFromError(): Partial<BoundaryState> {
    return { failed: true };
  }

  static getDerivedStateFromProps(
    props: BoundaryProps,
    state: BoundaryState,
  ): Partial<BoundaryState> | null {
    if (props.resetKey === state.key) return null;
    return { failed: false, key: props.resetKey };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error(`The ${this.props.view} view failed to draw:`, error, info.componentStack);
  }

  override render() {
    if (!this.state.failed) return this.props.children;
    return this.props.fallback(() => this.setState({ failed: false }));
  }
}
