// Builds the pages once for a test or benchmark run, into a folder of its own.
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

export const UI_ROOT = fileURLToPath(new URL("../..", import.meta.url));

export async function buildPages({ mode = "production", outDir } = {}) {
  // The test runner sets NODE_ENV=test, which would give the development build of React.
  process.env.NODE_ENV = "production";
  const { build } = await import("vite");
  const target = outDir ?? mkdtempSync(join(tmpdir(), "quillmere-pages-"));
  await build({
    root: UI_ROOT,
    configFile: join(UI_ROOT, "vite.config.ts"),
    mode,
    logLevel: "warn",
    build: { outDir: target, emptyOutDir: true },
  });
  return target;
}
