// Fixed records the live view's preview draws instead of the game client's answers, chosen so
// that every part of both screens shows something.
import type {
  ChampSelectState,
  InGameData,
  InGameEvent,
  InGameItem,
  InGamePlayer,
  PlayerAnalysis,
} from "../../core/records/live";
import type { RunePageRecord } from "../../core/records/runes";

function deepFreeze<T>(value: T): T {
  if (typeof value === "object" && value !== null) {
    for (const member of Object.values(value)) deepFreeze(member);
    Object.freeze(value);
  }
  return value;
}

type Rank = [tier: string, rank: string, lp: number, wins: number, losses: number, winRate: number];
type Top = [id: number, name: string, games: number];
type Tag = [id: string, label: string, category: string, positive: boolean, value: number];

interface Row {
  side: "own" | "enemy";
  index: number;
  name: string;
  position: string;
  champion: number;
  rank: Rank;
  top: Top[];
  tags: Tag[];
}

const ROWS: Row[] = [
  {
    side: "own",
    index: 1,
    name: "Acero Brillante",
    position: "TOP",
    champion: 86,
    rank: ["GOLD", "II", 67, 82, 71, 53.6],
    top: [
      [86, "Garen", 41],
      [122, "Darius", 19],
      [75, "Nasus", 12],
    ],
    tags: [
      ["win_streak", "Racha +3", "streak", true, 3],
      ["low_deaths", "Pocas muertes", "deaths", true, 3.4],
    ],
  },
  {
    side: "own",
    index: 2,
    name: "SombraVerde",
    position: "JUNGLE",
    champion: 64,
    rank: ["PLATINUM", "IV", 12, 105, 98, 51.7],
    top: [
      [64, "LeeSin", 67],
      [254, "Vi", 23],
      [56, "Nocturne", 15],
    ],
    tags: [
      ["high_kp", "Alta participación", "kills", true, 65],
      ["avg_vision", "Visión aceptable", "vision", true, 1.4],
    ],
  },
  {
    side: "own",
    index: 3,
    name: "LunaFiera",
    position: "MIDDLE",
    champion: 157,
    rank: ["GOLD", "I", 88, 134, 119, 52.9],
    top: [
      [157, "Yasuo", 89],
      [238, "Zed", 31],
      [91, "Talon", 18],
    ],
    tags: [
      ["high_damage", "Alto daño", "damage", true, 720],
      ["low_vision", "Poca visión", "vision", false, 0.6],
      ["high_deaths", "Muchas muertes", "deaths", false, 6.8],
    ],
  },
  {
    side: "own",
    index: 4,
    name: "Tiro Certero",
    position: "BOTTOM",
    champion: 222,
    rank: ["SILVER", "I", 76, 58, 54, 51.8],
    top: [
      [222, "Jinx", 38],
      [51, "Caitlyn", 22],
      [21, "MissFortune", 14],
    ],
    tags: [
      ["good_farm", "Buen farmeo", "farm", true, 8.1],
      ["win_streak", "Racha +2", "streak", true, 2],
    ],
  },
  {
    side: "own",
    index: 5,
    name: "GanchoLeal",
    position: "UTILITY",
    champion: 412,
    rank: ["PLATINUM", "II", 44, 91, 78, 53.8],
    top: [
      [412, "Thresh", 72],
      [117, "Lulu", 28],
      [201, "Braum", 16],
    ],
    tags: [
      ["high_vision", "Excelente visión", "vision", true, 2.3],
      ["high_assists", "Alta participación", "kills", true, 71],
    ],
  },
  {
    side: "enemy",
    index: 1,
    name: "Martillo Rojo",
    position: "TOP",
    champion: 122,
    rank: ["GOLD", "III", 30, 77, 69, 52.7],
    top: [
      [122, "Darius", 55],
      [86, "Garen", 20],
    ],
    tags: [
      ["win_streak", "Racha +4", "streak", true, 4],
      ["high_damage", "Alto daño", "damage", true, 690],
    ],
  },
  {
    side: "enemy",
    index: 2,
    name: "PuñoVeloz",
    position: "JUNGLE",
    champion: 254,
    rank: ["PLATINUM", "III", 55, 88, 82, 51.8],
    top: [
      [254, "Vi", 44],
      [113, "Sejuani", 18],
    ],
    tags: [["avg_vision", "Visión aceptable", "vision", true, 1.2]],
  },
  {
    side: "enemy",
    index: 3,
    name: "Filo Oculto",
    position: "MIDDLE",
    champion: 238,
    rank: ["GOLD", "II", 50, 96, 88, 52.2],
    top: [
      [238, "Zed", 71],
      [91, "Talon", 25],
      [157, "Yasuo", 19],
    ],
    tags: [
      ["high_damage", "Alto daño", "damage", true, 740],
      ["low_vision", "Poca visión", "vision", false, 0.5],
    ],
  },
  {
    side: "enemy",
    index: 4,
    name: "OjoDeHalcón",
    position: "BOTTOM",
    champion: 51,
    rank: ["GOLD", "IV", 18, 62, 61, 50.4],
    top: [
      [51, "Caitlyn", 48],
      [222, "Jinx", 15],
    ],
    tags: [["good_farm", "Buen farmeo", "farm", true, 8.4]],
  },
  {
    side: "enemy",
    index: 5,
    name: "Hada Traviesa",
    position: "UTILITY",
    champion: 117,
    rank: ["PLATINUM", "I", 72, 113, 101, 52.8],
    top: [
      [117, "Lulu", 82],
      [40, "Janna", 29],
      [412, "Thresh", 22],
    ],
    tags: [
      ["high_vision", "Excelente visión", "vision", true, 2.1],
      ["win_streak", "Racha +3", "streak", true, 3],
    ],
  },
];

const history = (entries: [string, number, number][]) =>
  entries.map(([champion_name, wins, games]) => ({ champion_name, wins, games }));

function analysis(row: Row): PlayerAnalysis {
  const own = row.side === "own";
  const local = own && row.index === 1;
  const [tier, rank, lp, wins, losses, winRate] = row.rank;
  const record: PlayerAnalysis & Record<string, unknown> = {
    summoner_id: `${own ? "s" : "e"}${row.index}`,
    puuid: `${own ? "p" : "ep"}${row.index}`,
    game_name: row.name,
    tag_line: "LAN",
    assigned_position: row.position,
    champion_id: row.champion,
    rank: { tier, rank, league_points: lp, wins, losses, win_rate: winRate },
    recent_stats: {
      games_analyzed: 10,
      avg_kills: 5.2,
      avg_deaths: 4.1,
      avg_assists: 6.3,
      win_rate: 50 + row.index,
    },
    top_champions: row.top.map(([champion_id, champion_name, games_played], i) => ({
      champion_id,
      champion_name,
      games_played,
      win_rate: 54 - i * 2,
      kda: 3.1 - i * 0.3,
    })),
    tags: row.tags.map(([id, label, category, positive, value]) => ({
      id,
      label,
      category,
      positive,
      value,
    })),
    failed: false,
    is_local_player: local,
    matchup_history: [],
    synergy_history: [],
    current_champ_stats: null,
  };
  if (!local) {
    // Only the local player carries these three.
    delete (record as Partial<PlayerAnalysis>).is_local_player;
    delete (record as Partial<PlayerAnalysis>).matchup_history;
    delete (record as Partial<PlayerAnalysis>).synergy_history;
    delete (record as Partial<PlayerAnalysis>).current_champ_stats;
    return record;
  }
  record.current_champ_stats = {
    champion_id: 86,
    champion_name: "Garen",
    games: 41,
    wins: 24,
    avg_kills: 5.1,
    avg_deaths: 3.4,
    avg_assists: 4.8,
  } as PlayerAnalysis["current_champ_stats"];
  record.matchup_history = history([
    ["Darius", 22, 35],
    ["Vi", 5, 9],
    ["Zed", 4, 8],
    ["Caitlyn", 6, 10],
    ["Lulu", 8, 13],
    ["Malphite", 8, 12],
    ["Jinx", 3, 5],
  ]);
  record.synergy_history = history([
    ["LeeSin", 18, 28],
    ["Yasuo", 12, 20],
    ["Thresh", 15, 22],
    ["Jinx", 9, 16],
    ["Vi", 7, 12],
  ]);
  return record;
}

export const SAMPLE_CHAMP_SELECT: ChampSelectState = deepFreeze({
  is_active: true,
  is_in_game: false,
  phase: "BAN_PICK",
  time_left: 28,
  my_team: ROWS.filter((row) => row.side === "own").map(analysis),
  their_team: ROWS.filter((row) => row.side === "enemy").map(analysis),
  my_bans: [238, 157, 64, 412, 235],
  their_bans: [11, 67, 35, 518, 0],
});

export const SAMPLE_RUNE_PAGES: readonly RunePageRecord[] = deepFreeze([
  {
    primaryStyleId: 8000,
    subStyleId: 8400,
    selectedPerkIds: [8010, 9923, 9201, 8299, 8429, 8316, 5008, 5002, 5001],
    games: 42300,
    winRate: 52.4,
  },
  {
    primaryStyleId: 8400,
    subStyleId: 8000,
    selectedPerkIds: [8437, 8446, 8429, 8316, 9923, 8299, 5008, 5002, 5001],
    games: 18700,
    winRate: 51.1,
  },
  {
    primaryStyleId: 8000,
    subStyleId: 8300,
    selectedPerkIds: [8010, 9923, 9104, 8014, 8304, 8347, 5008, 5005, 5001],
    games: 9100,
    winRate: 49.8,
  },
  {
    primaryStyleId: 8100,
    subStyleId: 8000,
    selectedPerkIds: [8128, 8126, 8138, 8135, 9923, 8299, 5008, 5002, 5001],
    games: 5400,
    winRate: 48.3,
  },
  {
    primaryStyleId: 8400,
    subStyleId: 8200,
    selectedPerkIds: [8437, 8446, 8444, 8451, 8214, 8233, 5008, 5003, 5001],
    games: 3200,
    winRate: 47.6,
  },
]);

const ITEM_NAMES = new Map<number, string>([
  [3078, "Trinity Force"],
  [3047, "Plated Steelcaps"],
  [3071, "Black Cleaver"],
  [3053, "Sterak's Gage"],
  [6631, "Stridebreaker"],
  [3111, "Mercury's Treads"],
  [3031, "Infinity Edge"],
  [3046, "Phantom Dancer"],
  [3006, "Berserker's Greaves"],
  [3036, "Lord Dominik's Regards"],
  [3094, "Rapid Firecannon"],
  [3190, "Locket of the Iron Solari"],
  [3109, "Knight's Vow"],
  [3117, "Mobility Boots"],
  [3107, "Redemption"],
  [3075, "Thornmail"],
  [3068, "Sunfire Aegis"],
  [3142, "Youmuu's Ghostblade"],
  [3814, "Edge of Night"],
  [3020, "Sorcerer's Shoes"],
  [3156, "Maw of Malmortius"],
]);

function items(ids: number[]): InGameItem[] {
  return [0, 1, 2, 3, 4, 5].map((slot) => {
    const id = ids[slot] ?? 0;
    return {
      item_id: id,
      display_name: id ? (ITEM_NAMES.get(id) ?? "") : "",
      slot,
      count: id ? 1 : 0,
    };
  });
}

const nameOf = (side: Row["side"], index: number) =>
  ROWS.find((row) => row.side === side && row.index === index)!.name;

type GameRow = [
  team: "ORDER" | "CHAOS",
  index: number,
  champion: string,
  level: number,
  k: number,
  d: number,
  a: number,
  cs: number,
  wards: number,
  respawn: number | null,
  items: number[],
];

const GAME_ROWS: GameRow[] = [
  ["ORDER", 1, "Garen", 11, 4, 1, 3, 142, 18, null, [3078, 3047, 3071, 3053]],
  ["ORDER", 2, "LeeSin", 10, 5, 3, 6, 88, 22, 12.4, [6631, 3111, 3071]],
  ["ORDER", 3, "Yasuo", 12, 7, 4, 4, 178, 10, null, [3031, 3046, 3006, 3036]],
  ["ORDER", 4, "Jinx", 11, 6, 2, 5, 165, 14, null, [3031, 3094, 3006]],
  ["ORDER", 5, "Thresh", 9, 1, 2, 11, 14, 41, null, [3190, 3109, 3117, 3107]],
  ["CHAOS", 1, "Darius", 12, 6, 2, 2, 155, 12, null, [3071, 3047, 3053, 3075]],
  ["CHAOS", 2, "Vi", 10, 3, 3, 5, 91, 19, null, [6631, 3111, 3068]],
  ["CHAOS", 3, "Zed", 11, 8, 3, 3, 171, 8, null, [3142, 3814, 3020, 3156]],
  ["CHAOS", 4, "Caitlyn", 11, 5, 3, 4, 160, 16, 7.1, [3031, 3094, 3006, 3046]],
  ["CHAOS", 5, "Lulu", 9, 0, 2, 9, 12, 36, null, [3190, 3107, 3117]],
];

const STREAMER_NAME = "Zorro#4821";

function player([
  team,
  index,
  champion,
  level,
  k,
  d,
  a,
  cs,
  wards,
  respawn,
  ids,
]: GameRow): InGamePlayer {
  const streamer = team === "CHAOS" && index === 2;
  const record: InGamePlayer = {
    summoner_name: streamer ? STREAMER_NAME : nameOf(team === "ORDER" ? "own" : "enemy", index),
    champion_name: champion,
    level,
    team,
    is_dead: respawn !== null,
    respawn_timer: respawn ?? 0,
    scores: { kills: k, deaths: d, assists: a, creep_score: cs, ward_score: wards },
    items: items(ids),
  };
  if (streamer) record.streamer_mode = true;
  return record;
}

const own = (index: number) => nameOf("own", index);
const enemy = (index: number) => nameOf("enemy", index);

function event(
  event_id: number,
  event_time: number,
  event_name: string,
  killer: string,
  victim: string | null,
  assisters: string[],
  detail: Partial<InGameEvent> & Record<string, unknown> = {},
): InGameEvent {
  return {
    event_id,
    event_name,
    event_time,
    killer_name: killer,
    victim_name: victim,
    assisters,
    dragon_type: null,
    stolen: false,
    killer_champion: null,
    victim_champion: null,
    assister_champions: [],
    ...detail,
  };
}

export const SAMPLE_GAME: InGameData = deepFreeze({
  game_time: 1423,
  game_mode: "CLASSIC",
  active_player_name: own(1),
  players: GAME_ROWS.map(player),
  events: [
    event(1, 180, "ChampionKill", own(2), enemy(2), [own(1)]),
    event(2, 420, "DragonKill", own(2), null, [own(5), own(4)], { dragon_type: "Fire" }),
    event(3, 610, "ChampionKill", enemy(1), own(1), []),
    event(4, 780, "TurretKilled", own(3), null, [], { turret_killed: "Outer Turret: Mid Lane" }),
    event(5, 890, "ChampionKill", enemy(3), own(3), [enemy(2)]),
    event(6, 960, "HeraldKill", own(2), null, []),
    event(7, 1100, "ChampionKill", own(3), enemy(3), [own(1), own(2)]),
    event(8, 1205, "DragonKill", enemy(3), null, [enemy(1)], {
      dragon_type: "Water",
      stolen: true,
    }),
    event(9, 1310, "TurretKilled", enemy(1), null, [], { turret_killed: "Outer Turret: Top Lane" }),
    event(10, 1398, "ChampionKill", own(4), enemy(4), [own(5), own(2)]),
  ],
});

export const SAMPLE_PRE_GAME_TEAMS = deepFreeze({
  my: SAMPLE_CHAMP_SELECT.my_team,
  their: SAMPLE_CHAMP_SELECT.their_team,
});
