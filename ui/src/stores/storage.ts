import { createJSONStorage } from "zustand/middleware";
import { isRecord } from "../core/records/read";

// Local storage for the persisted stores. A save that fails (storage full or disabled) is a
// console line, never an exception out of the action that changed the store.
export function pageStorage<S>() {
  return createJSONStorage<S>(() => ({
    getItem: (name) => window.localStorage.getItem(name),
    setItem: (name, value) => {
      try {
        window.localStorage.setItem(name, value);
      } catch (error) {
        console.error(`Could not save ${name}:`, error);
      }
    },
    removeItem: (name) => window.localStorage.removeItem(name),
  }));
}

export { isRecord };

// The saved record's own member, never one inherited from Object.prototype.
export function ownField(record: Record<string, unknown>, key: string): unknown {
  return Object.hasOwn(record, key) ? record[key] : undefined;
}
