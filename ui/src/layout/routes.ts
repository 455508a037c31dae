import { Activity, History, LayoutDashboard, Shield, Zap, type LucideIcon } from "lucide-react";
import type { TranslationKey } from "../i18n/keys";

export interface RouteEntry {
  path: string;
  labelKey: TranslationKey;
  icon: LucideIcon;
}

// The main page's routed views, in the sidebar's order. The router, the sidebar and the tests
// all take their paths from here; a route's name is also its view's `data-view` marker.
export const routes = {
  home: { path: "/", labelKey: "sidebar.home", icon: LayoutDashboard },
  analytics: { path: "/analytics", labelKey: "sidebar.analytics", icon: Activity },
  champions: { path: "/campeones", labelKey: "sidebar.champions", icon: Shield },
  history: { path: "/historial", labelKey: "sidebar.history", icon: History },
  live: { path: "/partidas-vivo", labelKey: "sidebar.liveGame", icon: Zap },
} as const satisfies Record<string, RouteEntry>;

export type RouteName = keyof typeof routes;

export const routeNames = Object.keys(routes) as RouteName[];

/** A route as the page's address writes it: "#/historial". */
export const routeHash = (name: RouteName) => `#${routes[name].path}`;
