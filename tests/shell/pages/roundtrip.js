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
  // A call whose text is cut short is answered, not left pending.
  unreadable: () =>
    new Promise((resolve) => {
      const id = 900000001;
      document.addEventListener("quillmere:reply", (event) => {
        const message = JSON.parse(event.detail);
        if (message.id === id) resolve(JSON.stringify(message.reply));
      });
      const detail = `{"id":${id},"kind":"command","name":"echo","args":{"text":"x"`;
      document.dispatchEvent(new CustomEvent("quillmere:call", { detail }));
    }),
};
for (const [key, run] of Object.entries(checks)) {
  settle(run()).then((outcome) => report(key, outcome));
}
