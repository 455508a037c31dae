import { ViewPlaceholder } from "../ViewPlaceholder";

export default function HistoryView() {
  return <ViewPlaceholder view="history" titleKey="sidebar.history" />;
}
