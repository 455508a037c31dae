import { lazyModalView } from "../../../components/performance/lazyView";

export const LazyChampionDetailView = lazyModalView(() => import("./ChampionDetailView"));
