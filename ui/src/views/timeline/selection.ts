// The timeline's player selection as a reducer over an ordered list of puuids and the store's
// player (the one the view was opened with or last added). The view runs `settle` whenever the
// store's player, the default player or the size of the selection changes.

export interface SelectionState {
  selected: string[];
  storePlayer: string | null;
}

export type SelectionAction =
  | { type: "settle"; defaultPlayer: string | null }
  | { type: "toggle"; puuid: string }
  | { type: "selectAll"; players: readonly string[] }
  | { type: "deselectAll" }
  | { type: "set"; puuids: readonly string[] };

export function selectionReducer(state: SelectionState, action: SelectionAction): SelectionState {
  switch (action.type) {
    case "settle": {
      if (state.storePlayer !== null) {
        return state.selected.includes(state.storePlayer)
          ? state
          : { ...state, selected: [...state.selected, state.storePlayer] };
      }
      if (action.defaultPlayer !== null && state.selected.length === 0)
        return { selected: [action.defaultPlayer], storePlayer: action.defaultPlayer };
      return state;
    }
    case "toggle": {
      if (state.selected.includes(action.puuid)) {
        const selected = state.selected.filter((p) => p !== action.puuid);
        const storePlayer =
          state.storePlayer === action.puuid
            ? (selected[selected.length - 1] ?? null)
            : state.storePlayer;
        return { selected, storePlayer };
      }
      return { selected: [...state.selected, action.puuid], storePlayer: action.puuid };
    }
    case "selectAll":
      return { ...state, selected: unique(action.players) };
    case "deselectAll":
      return { selected: [], storePlayer: null };
    case "set":
      return { ...state, selected: unique(action.puuids) };
  }
}

function unique(puuids: readonly string[]): string[] {
  return [...new Set(puuids)];
}
