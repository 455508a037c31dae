// Saved store records in the pages' own form, for seeding sessions.
export interface Account {
  puuid: string;
  game_name: string;
  tag_line: string;
  profile_icon_id: number;
  summoner_level: number;
  [member: string]: unknown;
}

export const vantrel: Account = {
  puuid: "vantrel-puuid-LAN",
  game_name: "Vantrel",
  tag_line: "LAN",
  profile_icon_id: 4568,
  summoner_level: 287,
};

export function appRecord(state: Record<string, unknown>) {
  return { "quillmere-storage": { state, version: 0 } };
}

export function uiRecord(state: Record<string, unknown>) {
  return { "quillmere-ui-storage": { state, version: 0 } };
}

/** Storage of a user who chose `account` on `region` before. */
export function withAccount(account: Account = vantrel, region = "la1") {
  return appRecord({
    summonerData: account,
    selectedRegion: region,
    recentAccounts: [{ data: account, region }],
  });
}
