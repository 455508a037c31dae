import { ViewPlaceholder } from "../ViewPlaceholder";

export default function ChampionsView() {
  return <ViewPlaceholder view="champions" titleKey="sidebar.champions" />;
}
