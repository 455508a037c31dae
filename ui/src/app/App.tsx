import { lazy, Suspense, type ComponentType } from "react";
import { HashRouter, Navigate, Route, Routes } from "react-router";
import { Toasts } from "../components/Toasts";
import { useStartupEffects } from "./startup";
import { MainLayout } from "../layout/MainLayout";
import { routeNames, routes, type RouteName } from "../layout/routes";
import { ViewErrorBoundary } from "../layout/ViewErrorBoundary";
import { modalViews } from "./modalViews";
import HomeView from "../views/home/HomeView";
import { UpdateWatcher } from "../views/settings/UpdateWatcher";

// The view of each route. The home view is the first screen; the others load when first shown.
const ROUTED_VIEWS: Readonly<Record<RouteName, { View: ComponentType; deferred: boolean }>> = {
  home: { View: HomeView, deferred: false },
  analytics: { View: lazy(() => import("../views/analytics/AnalyticsView")), deferred: true },
  champions: { View: lazy(() => import("../views/champions/ChampionsView")), deferred: true },
  history: { View: lazy(() => import("../views/history/HistoryView")), deferred: true },
  live: { View: lazy(() => import("../views/live/LiveView")), deferred: true },
};

function RoutedView({ name }: { name: RouteName }) {
  const { View, deferred } = ROUTED_VIEWS[name];
  return (
    <ViewErrorBoundary view={name}>
      {deferred ? (
        <Suspense fallback={null}>
          <View />
        </Suspense>
      ) : (
        <View />
      )}
    </ViewErrorBoundary>
  );
}

export function AppRoutes() {
  return (
    <Routes>
      <Route element={<MainLayout modalViews={modalViews} />}>
        {routeNames.map((name) =>
          routes[name].path === routes.home.path ? (
            <Route key={name} index element={<RoutedView name={name} />} />
          ) : (
            <Route key={name} path={routes[name].path} element={<RoutedView name={name} />} />
          ),
        )}
        <Route path="*" element={<Navigate to={routes.home.path} replace />} />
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
      <ViewErrorBoundary view="frame">
        <AppRoutes />
      </ViewErrorBoundary>
    </HashRouter>
  );
}
