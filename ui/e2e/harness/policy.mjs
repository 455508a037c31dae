// The Content-Security-Policy the native shell sends with every page document, rebuilt here
// so the browser flows run under the same rules (script hashes of the scripts the documents
// name, the local-file scheme among the image sources).
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";

export const LOCAL_FILE_SCHEME = "quillmere-file";

export const POLICY_DIRECTIVES = [
  "default-src 'self'",
  "script-src 'self'",
  "style-src 'self' 'unsafe-inline' https:",
  `img-src 'self' data: blob: https: ${LOCAL_FILE_SCHEME}:`,
  "font-src 'self' data: https:",
  "connect-src 'self' https:",
  "frame-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'",
];

/** Hash sources of the scripts that the documents load themselves, as the asset packer makes them. */
export function documentScriptHashes(files) {
  const named = new Set();
  for (const [path, content] of files) {
    if (!path.endsWith(".html")) continue;
    for (const match of content.toString("utf8").matchAll(/(?:src|href)="(\/[^"]+\.js)"/g))
      named.add(match[1]);
  }
  return [...named]
    .sort()
    .filter((path) => files.has(path))
    .map((path) => `'sha256-${createHash("sha256").update(files.get(path)).digest("base64")}'`);
}

export function contentSecurityPolicy(scriptHashes) {
  const [first, scripts, ...rest] = POLICY_DIRECTIVES;
  return [first, [scripts, ...scriptHashes].join(" "), ...rest].join("; ");
}

/** Every directive of ours must stand in the shell's own policy source, so the two cannot drift. */
export function missingFromShellPolicy(sourcePath) {
  const source = readFileSync(sourcePath, "utf8");
  return POLICY_DIRECTIVES.map((directive) =>
    directive.replace(` ${LOCAL_FILE_SCHEME}:`, " "),
  ).filter((directive) => !source.includes(directive));
}
