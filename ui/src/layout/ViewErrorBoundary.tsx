import { Component, type ErrorInfo, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate } from "react-router";
import { Button } from "../components/Button";
import { appStore } from "../stores/appStore";
import { uiStore } from "../stores/uiStore";
import { routes } from "./routes";

// What a view shows when drawing it failed: its own marker, the reason in general words and a
// way out (home, or signing out when the account itself is what fails to draw).
function ViewErrorState({ view, onLeave }: { view: string; onLeave: () => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const leave = (signOut: boolean) => {
    if (signOut) appStore.getState().clearSummoner();
    uiStore.getState().closeAllModals();
    onLeave();
    navigate(routes.home.path, { replace: true });
  };
  return (
    <section
      data-view={view}
      data-state="error"
      role="alert"
      className="mx-auto flex w-full max-w-xl flex-col items-center gap-3 p-16 text-center"
    >
      <h2 className="text-lg font-bold text-destructive">{t("layout.viewError.title")}</h2>
      <p className="text-sm text-muted-foreground">{t("layout.viewError.subtitle")}</p>
      <div className="flex gap-2">
        <Button variant="outline" onClick={() => leave(false)}>
          {t("layout.viewError.home")}
        </Button>
        <Button variant="outline" onClick={() => leave(true)}>
          {t("layout.viewError.signOut")}
        </Button>
      </div>
    </section>
  );
}

interface BoundaryProps {
  view: string;
  // A new value (the route) draws the children again after a failure.
  resetKey: string;
  children: ReactNode;
}

interface BoundaryState {
  failed: boolean;
  // The reset key the failure happened under.
  key: string;
}

// The boundary itself, drawn again when `resetKey` changes; it needs a router only to show its
// error state.
export class KeyedViewErrorBoundary extends Component<BoundaryProps, BoundaryState> {
  override state: BoundaryState = { failed: false, key: this.props.resetKey };

  static getDerivedStateFromError(): Partial<BoundaryState> {
    return { failed: true };
  }

  static getDerivedStateFromProps(props: BoundaryProps, state: BoundaryState): Partial<BoundaryState> | null {
    if (props.resetKey === state.key) return null;
    return { failed: false, key: props.resetKey };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error(`The ${this.props.view} view failed to draw:`, error, info.componentStack);
  }

  override render() {
    if (!this.state.failed) return this.props.children;
    return <ViewErrorState view={this.props.view} onLeave={() => this.setState({ failed: false })} />;
  }
}

// Keeps a failure inside one view (or the frame) from emptying the window: the rest stays, the
// failed part shows its error state, and moving to another route draws it again.
export function ViewErrorBoundary({ view, children }: { view: string; children: ReactNode }) {
  const { pathname } = useLocation();
  return (
    <KeyedViewErrorBoundary view={view} resetKey={pathname}>
      {children}
    </KeyedViewErrorBoundary>
  );
}
