import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate } from "react-router";
import { Button } from "../components/Button";
import { KeyedErrorBoundary } from "../components/ErrorBoundary";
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

// The routed error state around one view (or the frame), drawn again when `resetKey` changes.
export function KeyedViewErrorBoundary({
  view,
  resetKey,
  children,
}: {
  view: string;
  resetKey: string;
  children: ReactNode;
}) {
  return (
    <KeyedErrorBoundary
      view={view}
      resetKey={resetKey}
      fallback={(retry) => <ViewErrorState view={view} onLeave={retry} />}
    >
      {children}
    </KeyedErrorBoundary>
  );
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
