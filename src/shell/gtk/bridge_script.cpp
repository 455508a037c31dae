/*
 * Supplies the script that joins a page to the native side, with DOM events on one end and a
 * message handler on the other. A call arrives as JSON text, is parsed and posted on, and the
 * promise's result leaves as a reply event under the same id. Two global functions turn text
 * handed in from outside into event and channel messages for the page.
 */
#include "shell/gtk/bridge_script.hpp"

namespace qm::shell::gtk {

// A throw while posting becomes a rejected promise, so both kinds of failure are answered under
// the call's id. For the broken text {"id":7,"kind": the parse fails, leadingId still finds 7, and
// the error goes out under 7. Fifteen digits stay below 2^53, so that number is exact. Envelopes
// are spliced in as text and must already be JSON.
std::string_view bridge_script() {
  return R"js((() => {
  "use strict";
  const handler = window.webkit.messageHandlers.quillmere;
  const failure = (text) => JSON.stringify({ ok: false, error: String(text) });
  const reply = (id, envelope) =>
    document.dispatchEvent(new CustomEvent("quillmere:reply", {
      detail: '{"id":' + id + ',"reply":' + envelope + "}",
    }));
  const post = (kind, name, args) =>
    handler.postMessage(JSON.stringify({ kind, name, args: args ?? {} }));

  // The pages write the id first, so a call whose text does not parse is still answered.
  const leadingId = (text) => {
    const found = /^\{"id":(\d{1,15})[,}]/.exec(text);
    return found ? Number(found[1]) : NaN;
  };

  document.addEventListener("quillmere:call", (event) => {
    if (typeof event.detail !== "string") return;
    let message;
    try {
      message = JSON.parse(event.detail);
    } catch {
      const id = leadingId(event.detail);
      if (Number.isSafeInteger(id)) reply(id, failure("the call could not be read"));
      return;
    }
    const id = Number(message?.id);
    if (!Number.isSafeInteger(id)) return;
    let sent;
    try {
      sent = post(message.kind, message.name, message.args);
    } catch (error) {
      sent = Promise.reject(error);
    }
    sent.then(
      (envelope) => reply(id, typeof envelope === "string" ? envelope : failure("no reply")),
      (error) => reply(id, failure(error?.message ?? error)),
    );
  });

  globalThis.__quillmereEvent = (text) =>
    document.dispatchEvent(new CustomEvent("quillmere:event", { detail: text }));
  globalThis.__quillmereChannel = (text) =>
    document.dispatchEvent(new CustomEvent("quillmere:channel", { detail: text }));

  document.addEventListener("mousedown", (event) => {
    const target = event.target;
    if (event.button !== 0 || !(target instanceof Element)) return;
    if (!target.hasAttribute("data-quillmere-drag-region")) return;
    event.preventDefault();
    post("shell", event.detail === 2 ? "window:internal_toggle_maximize" : "window:start_dragging");
  }, true);
})();
)js";
}

}  // namespace qm::shell::gtk
