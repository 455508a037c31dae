import { useTranslation } from "react-i18next";

// Stands in for a view whose own issue has not landed yet.
export function ViewPlaceholder({ titleKey, view }: { titleKey: string; view: string }) {
  const { t } = useTranslation();
  return (
    <section data-view={view} className="p-8">
      <h1 className="text-2xl font-bold uppercase tracking-wide">{t(titleKey)}</h1>
    </section>
  );
}
