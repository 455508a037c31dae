import { QueryClient } from "@tanstack/react-query";

const DEFAULT_STALE_TIME = 60_000;

// One query cache per page. Only the stale time departs from the library's defaults: three
// retries with its capped exponential delay, refetch on mount, focus and reconnect, unused
// results dropped after five minutes, mutations not retried.
export function createQueryClient(): QueryClient {
  return new QueryClient({ defaultOptions: { queries: { staleTime: DEFAULT_STALE_TIME } } });
}
