import { ViewPlaceholder } from "../ViewPlaceholder";

export default function LiveView() {
  return <ViewPlaceholder view="live" titleKey="sidebar.liveGame" />;
}
