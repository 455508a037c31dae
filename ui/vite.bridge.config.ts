import { resolve } from "node:path";
import { defineConfig } from "vite";

// The bridge module alone, as a plain ES module: the shell's in-process tests serve it to
// their own test pages so they exercise the same page-side code as the application.
export default defineConfig({
  clearScreen: false,
  build: {
    target: "es2022",
    emptyOutDir: true,
    minify: false,
    lib: {
      entry: resolve(import.meta.dirname, "src/core/bridge.ts"),
      formats: ["es"],
      fileName: () => "bridge.js",
    },
  },
});
