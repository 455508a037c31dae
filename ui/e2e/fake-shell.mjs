// A stand-in for the native shell's page bridge: it speaks the same DOM-event protocol
// ("quillmere:call" in, "quillmere:reply" and "quillmere:event" out), answers from a script,
// records every call and emits backend events to the pages that listen to them.
//
// Runs inside the page (Playwright injects it before any page script) and in jsdom (unit
// tests call it directly). It must stay self-contained: Playwright sends its source text.

/**
 * A reply script maps a command or shell-operation name to a reply or a list of replies:
 *   { value }            answers with the JSON value (null included)
 *   { error }            rejects with the error text
 *   { hold: true }       never answers (a call in flight)
 *   delayMs              answers that much later
 *   match                with a list: the first reply whose match members all equal the
 *                        call's arguments is used; a reply without match takes the rest.
 *   channel              messages sent, in order and just before the reply, on the channel
 *                        that the call opened (its `channel` argument), as the shell's
 *                        updater reports its download progress
 * `resolver` (optional) is asked first, with {kind, name, args}; it may answer a reply or a
 * promise of one, or nothing to leave the call to the script and the shell's defaults.
 */
export function installFakeShell(target, initialScript, resolver) {
  const win = target ?? globalThis;
  const doc = win.document;
  const replies = new Map(Object.entries(initialScript ?? {}));
  const calls = [];
  const listening = new Map();

  const shellDefaults = {
    "event:listen": (args) => {
      listening.set(args.event, (listening.get(args.event) ?? 0) + 1);
      return { value: null };
    },
    "event:unlisten": (args) => {
      listening.delete(args.event);
      return { value: null };
    },
    "window:is_maximized": () => ({ value: false }),
    "app:version": () => ({ value: "0.1.3" }),
    // A successful restart replaces the process: the call never answers.
    "process:restart": () => ({ hold: true }),
  };

  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

  function pick(kind, name, args) {
    const scripted = replies.get(name);
    if (scripted !== undefined) {
      const list = Array.isArray(scripted) ? scripted : [scripted];
      const found = list.find(
        (reply) =>
          !reply.match ||
          Object.entries(reply.match).every(([key, value]) => same(args[key], value)),
      );
      if (found) return found;
    }
    if (kind === "shell") {
      const fallback = shellDefaults[name];
      return fallback ? fallback(args) : { value: null };
    }
    return { error: "command `" + name + "` not found" };
  }

  function sendOnChannel(channel, messages) {
    if (!Number.isSafeInteger(channel) || !Array.isArray(messages)) return;
    for (const message of messages) {
      const detail = JSON.stringify({ channel, message });
      doc.dispatchEvent(new win.CustomEvent("quillmere:channel", { detail }));
    }
  }

  function answer(id, reply) {
    const envelope =
      "error" in reply
        ? JSON.stringify({ ok: false, error: String(reply.error) })
        : JSON.stringify({ ok: true, value: reply.value === undefined ? null : reply.value });
    doc.dispatchEvent(
      new win.CustomEvent("quillmere:reply", {
        detail: '{"id":' + id + ',"reply":' + envelope + "}",
      }),
    );
  }

  doc.addEventListener("quillmere:call", (event) => {
    if (typeof event.detail !== "string") return;
    let message;
    try {
      message = JSON.parse(event.detail);
    } catch {
      // As the shell does: the id comes first, so an unreadable call is still answered.
      const found = /^\{"id":(\d{1,15})[,}]/.exec(event.detail);
      if (found) answer(Number(found[1]), { error: "the call could not be read" });
      return;
    }
    const id = Number(message?.id);
    if (!Number.isSafeInteger(id)) return;
    const args = message.args ?? {};
    calls.push({ kind: message.kind, name: message.name, args, at: Date.now() });
    const decided = resolver
      ? Promise.resolve(resolver({ kind: message.kind, name: message.name, args }))
      : Promise.resolve(undefined);
    decided
      .then((external) => external ?? pick(message.kind, message.name, args))
      .then((reply) => {
        if (reply.hold) return;
        // Replies come back on a later task, as they do from the native shell.
        win.setTimeout(() => {
          sendOnChannel(args.channel, reply.channel);
          answer(id, reply);
        }, reply.delayMs ?? 0);
      });
  });

  // The shell's drag-region handling: a primary press on a marked element asks to drag.
  doc.addEventListener(
    "mousedown",
    (event) => {
      const el = event.target;
      if (event.button !== 0 || !el || typeof el.hasAttribute !== "function") return;
      if (!el.hasAttribute("data-quillmere-drag-region")) return;
      const name = event.detail === 2 ? "window:internal_toggle_maximize" : "window:start_dragging";
      calls.push({ kind: "shell", name, args: {}, at: Date.now() });
      if (resolver) resolver({ kind: "shell", name, args: {} });
    },
    true,
  );

  const api = {
    calls,
    /** Replaces the reply script of one name. */
    script(name, reply) {
      replies.set(name, reply);
    },
    /** Sends a backend event; like the shell, only to a page that listens to it. */
    emit(event, payload) {
      if (!listening.has(event)) return false;
      const detail = JSON.stringify({ event, payload: payload === undefined ? null : payload });
      doc.dispatchEvent(new win.CustomEvent("quillmere:event", { detail }));
      return true;
    },
    isListening(event) {
      return listening.has(event);
    },
    callsTo(name) {
      return calls.filter((call) => call.name === name);
    },
    reset() {
      calls.length = 0;
    },
  };
  win.__fakeShell = api;
  return api;
}
