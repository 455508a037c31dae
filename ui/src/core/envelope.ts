// The shell answers every call with an envelope, so a failure reaches the caller as its plain
// text and a success as the command's JSON value (which may be null).
export type Settled = { ok: true; value: unknown } | { ok: false; error: string };

export function readEnvelope(envelope: unknown): Settled {
  if (typeof envelope !== "object" || envelope === null) {
    return { ok: false, error: "malformed reply from the shell" };
  }
  const record = envelope as Record<string, unknown>;
  if (record.ok === true) return { ok: true, value: record.value ?? null };
  if (record.ok === false && typeof record.error === "string") {
    return { ok: false, error: record.error };
  }
  return { ok: false, error: "malformed reply from the shell" };
}

// Absolute local path -> address of the shell's local-file scheme (the emblem folder only).
export function localFileUrl(path: string): string {
  return `quillmere-file://localhost/${encodeURIComponent(path)}`;
}
