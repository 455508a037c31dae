export { OnboardingScreen } from "./OnboardingScreen";
export { SearchInput, type SearchInputProps } from "./SearchInput";
export { RegionSelect, type RegionSelectProps } from "./RegionSelect";
export { checkRiotId, type RiotIdCheck } from "./riotId";
