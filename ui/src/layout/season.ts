// Season and split selection: year 0 is the current calendar year, split 0 the split running
// today. Split boundaries within a year Y: 1 from 8 January to 27 April, 2 from 28 April to
// 24 August, 3 from 25 August to 7 January of Y+1. Dates are local calendar days.

export interface SeasonRange {
  start: Date;
  end: Date;
}

const day = (year: number, month: number, date: number) => new Date(year, month - 1, date);

const splitStart = {
  1: (year: number) => day(year, 1, 8),
  2: (year: number) => day(year, 4, 28),
  3: (year: number) => day(year, 8, 25),
} as const;

const splitRanges: Record<1 | 2 | 3, (year: number) => SeasonRange> = {
  1: (year) => ({ start: day(year, 1, 8), end: day(year, 4, 27) }),
  2: (year) => ({ start: day(year, 4, 28), end: day(year, 8, 24) }),
  3: (year) => ({ start: day(year, 8, 25), end: day(year + 1, 1, 7) }),
};

// The split of year Y's boundaries that contains `today`; before 8 January of Y that is the
// previous year's split 3.
function runningSplit(today: Date, year: number): { year: number; split: 1 | 2 | 3 } {
  const midnight = day(today.getFullYear(), today.getMonth() + 1, today.getDate());
  if (midnight >= splitStart[3](year)) return { year, split: 3 };
  if (midnight >= splitStart[2](year)) return { year, split: 2 };
  if (midnight >= splitStart[1](year)) return { year, split: 1 };
  return { year: year - 1, split: 3 };
}

// The text of a season selection; Spanish in both interface languages.
export function seasonLabel(year: number, split: number, separator = " - ", today = new Date()) {
  const currentYear = today.getFullYear();
  if (year === 0 && split === 0) {
    const running = runningSplit(today, currentYear);
    return `Temporada ${running.year}${separator}Split ${running.split}`;
  }
  const splitText = split === 0 ? "Actual" : `Split ${split}`;
  return `Temporada ${year === 0 ? currentYear : year}${separator}${splitText}`;
}

// Start and end days of a selection. A split number other than 0 to 3 covers the whole
// season, 8 January Y to 7 January Y+1.
export function seasonRange(year: number, split: number, today = new Date()): SeasonRange {
  const seasonYear = year === 0 ? today.getFullYear() : year;
  if (split === 0) {
    const running = runningSplit(today, seasonYear);
    return splitRanges[running.split](running.year);
  }
  if (split === 1 || split === 2 || split === 3) return splitRanges[split](seasonYear);
  return { start: day(seasonYear, 1, 8), end: day(seasonYear + 1, 1, 7) };
}
