import { report } from "/report.js";

window.addEventListener("message", (event) => {
  if (event.source !== document.querySelector("iframe").contentWindow) return;
  report("child", event.data);
});
