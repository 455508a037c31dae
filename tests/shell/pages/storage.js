import { report } from "/report.js";

const [mode, key, value] = location.hash.slice(1).split(":");
if (mode === "write") localStorage.setItem(key, value);
report(`${mode}:${key}`, localStorage.getItem(key));
