import { ViewPlaceholder } from "../ViewPlaceholder";

export default function AnalyticsView() {
  return <ViewPlaceholder view="analytics" titleKey="sidebar.analytics" />;
}
