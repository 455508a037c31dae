import { subscribeEvent } from "/bridge.js";
import { report } from "/report.js";

const label = location.hash.slice(1);
const seen = [];
await subscribeEvent("test:ping", (event) => {
  seen.push(JSON.stringify(event.payload));
  report(`ping:${label}`, seen.join("|"));
});
const stop = await subscribeEvent("test:gone", () => report(`gone:${label}`, "delivered"));
stop();
report(`subscribed:${label}`, "yes");
