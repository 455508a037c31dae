// Vitest global set-up of the browser flows: one page build per run, served like the shell
// serves its pages. Each test file launches its own Chromium through `useHarness`.
import { rmSync } from "node:fs";
import type { TestProject } from "vitest/node";
import { buildPages } from "./build.mjs";
import { servePages } from "./server.mjs";

export default async function setup(project: TestProject) {
  const reused = process.env.QM_E2E_PAGES;
  const root = reused ?? (await buildPages());
  const server = await servePages(root);
  project.provide("pagesOrigin", server.origin);
  project.provide("pagesPolicy", server.policy);
  return async () => {
    await server.close();
    if (!reused) rmSync(root, { recursive: true, force: true });
  };
}

declare module "vitest" {
  export interface ProvidedContext {
    pagesOrigin: string;
    pagesPolicy: string;
  }
}
