import { useEffect, useRef } from "react";
import { Outlet, useLocation, useNavigate } from "react-router";
import { subscribeEvent } from "../core/bridge";
import { OnboardingScreen } from "./onboarding";
import { ModalHost } from "./ModalHost";
import { LIVE_PATH, opensLiveView } from "./navigation";
import { PageBackground } from "./PageBackground";
import { Sidebar } from "./Sidebar";
import { TitleBar } from "./TitleBar";

// Goes to the live view whenever a champion select or a game begins, whatever route, dialog or
// screen is showing.
function usePhaseNavigation() {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  // Read through refs so that one subscription lives as long as the layout.
  const latest = useRef({ navigate, pathname });
  latest.current = { navigate, pathname };

  useEffect(() => {
    let mounted = true;
    let stop: (() => void) | undefined;
    subscribeEvent<unknown>("lcu:gameflow-phase", ({ payload }) => {
      const { navigate, pathname } = latest.current;
      if (opensLiveView(payload) && pathname !== LIVE_PATH) navigate(LIVE_PATH);
    }).then(
      (unsubscribe) => (mounted ? (stop = unsubscribe) : unsubscribe()),
      (error: unknown) => console.error("Could not subscribe to lcu:gameflow-phase:", error),
    );
    return () => {
      mounted = false;
      stop?.();
    };
  }, []);
}

// The element of the main page's layout route: frame, sidebar, dialogs and the routed view.
export function MainLayout() {
  usePhaseNavigation();
  return (
    <div className="relative isolate flex h-screen flex-col overflow-hidden text-foreground">
      <PageBackground />
      <TitleBar />
      <div className="relative flex min-h-0 flex-1">
        <OnboardingScreen />
        <ModalHost />
        <Sidebar />
        <div className="flex min-w-0 flex-1 flex-col">
          <main className="custom-scrollbar min-h-0 flex-1 overflow-x-hidden overflow-y-auto">
            <Outlet />
          </main>
        </div>
      </div>
    </div>
  );
}
