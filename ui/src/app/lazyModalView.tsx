import { lazy, Suspense, type ComponentType } from "react";
import type { ModalViewProps } from "../layout/modalView";

// A modal view loaded when first shown; the host draws no boundary of its own. With a marker,
// the host shows that view's loading state meanwhile.
export function lazyModalView(
  load: () => Promise<{ default: ComponentType<ModalViewProps> }>,
  loadingMarker?: string,
) {
  const View = lazy(load);
  const fallback = loadingMarker ? <div data-view={loadingMarker} data-state="loading" /> : null;
  return function LazyModalView(props: ModalViewProps) {
    return (
      <Suspense fallback={fallback}>
        <View {...props} />
      </Suspense>
    );
  };
}
