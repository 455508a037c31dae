// The overlay page's entry: translations and the shared main store, its own query cache and
// its root view. No router, toasts, update check or shortcut registration here.
import "../i18n";
import "../stores/appStore";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { QueryClientProvider } from "@tanstack/react-query";
import { createQueryClient } from "../core/queryClient";
import { applyWebFontsAfterFirstFrame } from "../core/webFonts";
import { OverlayRoot } from "./OverlayRoot";
import "../styles/index.css";

const queryClient = createQueryClient();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      <OverlayRoot />
    </QueryClientProvider>
  </StrictMode>,
);
applyWebFontsAfterFirstFrame();
