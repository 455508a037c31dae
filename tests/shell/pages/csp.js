import { report } from "/report.js";

// Module scripts run after the document is parsed: the inline script and the inline handler
// have had their chance by now.
setTimeout(() => {
  report("inline_script", window.inlineRan === true ? "ran" : "blocked");
  report("inline_handler", window.handlerRan === true ? "ran" : "blocked");
}, 300);
