import { useEffect, useRef, type ReactNode } from "react";
import { Outlet, useLocation, useNavigate } from "react-router";
import { subscribeEvent } from "../core/bridge";
import { champSelectGate } from "../queries/champSelectGate";
import { appStore } from "../stores/appStore";
import { OnboardingScreen } from "./onboarding/OnboardingScreen";
import { ModalHost } from "./ModalHost";
import type { ModalViews } from "./modalView";
import { opensLiveView, phaseOfAnswer, PHASE_NAVIGATION_STATE } from "./navigation";
import { routes } from "./routes";
import { PageBackground } from "./PageBackground";
import { Sidebar } from "./Sidebar";
import { TitleBar } from "./TitleBar";

// Goes to the live view whenever a champion select or a game begins, whatever route, dialog or
// screen is showing.
function usePhaseNavigation() {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const region = appStore((state) => state.selectedRegion);
  // Read through refs so that one subscription lives as long as the layout.
  const latest = useRef({ navigate, pathname });
  latest.current = { navigate, pathname };

  const onPhase = useRef((phase: unknown) => {
    const { navigate, pathname } = latest.current;
    if (!opensLiveView(phase)) return;
    // The state tells the live view to show the real data rather than its sample; when it is
    // already shown, the same route is entered again so that it hears of the phase too.
    const live = routes.live.path;
    navigate(live, { state: PHASE_NAVIGATION_STATE, replace: pathname === live });
  }).current;

  useEffect(() => {
    let mounted = true;
    let stop: (() => void) | undefined;
    subscribeEvent<unknown>("lcu:gameflow-phase", ({ payload }) => onPhase(payload)).then(
      (unsubscribe) => (mounted ? (stop = unsubscribe) : unsubscribe()),
      (error: unknown) => console.error("Could not subscribe to lcu:gameflow-phase:", error),
    );
    return () => {
      mounted = false;
      stop?.();
    };
  }, [onPhase]);

  // A select or game that began before the page listened (the program or the client started
  // during it) sends no phase event: the phase is read once at start and at each connection.
  useEffect(() => {
    if (!region) return;
    let mounted = true;
    let stop: (() => void) | undefined;
    const ask = () =>
      champSelectGate(region)().then(
        (answer) => {
          const phase = phaseOfAnswer(answer);
          if (mounted && phase) onPhase(phase);
        },
        () => undefined,
      );
    void ask();
    subscribeEvent<unknown>("lcu:connection", ({ payload }) => {
      if (payload === "connected") void ask();
    }).then(
      (unsubscribe) => (mounted ? (stop = unsubscribe) : unsubscribe()),
      (error: unknown) => console.error("Could not subscribe to lcu:connection:", error),
    );
    return () => {
      mounted = false;
      stop?.();
    };
  }, [region, onPhase]);
}

// What the onboarding screen covers is neither drawn nor reachable while it covers it: keyboard
// focus cannot wander behind the screen, and where the screen's background blur is not drawn
// (web views drawing without a GPU) nothing shows through it.
function Covered({ covered, children }: { covered: boolean; children: ReactNode }) {
  return (
    <div className={covered ? "invisible contents" : "contents"} inert={covered}>
      {children}
    </div>
  );
}

// The element of the main page's layout route: frame, sidebar, dialogs and the routed view.
export function MainLayout({ modalViews }: { modalViews: ModalViews }) {
  usePhaseNavigation();
  const covered = appStore((state) => state.summonerData === null);
  return (
    <div className="relative isolate flex h-screen flex-col overflow-hidden text-foreground">
      <PageBackground />
      <Covered covered={covered}>
        <TitleBar />
      </Covered>
      <div className="relative flex min-h-0 flex-1">
        <OnboardingScreen />
        <ModalHost views={modalViews} />
        <Covered covered={covered}>
          <Sidebar />
          <div className="flex min-w-0 flex-1 flex-col">
            <main className="custom-scrollbar min-h-0 flex-1 overflow-x-hidden overflow-y-auto">
              <Outlet />
            </main>
          </div>
        </Covered>
      </div>
    </div>
  );
}
