import { useState, type ComponentProps } from "react";

type FallbackImageProps = Omit<ComponentProps<"img">, "src"> & {
  src: string | null | undefined;
  fallback?: string | null;
};

// An image that switches to its fallback once when it cannot be loaded; when the fallback
// fails too it stays as it is, so an offline page never loops between the two.
export function FallbackImage({ src, fallback, onError, ...props }: FallbackImageProps) {
  const [failed, setFailed] = useState<{ src: string | null | undefined; count: number }>({
    src,
    count: 0,
  });
  const failures = failed.src === src ? failed.count : 0;
  const shown = !src || failures > 0 ? fallback || src || undefined : src;
  return (
    <img
      {...props}
      src={shown}
      data-fallback={shown !== src ? "" : undefined}
      onError={(event) => {
        if (failures < 2) setFailed({ src, count: failures + 1 });
        onError?.(event);
      }}
    />
  );
}
