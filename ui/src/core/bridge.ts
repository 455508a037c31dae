// The pages' one way to the backend: program commands, shell operations and backend events.
// Calls travel as DOM events to the shell's bridge, which exists only in our own top-level
// documents; replies and events come back the same way.
import type { CommandArgs, CommandName } from "./commands";
import { localFileUrl, readEnvelope } from "./envelope";

const CALL_EVENT = "quillmere:call";
const REPLY_EVENT = "quillmere:reply";
const BACKEND_EVENT = "quillmere:event";

export const dragRegionAttribute = "data-quillmere-drag-region";

type Kind = "command" | "shell";
type Args = Record<string, unknown>;
type Waiting = { resolve: (value: unknown) => void; reject: (error: string) => void };

export interface BackendEvent<T = unknown> {
  event: string;
  payload: T;
}
type Handler = (event: BackendEvent<unknown>) => void;

const waiting = new Map<number, Waiting>();
const handlers = new Map<string, Set<Handler>>();
let nextId = 1;

function parseDetail(event: Event): Record<string, unknown> | undefined {
  const detail = (event as CustomEvent<unknown>).detail;
  if (typeof detail !== "string") return undefined;
  try {
    const parsed: unknown = JSON.parse(detail);
    return typeof parsed === "object" && parsed !== null ? (parsed as Args) : undefined;
  } catch {
    return undefined;
  }
}

document.addEventListener(REPLY_EVENT, (event) => {
  const message = parseDetail(event);
  if (typeof message?.id !== "number") return;
  const call = waiting.get(message.id);
  if (!call) return;
  waiting.delete(message.id);
  const settled = readEnvelope(message.reply);
  if (settled.ok) call.resolve(settled.value);
  else call.reject(settled.error);
});

document.addEventListener(BACKEND_EVENT, (event) => {
  const message = parseDetail(event);
  if (typeof message?.event !== "string") return;
  const record: BackendEvent = { event: message.event, payload: message.payload ?? null };
  for (const handler of handlers.get(message.event) ?? []) handler(record);
});

function send(kind: Kind, name: string, args: Args = {}): Promise<unknown> {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    let detail: string;
    try {
      detail = JSON.stringify({ id, kind, name, args });
    } catch (error) {
      // Arguments that cannot be written (a cycle, a bigint) never reach the shell.
      reject(error instanceof Error ? error.message : String(error));
      return;
    }
    waiting.set(id, { resolve, reject });
    document.dispatchEvent(new CustomEvent(CALL_EVENT, { detail }));
  });
}

// Resolves with the command's JSON answer or rejects with its error text, unchanged. The answer
// is outside data: its command's query module reads it into the record `CommandAnswer<K>` names.
export function callCommand<K extends CommandName>(
  name: K,
  ...rest: keyof CommandArgs<K> extends never ? [args?: CommandArgs<K>] : [args: CommandArgs<K>]
): Promise<unknown> {
  const [args] = rest;
  return send("command", name, (args ?? {}) as Args);
}

// Resolves with the function that ends the subscription.
export async function subscribeEvent<T = unknown>(
  name: string,
  handler: (event: BackendEvent<T>) => void,
): Promise<() => void> {
  const entry = handler as Handler;
  let set = handlers.get(name);
  const first = !set;
  if (!set) {
    set = new Set();
    handlers.set(name, set);
  }
  set.add(entry);
  if (first) {
    try {
      await send("shell", "event:listen", { event: name });
    } catch (error) {
      set.delete(entry);
      if (set.size === 0) handlers.delete(name);
      throw error;
    }
  }
  return () => {
    const current = handlers.get(name);
    if (!current?.delete(entry) || current.size > 0) return;
    handlers.delete(name);
    send("shell", "event:unlisten", { event: name }).catch(() => undefined);
  };
}

// Operations on the page's own window.
export const currentWindow = {
  isMaximized: () => send("shell", "window:is_maximized").then((answer) => answer === true),
  minimize: () => send("shell", "window:minimize").then(() => undefined),
  maximize: () => send("shell", "window:maximize").then(() => undefined),
  toggleMaximize: () => send("shell", "window:toggle_maximize").then(() => undefined),
  close: () => send("shell", "window:close").then(() => undefined),
  startDragging: () => send("shell", "window:start_dragging").then(() => undefined),
  setSize: (width: number, height: number) =>
    send("shell", "window:set_size", { width, height }).then(() => undefined),
  onResized: (handler: (size: { width: number; height: number }) => void) =>
    subscribeEvent<{ width: number; height: number }>("window:resized", (event) =>
      handler(event.payload),
    ),
};

// Any other shell operation by name, for the page-side wrappers of a shell area (the updater).
export const callShell = (name: string, args: Args = {}) => send("shell", name, args);

export const getVersion = () =>
  send("shell", "app:version").then((answer) => {
    if (typeof answer !== "string") throw new Error("the shell's version is not a text");
    return answer;
  });
export const relaunch = () => send("shell", "process:restart").then(() => undefined);
export const openUrl = (url: string) =>
  send("shell", "opener:open_url", { url }).then(() => undefined);
export const convertFileSrc = localFileUrl;
