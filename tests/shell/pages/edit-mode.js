// Reports every "overlay:edit-mode" payload the page sees, in order: edit-mode:<label> holds
// them joined by "|". The overlay window loads the page without a fragment.
import { subscribeEvent } from "/bridge.js";
import { report } from "/report.js";

const label = location.hash.slice(1) || "overlay";
const seen = [];
await subscribeEvent("overlay:edit-mode", (event) => {
  seen.push(JSON.stringify(event.payload));
  report(`edit-mode:${label}`, seen.join("|"));
});
report(`subscribed:${label}`, "yes");
