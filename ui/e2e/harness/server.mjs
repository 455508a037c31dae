// Serves a built page folder over loopback HTTP the way the native shell serves its embedded
// pages: the same lookup fallback (path, path.html, path/index.html, then /index.html), the
// types, "nosniff", and the Content-Security-Policy on every document.
import { createServer } from "node:http";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { extname, join, relative, sep } from "node:path";
import { contentSecurityPolicy, documentScriptHashes } from "./policy.mjs";

const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".ico": "image/x-icon",
  ".woff2": "font/woff2",
};

function readTree(root) {
  const files = new Map();
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else files.set("/" + relative(root, path).split(sep).join("/"), readFileSync(path));
    }
  };
  walk(root);
  return files;
}

export async function servePages(root) {
  const files = readTree(root);
  const policy = contentSecurityPolicy(documentScriptHashes(files));
  const server = createServer((request, response) => {
    const url = new URL(request.url ?? "/", "http://localhost");
    if (url.pathname === "/__harness/blank") {
      response.writeHead(200, { "Content-Type": "text/plain" }).end("");
      return;
    }
    let path;
    try {
      path = decodeURIComponent(url.pathname);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const base = path === "/" ? "/index.html" : path.replace(/\/$/, "");
    const key = [base, `${base}.html`, `${base}/index.html`, "/index.html"].find((k) =>
      files.has(k),
    );
    const type = TYPES[extname(key)] ?? "application/octet-stream";
    const headers = {
      "Content-Type": type,
      "X-Content-Type-Options": "nosniff",
      "Cache-Control": "no-store",
    };
    if (type === "text/html") headers["Content-Security-Policy"] = policy;
    response.writeHead(200, headers).end(files.get(key));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    policy,
    files,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
