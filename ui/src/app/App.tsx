import { lazy, Suspense, type ComponentType, type LazyExoticComponent } from "react";
import { HashRouter, Navigate, Route, Routes } from "react-router";
import { Toasts } from "../components/Toasts";
import { useStartupEffects } from "./startup";
import { MainLayout } from "../layout/MainLayout";
import { modalViews } from "./modalViews";
import HomeView from "../views/home/HomeView";
import { UpdateWatcher } from "../views/settings/UpdateWatcher";

// The home view is the first screen; the others load when first shown.
const AnalyticsView = lazy(() => import("../views/analytics/AnalyticsView"));
const ChampionsView = lazy(() => import("../views/champions/ChampionsView"));
const HistoryView = lazy(() => import("../views/history/HistoryView"));
const LiveView = lazy(() => import("../views/live/LiveView"));

function Deferred({ view: View }: { view: LazyExoticComponent<ComponentType> }) {
  return (
    <Suspense fallback={null}>
      <View />
    </Suspense>
  );
}

export function AppRoutes() {
  return (
    <Routes>
      <Route element={<MainLayout modalViews={modalViews} />}>
        <Route index element={<HomeView />} />
        <Route path="/analytics" element={<Deferred view={AnalyticsView} />} />
        <Route path="/campeones" element={<Deferred view={ChampionsView} />} />
        <Route path="/historial" element={<Deferred view={HistoryView} />} />
        <Route path="/partidas-vivo" element={<Deferred view={LiveView} />} />
        <Route path="*" element={<Navigate to="/" replace />} />
      </Route>
    </Routes>
  );
}

// The main page's root view.
export function AppRoot() {
  useStartupEffects();
  return (
    <HashRouter>
      <UpdateWatcher />
      <Toasts />
      <AppRoutes />
    </HashRouter>
  );
}
