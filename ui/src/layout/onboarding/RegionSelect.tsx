import { useTranslation } from "react-i18next";
import { Select, SelectContent, SelectItem, SelectTrigger } from "../../components/Select";
import { findRegion, regions } from "../../stores/regions";

export interface RegionSelectProps {
  value: string;
  onChange: (value: string) => void;
  id?: string;
}

function RegionText({ value }: { value: string }) {
  const { t } = useTranslation();
  const region = findRegion(value);
  return (
    <span className="flex min-w-0 items-baseline gap-2">
      <span className="shrink-0 font-bold">#{region?.tag ?? value}</span>
      {region ? (
        <span className="truncate text-3xs uppercase text-muted-foreground">
          {t(region.labelKey)}
        </span>
      ) : null}
    </span>
  );
}

// The eleven regions, each as "#TAG" and its translated label.
export function RegionSelect({ value, onChange, id }: RegionSelectProps) {
  const { t } = useTranslation();
  return (
    <Select value={value} onValueChange={onChange}>
      <SelectTrigger id={id} className="w-full min-w-0 overflow-hidden font-mono">
        <RegionText value={value} />
      </SelectTrigger>
      <SelectContent position="popper" side="bottom" align="start" className="z-[220] font-mono">
        {regions.map((region) => (
          <SelectItem key={region.value} value={region.value} title={t(region.labelKey)}>
            <RegionText value={region.value} />
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}
