import { lazy, Suspense, type ComponentType, type LazyExoticComponent } from "react";
import { HashRouter, Navigate, Route, Routes } from "react-router";
import { LazyMotion } from "framer-motion";
import { Toasts } from "../components/Toasts";
import { useStartupEffects } from "./startup";
import { MainLayout } from "../layout/MainLayout";
import { ViewErrorBoundary } from "../layout/ViewErrorBoundary";
import { modalViews } from "./modalViews";
import HomeView from "../views/home/HomeView";
import { UpdateWatcher } from "../views/settings/UpdateWatcher";

// The home view is the first screen; the others load when first shown.
const AnalyticsView = lazy(() => import("../views/analytics/AnalyticsView"));
const ChampionsView = lazy(() => import("../views/champions/ChampionsView"));
const HistoryView = lazy(() => import("../views/history/HistoryView"));
const LiveView = lazy(() => import("../views/live/LiveView"));

function Deferred({ name, view: View }: { name: string; view: LazyExoticComponent<ComponentType> }) {
  return (
    <ViewErrorBoundary view={name}>
      <Suspense fallback={null}>
        <View />
      </Suspense>
    </ViewErrorBoundary>
  );
}

export function AppRoutes() {
  return (
    <Routes>
      <Route element={<MainLayout modalViews={modalViews} />}>
        <Route
          index
          element={
            <ViewErrorBoundary view="home">
              <HomeView />
            </ViewErrorBoundary>
          }
        />
        <Route path="/analytics" element={<Deferred name="analytics" view={AnalyticsView} />} />
        <Route path="/campeones" element={<Deferred name="champions" view={ChampionsView} />} />
        <Route path="/historial" element={<Deferred name="history" view={HistoryView} />} />
        <Route path="/partidas-vivo" element={<Deferred name="live" view={LiveView} />} />
        <Route path="*" element={<Navigate to="/" replace />} />
      </Route>
    </Routes>
  );
}

// The main page's root view.
const loadMotionFeatures = () => import("./motionFeatures").then((features) => features.default);

export function AppRoot() {
  useStartupEffects();
  return (
    <LazyMotion features={loadMotionFeatures}>
      <HashRouter>
        <UpdateWatcher />
        <Toasts />
        <ViewErrorBoundary view="frame">
          <AppRoutes />
        </ViewErrorBoundary>
      </HashRouter>
    </LazyMotion>
  );
}
