import { useEffect, useState } from "react";
import { Copy, Minus, Square, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { currentWindow, dragRegionAttribute } from "../core/bridge";
import { mergeClasses } from "../components/mergeClasses";

// Window operations fail silently: the button then simply has no effect.
const quietly = (operation: () => Promise<unknown>) => () =>
  void operation().catch(() => undefined);

const BUTTON =
  "flex h-full w-12 items-center justify-center text-muted-foreground transition-colors outline-none focus-visible:bg-muted [&_svg]:size-4";

// The frameless main window's own title bar. The whole bar is the shell's drag region; the
// left part lets the pointer through so that pressing it drags too.
export function TitleBar() {
  const { t } = useTranslation();
  const [maximized, setMaximized] = useState(false);

  useEffect(() => {
    let mounted = true;
    let stop: (() => void) | undefined;
    const refresh = () =>
      currentWindow.isMaximized().then(
        (value) => mounted && setMaximized(value === true),
        () => undefined,
      );
    void refresh();
    currentWindow
      .onResized(() => void refresh())
      .then(
        (unsubscribe) => (mounted ? (stop = unsubscribe) : unsubscribe()),
        () => undefined,
      );
    return () => {
      mounted = false;
      stop?.();
    };
  }, []);

  const maximizeTitle = t(maximized ? "layout.titleBar.restore" : "layout.titleBar.maximize");
  return (
    <header
      {...{ [dragRegionAttribute]: "" }}
      data-testid="title-bar"
      className="relative z-[100] flex h-10 w-full shrink-0 items-center justify-between border-b border-border/40 bg-background/80 backdrop-blur-md select-none"
    >
      <div className="pointer-events-none flex items-center gap-2 px-3">
        <img src="/favicon.svg" alt="" className="size-4" />
        <span className="text-xs font-semibold tracking-widest text-muted-foreground uppercase">
          Quillmere
        </span>
      </div>
      <div className="flex h-full">
        <button
          type="button"
          title={t("layout.titleBar.minimize")}
          aria-label={t("layout.titleBar.minimize")}
          className={mergeClasses(BUTTON, "hover:bg-muted hover:text-foreground")}
          onClick={quietly(currentWindow.minimize)}
        >
          <Minus aria-hidden />
        </button>
        <button
          type="button"
          title={maximizeTitle}
          aria-label={maximizeTitle}
          data-maximized={maximized}
          className={mergeClasses(BUTTON, "hover:bg-muted hover:text-foreground")}
          onClick={quietly(currentWindow.toggleMaximize)}
        >
          {maximized ? <Copy aria-hidden /> : <Square aria-hidden />}
        </button>
        <button
          type="button"
          title={t("layout.titleBar.close")}
          aria-label={t("layout.titleBar.close")}
          className={mergeClasses(
            BUTTON,
            "hover:bg-destructive hover:text-destructive-foreground focus-visible:bg-destructive",
          )}
          onClick={quietly(currentWindow.close)}
        >
          <X aria-hidden />
        </button>
      </div>
    </header>
  );
}
