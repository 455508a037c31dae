export { SettingsView } from "./SettingsView";
export { ReleaseNotesView } from "./ReleaseNotesView";
export { UpdateWatcher } from "./UpdateWatcher";
