// The main page's entry. Module order is start-up order: translations, then the shared main
// store (both restored before anything renders), then this page's interface store.
import "./i18n";
import "./stores/appStore";
import "./stores/uiStore";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { QueryClientProvider } from "@tanstack/react-query";
import { AppRoot } from "./app/App";
import { createQueryClient } from "./core/queryClient";
import { applyWebFontsAfterFirstFrame } from "./core/webFonts";
import "./styles/index.css";

const queryClient = createQueryClient();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      <AppRoot />
    </QueryClientProvider>
  </StrictMode>,
);
applyWebFontsAfterFirstFrame();
