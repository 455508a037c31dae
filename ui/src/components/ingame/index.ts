// The in-game display shared by the live view and the overlay page.
export { useInGameData, fetchInGameData } from "./useInGameData";
export { PlayerCard, type PlayerCardProps } from "./PlayerCard";
export { EventsFeed } from "./EventsFeed";
export { GameClock, useGameClock } from "./GameClock";
export * from "./rules";
export { dragonIcon, eventIconUrl, objectiveIconUrl, type EventIconName } from "./eventIcons";
