import { ViewPlaceholder } from "../ViewPlaceholder";

export default function HomeView() {
  return <ViewPlaceholder view="home" titleKey="sidebar.home" />;
}
