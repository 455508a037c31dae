import { AnimatePresence, motion } from "framer-motion";
import { ChevronLeft, LogOut, Settings } from "lucide-react";
import { NavLink } from "react-router";
import { useTranslation } from "react-i18next";
import { Button } from "../components/Button";
import { mergeClasses } from "../components/mergeClasses";
import { appStore } from "../stores/appStore";
import { regionTag } from "../stores/regions";
import { uiStore } from "../stores/uiStore";
import { useSummoner } from "../queries/useSummoner";
import { profileIconUrl } from "../static-data/urls";
import { routeNames, routes } from "./routes";
import { SeasonSplitSelector } from "./SeasonSplitSelector";

const FADE_LINE = "h-px bg-gradient-to-r from-transparent via-hairline to-transparent";

export function Sidebar() {
  const collapsed = uiStore((state) => state.sidebarCollapsed);
  const toggleSidebar = uiStore((state) => state.toggleSidebar);

  return (
    <motion.aside
      data-testid="sidebar"
      data-collapsed={collapsed}
      initial={false}
      animate={{ width: collapsed ? 80 : 260 }}
      transition={{ type: "spring", stiffness: 300, damping: 30 }}
      className="relative z-40 flex h-full shrink-0 flex-col border-r border-sidebar-border bg-sidebar/40 shadow-[10px_0_30px_rgb(0_0_0/0.3)] backdrop-blur-xl"
    >
      <div aria-hidden className="pointer-events-none absolute inset-0 bg-sidebar-glow" />
      <button
        type="button"
        data-testid="sidebar-toggle"
        aria-expanded={!collapsed}
        onClick={toggleSidebar}
        className="group absolute top-24 -right-3 z-10 flex size-6 items-center justify-center border border-line bg-card text-primary transition-colors hover:bg-primary hover:text-primary-foreground"
      >
        <motion.span
          className="flex"
          initial={false}
          animate={{ rotate: collapsed ? 180 : 0 }}
          transition={{ duration: 0.3 }}
        >
          <ChevronLeft aria-hidden className="size-4" />
        </motion.span>
      </button>

      <div className="relative flex min-h-0 flex-1 flex-col overflow-hidden">
        <Logo collapsed={collapsed} />
        <div className={mergeClasses(FADE_LINE, "mx-4")} />
        <SeasonSplitSelector collapsed={collapsed} />
        <Navigation collapsed={collapsed} />
        <Footer collapsed={collapsed} />
      </div>
    </motion.aside>
  );
}

function Logo({ collapsed }: { collapsed: boolean }) {
  const { t } = useTranslation();
  if (collapsed) {
    return (
      <div className="flex flex-col items-center py-6 font-display leading-none">
        <span className="text-xl font-black">
          <span className="text-primary">Q</span>
          <span className="text-foreground">M</span>
        </span>
        <span className="mt-1 text-5xs font-bold text-brand-accent">A</span>
      </div>
    );
  }
  return (
    <div className="flex flex-col items-center px-4 py-6">
      <span className="font-display text-2xs leading-none font-black text-foreground uppercase">
        Quill<span className="text-primary">mere</span>
        <sup className="ml-0.5 align-super text-6xs text-muted-foreground">®</sup>
      </span>
      <div className={mergeClasses(FADE_LINE, "my-2 w-full max-w-[200px]")} />
      <span className="text-4xs font-bold tracking-[0.28em] text-brand-accent uppercase">
        {t("sidebar.brandTag")}
      </span>
    </div>
  );
}

function Navigation({ collapsed }: { collapsed: boolean }) {
  const { t } = useTranslation();
  return (
    <nav className="flex flex-1 flex-col gap-1 overflow-y-auto px-3 py-4">
      {routeNames.map((name) => {
        const { path, labelKey, icon: Icon } = routes[name];
        return (
          <NavLink
            key={name}
            to={path}
            end={path === routes.home.path}
            aria-label={t(labelKey)}
            className={({ isActive }) =>
              mergeClasses(
                "group relative flex h-11 items-center gap-3 px-4 transition-colors",
                collapsed && "justify-center px-0",
                isActive
                  ? "bg-primary/10 text-primary shadow-sm"
                  : "text-muted-foreground hover:bg-accent/50 hover:text-foreground",
              )
            }
          >
            {({ isActive }) => (
              <>
                {isActive && (
                  <motion.span
                    layoutId="sidebar-active-entry"
                    data-testid="active-entry-bar"
                    className="absolute top-1/2 left-0 h-6 w-1 -translate-y-1/2 bg-primary"
                  />
                )}
                <Icon
                  aria-hidden
                  className="size-5 shrink-0 transition-transform group-hover:scale-110"
                />
                <AnimatePresence initial={false}>
                  {!collapsed && (
                    <motion.span
                      initial={{ opacity: 0, x: -5 }}
                      animate={{ opacity: 1, x: 0 }}
                      exit={{ opacity: 0 }}
                      className="truncate text-2xs font-bold tracking-wide uppercase"
                    >
                      {t(labelKey)}
                    </motion.span>
                  )}
                </AnimatePresence>
              </>
            )}
          </NavLink>
        );
      })}
    </nav>
  );
}

function Footer({ collapsed }: { collapsed: boolean }) {
  const { t } = useTranslation();
  const { summonerData, selectedRegion, clearSummoner } = useSummoner();
  const dataDragonVersion = appStore((state) => state.dataDragonVersion);
  const userRankTier = uiStore((state) => state.userRankTier);
  const openDialog = uiStore((state) => state.openDialog);
  const openSettings = () => openDialog({ name: "settings" });
  const settings = t("sidebar.settings");
  const logout = t("sidebar.logout");
  const riotId = summonerData ? `${summonerData.game_name}#${summonerData.tag_line}` : "";

  return (
    <div className="flex flex-col gap-3 border-t border-line p-3">
      {collapsed ? (
        <Button
          variant="ghost"
          size="icon-sm"
          title={settings}
          aria-label={settings}
          onClick={openSettings}
          className="self-center"
        >
          <Settings aria-hidden />
        </Button>
      ) : (
        <Button
          variant="ghost"
          size="sm"
          onClick={openSettings}
          className="w-full justify-start text-3xs font-black uppercase"
        >
          <Settings aria-hidden />
          {settings}
        </Button>
      )}

      {summonerData && (
        <div
          data-testid="profile"
          className={mergeClasses("flex items-center gap-3", collapsed && "justify-center")}
        >
          <div
            className="relative size-11 shrink-0 border border-hairline"
            title={collapsed ? riotId : undefined}
          >
            {/* A missing icon shows the web view's broken-image placeholder in the same square. */}
            <img
              src={profileIconUrl(summonerData.profile_icon_id, dataDragonVersion)}
              alt={riotId}
              className="size-full object-cover"
            />
            <span
              aria-hidden
              className="absolute -right-0.5 -bottom-0.5 size-2 rounded-full bg-primary"
            />
          </div>
          {!collapsed && (
            <div className="flex min-w-0 flex-col gap-1" title={riotId}>
              <span className="truncate font-display text-xs font-black uppercase">
                {summonerData.game_name}
              </span>
              <span className="truncate font-mono text-3xs text-muted-foreground">
                #{summonerData.tag_line}
              </span>
              <div className="flex flex-wrap gap-1">
                {selectedRegion && (
                  <span className="border border-primary/30 bg-primary/10 px-1.5 text-4xs font-bold text-primary">
                    {regionTag(selectedRegion)}
                  </span>
                )}
                <span className="border border-primary/30 bg-primary/10 px-1.5 text-4xs font-bold text-primary">
                  {userRankTier || t("sidebar.unranked")}
                </span>
              </div>
            </div>
          )}
        </div>
      )}

      {collapsed ? (
        <Button
          variant="ghost"
          size="icon-sm"
          aria-label={logout}
          title={logout}
          onClick={clearSummoner}
          className="self-center hover:bg-destructive/10 hover:text-destructive"
        >
          <LogOut aria-hidden />
        </Button>
      ) : (
        <Button
          variant="ghost"
          size="sm"
          onClick={clearSummoner}
          className="w-full justify-start hover:bg-destructive/10 hover:text-destructive"
        >
          <LogOut aria-hidden />
          {logout}
        </Button>
      )}
    </div>
  );
}
