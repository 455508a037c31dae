import { callCommand, getVersion, openUrl } from "/bridge.js";
import { report, settle } from "/report.js";

const checks = {
  echo: () => callCommand("echo", { text: "hola ñ \"quoted\"" }),
  later: () => callCommand("later", {}),
  fail: () => callCommand("fail", {}),
  unknown: () => callCommand("no_such_command", {}),
  ill_typed: () => callCommand("echo", { text: 5 }),
  missing_arg: () => callCommand("echo", {}),
  version: () => getVersion(),
  opener_scope: () => openUrl("file:///etc/passwd"),
  main_world_handler: async () => typeof window.webkit?.messageHandlers?.quillmere,
};
for (const [key, run] of Object.entries(checks)) {
  settle(run()).then((outcome) => report(key, outcome));
}
