import { lazy, Suspense, type ComponentType } from "react";
import type { ModalViewProps } from "../layout/modalView";

// A modal view loaded when first shown; the host draws no boundary of its own.
export function lazyModalView(load: () => Promise<{ default: ComponentType<ModalViewProps> }>) {
  const View = lazy(load);
  return function LazyModalView(props: ModalViewProps) {
    return (
      <Suspense fallback={null}>
        <View {...props} />
      </Suspense>
    );
  };
}
