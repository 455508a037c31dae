import { lazyModalView } from "../../components/performance/lazyView";

// The joke report loads with its first opening, in its own chunk.
export const LazyMemeReportView = lazyModalView(() => import("./MemeReportView"));
