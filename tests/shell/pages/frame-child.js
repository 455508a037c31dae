import { callCommand } from "/bridge.js";

// A nested document of our own origin still gets no bridge: its call must go unanswered.
const answer = callCommand("echo", { text: "from a frame" }).then(
  () => "answered",
  () => "rejected",
);
const silence = new Promise((resolve) => setTimeout(() => resolve("unanswered"), 1500));
Promise.race([answer, silence]).then((outcome) => parent.postMessage(outcome, "*"));
