// The shell's self-updater as the pages use it: the check, the one-step download and install
// with its progress channel, and the process restart that follows an install.
import { callShell } from "./bridge";
import { isRecord } from "./records/read";

export { getVersion, relaunch } from "./bridge";

const CHANNEL_EVENT = "quillmere:channel";

// What a check found: the manifest's newer version, its publication date and its notes.
export interface Update {
  version: string;
  date: string | null;
  notes: string | null;
}

// The download's progress messages, in the shell's own form.
export type DownloadEvent =
  | { event: "Started"; data: { content_length: number | null } }
  | { event: "Progress"; data: { chunk_length: number } }
  | { event: "Finished"; data: null };

const textOrNull = (value: unknown) => (typeof value === "string" ? value : null);

// Resolves with the update a check found, or null when the running version is the newest.
export async function checkForUpdate(): Promise<Update | null> {
  const reply = await callShell("updater:check");
  if (!isRecord(reply) || typeof reply.version !== "string") return null;
  return { version: reply.version, date: textOrNull(reply.date), notes: textOrNull(reply.notes) };
}

function readDownloadEvent(message: unknown): DownloadEvent | undefined {
  if (!isRecord(message)) return undefined;
  const data = message.data;
  switch (message.event) {
    case "Started":
      if (!isRecord(data)) return undefined;
      return {
        event: "Started",
        data: {
          content_length: typeof data.content_length === "number" ? data.content_length : null,
        },
      };
    case "Progress":
      if (!isRecord(data) || typeof data.chunk_length !== "number") return undefined;
      return { event: "Progress", data: { chunk_length: data.chunk_length } };
    case "Finished":
      return { event: "Finished", data: null };
    default:
      return undefined;
  }
}

// Channel ids are the page's own choice; one per download that wants its progress.
let nextChannel = 1;

// Downloads and installs `version`, which an earlier check must have found. With `onEvent`,
// the download's progress messages reach it in order, all of them before the promise settles.
export async function downloadAndInstall(
  version: string,
  onEvent?: (event: DownloadEvent) => void,
): Promise<void> {
  if (!onEvent) {
    await callShell("updater:download_and_install", { version, channel: null });
    return;
  }
  const channel = nextChannel++;
  const listener = (event: Event) => {
    const detail = (event as CustomEvent<unknown>).detail;
    if (typeof detail !== "string") return;
    let parsed: unknown;
    try {
      parsed = JSON.parse(detail);
    } catch {
      return;
    }
    if (!isRecord(parsed) || parsed.channel !== channel) return;
    const message = readDownloadEvent(parsed.message);
    if (message) onEvent(message);
  };
  document.addEventListener(CHANNEL_EVENT, listener);
  try {
    await callShell("updater:download_and_install", { version, channel });
  } finally {
    document.removeEventListener(CHANNEL_EVENT, listener);
  }
}
