import { resolve } from "node:path";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { loadEnv, type Plugin } from "vite";
import { defineConfig } from "vitest/config";
import { demoStaticData } from "./vite.demo.ts";
import { scaled } from "./e2e/harness/deadline.ts";

// The web-font families and axes both documents ask for.
const FONT_FAMILIES = [
  "Inter:ital,opsz,wght@0,14..32,100..900;1,14..32,100..900",
  "JetBrains+Mono:wght@400..700",
  "Orbitron:wght@400..900",
  "Oxanium:wght@400;500;600;700;800",
];

// Fills in the web-font service's addresses: its two pre-connections and its style sheet.
function webFonts(styleBase: string, filesBase: string): Plugin {
  const query = FONT_FAMILIES.map((family) => `family=${family}`).join("&amp;");
  const values: Record<string, string> = {
    WEB_FONT_BASE: styleBase,
    WEB_FONT_FILES_BASE: filesBase,
    WEB_FONT_STYLESHEET: `${styleBase}/css2?${query}&amp;display=swap`,
  };
  return {
    name: "quillmere-web-fonts",
    transformIndexHtml: {
      order: "pre",
      handler: (html) =>
        html.replace(/%(WEB_FONT_[A-Z_]+)%/g, (token, key: string) => values[key] ?? token),
    },
  };
}

// The modules the overlay page runs at start: its document's static imports, followed all the
// way down once the module graph is complete. Everything else the main page runs at start goes
// to a file of its own, which the overlay page never loads.
function overlayStartModules(): { modules: Set<string>; entries: Set<string>; plugin: Plugin } {
  const modules = new Set<string>();
  // The documents and the modules they name: each page's own, kept in its entry file.
  const entries = new Set<string>();
  const plugin: Plugin = {
    name: "quillmere-overlay-start",
    apply: "build",
    buildEnd() {
      modules.clear();
      entries.clear();
      for (const id of this.getModuleIds()) {
        if (!id.endsWith(".html")) continue;
        entries.add(id);
        for (const named of this.getModuleInfo(id)?.importedIds ?? []) entries.add(named);
      }
      const pending = [...this.getModuleIds()].filter((id) => id.endsWith("/overlay.html"));
      while (pending.length > 0) {
        const id = pending.pop()!;
        if (modules.has(id)) continue;
        modules.add(id);
        pending.push(...(this.getModuleInfo(id)?.importedIds ?? []));
      }
    },
  };
  return { modules, entries, plugin };
}

// Two documents, their start-up files and one style sheet; the output is embedded in the program.
// Outside service addresses are build settings (VITE_* in the environment or an .env file of
// the mode); `--mode demo` serves fixtures from the pages' own origin instead.
export default defineConfig(({ mode }) => {
  const overlayStart = overlayStartModules();
  const env = { ...loadEnv(mode, import.meta.dirname, "VITE_"), ...demoEnv(mode) };
  Object.assign(process.env, env);
  return {
    plugins: [
      react(),
      tailwindcss(),
      webFonts(
        env.VITE_WEB_FONT_BASE || "https://fonts.googleapis.com",
        env.VITE_WEB_FONT_FILES_BASE || "https://fonts.gstatic.com",
      ),
      mode === "demo" && demoStaticData(),
      overlayStart.plugin,
    ],
    clearScreen: false,
    server: { port: 1420, strictPort: true, host: "127.0.0.1" },
    build: {
      target: "es2022",
      outDir: "dist",
      emptyOutDir: true,
      assetsInlineLimit: 0,
      modulePreload: { polyfill: false },
      rollupOptions: {
        // The main page's start-up file stays its own: merged into the entry, the overlay page
        // would load the main page's code with the part both pages share.
        experimental: { chunkOptimization: { mergeCommonChunks: false } },
        input: {
          main: resolve(import.meta.dirname, "index.html"),
          overlay: resolve(import.meta.dirname, "overlay.html"),
        },
        output: {
          // What a page runs at start comes in as few files as possible: every module either
          // entry imports statically is grouped by the pages that use it (the two pages share
          // one file and each has its own), not cut into a file per set of views that also
          // import it. Views stay lazy chunks.
          codeSplitting: {
            groups: [
              // First what both pages run (a group takes what it captures away from the later
              // ones), then the rest of the main page's start.
              {
                name: "shared-start",
                tags: ["$initial"],
                test: (id) => overlayStart.modules.has(id) && !overlayStart.entries.has(id),
                priority: 2,
              },
              {
                name: "main-start",
                tags: ["$initial"],
                test: (id) => !overlayStart.entries.has(id),
                priority: 1,
              },
            ],
          },
          // The start-up files and the one style sheet are "index"; lazily loaded
          // views keep their own names.
          chunkFileNames: (chunk) =>
            chunk.isDynamicEntry ? "assets/[name]-[hash].js" : "assets/index-[hash].js",
          assetFileNames: (asset) =>
            asset.names.some((name) => name.endsWith(".css"))
              ? "assets/index-[hash][extname]"
              : "assets/[name]-[hash][extname]",
        },
      },
    },
    test: {
      environment: "jsdom",
      include: ["src/**/*.test.{ts,tsx}", "eslint/**/*.test.js"],
      setupFiles: ["./vitest.setup.ts"],
      // A test may wait for several states in a row, each up to the setup's 30-s deadline; the
      // default of 5 s for the whole test fails on a busy machine before any wait has ended.
      testTimeout: scaled(120_000),
      hookTimeout: scaled(120_000),
    },
  };
});

function demoEnv(mode: string): Record<string, string> {
  if (mode !== "demo") return {};
  return {
    VITE_STATIC_DATA_BASE: "/demo-services/static-data",
    VITE_COMMUNITY_MIRROR_BASE: "/demo-services/community-mirror",
    VITE_WEB_FONT_BASE: "/demo-services/web-fonts",
    VITE_WEB_FONT_FILES_BASE: "/demo-services/web-font-files",
  };
}
