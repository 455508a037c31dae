#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peers/gen/catalog.hpp"

// Generated ranked history: accounts, and matches worked out from their kills, so that a
// match's summary, timeline and replay all tell the same story.
namespace qm::peers::gen {

// How an account plays, so that one season differs from the next account's.
struct PlayStyle {
  double main_role_share = 0.8;  // games in the main role
  int pool = 3;                  // champions played, favourite first
  double win_chance = 0.54;
  double kill_weight = 1.0;   // how often the owner lands a kill, against its role's usual
  double death_weight = 1.0;  // how often it is the one who dies
  double fight_share = 0.0;   // extra chance to join a fight nearby (0: the role's usual)
  double ganked = 0.0;        // chance that a skirmish is the enemy catching the owner alone
  double cs_factor = 1.0;
  double vision_factor = 1.0;
  double objective_chance = 0.4;  // joining the team's objectives when alive
  std::string recent_form;        // outcomes of the newest games, newest first ("WWLW")
  int nemesis = 0;                // a champion the owner keeps meeting and losing to (0: none)
};

enum class LeagueShape { solo_and_flex, unranked, flex_only, none };

struct Profile {
  std::string game_name;
  std::string tag_line;
  std::string puuid;
  std::int64_t summoner_id = 0;
  int profile_icon_id = 0;
  int summoner_level = 0;
  std::string role;        // main position
  std::vector<int> mains;  // champion ids, favourite first
  std::string tier;        // upper case
  std::string division;
  int league_points = 0;
  int wins = 0;  // the solo record; the backend settles it from the season's games
  int losses = 0;
  std::string kind = "scripted";  // what the season shows, as `searchable_accounts` says
  PlayStyle style;
  int games = -1;  // a fixed season size; below 0 the backend's option decides
  LeagueShape league = LeagueShape::solo_and_flex;
  bool rank_history = true;
  bool percentiles = true;  // `benchmark_percentiles` in the summary
  bool baseline = true;     // `baseline_personal` in the summary
};

// A roster player's profile, or one made up from the name.
Profile profile_for(std::string_view game_name, std::string_view tag_line);

struct MatchPlayer {
  int participant_id = 0;  // 1-5 blue (team 100), 6-10 red (team 200)
  int team_id = 100;
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  const Champion* champion = nullptr;
  std::string position;           // where the player plays
  std::string reported_position;  // what the record says: the position, "" or "Invalid"
  std::array<SummonerSpell, 2> spells{};
  const RunePage* runes = nullptr;  // null together with no spells: the record lacks both
  std::array<int, 7> items{};       // six slots and the trinket; 0 = empty
  int kills = 0, deaths = 0, assists = 0;
  int double_kills = 0, triple_kills = 0, quadra_kills = 0, penta_kills = 0;
  int largest_killing_streak = 0;
  bool first_blood_kill = false, first_tower_kill = false;
  int minions_killed = 0, jungle_minions_killed = 0;
  int gold_earned = 0;
  int champ_level = 1;
  int damage_to_champions = 0, physical_damage = 0, magic_damage = 0, true_damage = 0;
  int damage_taken = 0, self_mitigated = 0, total_heal = 0, shielded = 0;
  int cc_time = 0, damage_to_buildings = 0, damage_to_objectives = 0;
  int wards_placed = 0, wards_killed = 0, control_wards = 0, vision_score = 0;
  double score = 0.0;
  std::string performance_rank;
  int move_speed = 335;  // map units a second

  struct Spot {
    std::int64_t t;  // ms since the game began
    int x, y;
    int weight = 0;  // of two events at one moment, the heavier places the player
  };
  struct Death {
    std::int64_t at;       // ms
    std::int64_t respawn;  // ms: alive again from here
  };
  std::vector<Spot> spots;       // where the player stood at its events, in time order
  std::vector<Death> death_log;  // in time order
  bool dead_at(std::int64_t t) const;
};

struct TimelineEvent {
  std::int64_t timestamp = 0;  // ms since the game began
  // Texts of events point into static tables: a season holds some 100,000 events.
  std::string_view type;  // CHAMPION_KILL, WARD_PLACED, ...
  int participant_id = 0, killer_id = 0, victim_id = 0, creator_id = 0;
  int team_id = 0, killer_team_id = 0;
  std::vector<int> assists;
  bool has_position = false;
  int x = 0, y = 0;
  int gold_reward = 0, item_id = 0;
  std::string_view ward_type, monster_type, monster_sub_type, building_type, tower_type, lane_type;
  bool has_combat_stats = false;
  bool explicit_killer = false;  // killer 0 is written out (an execution, a lost objective)
  std::int64_t respawn_ms = 0;   // kills: how long the victim stays dead
  bool respawn_listed = true;    // false: the replay's respawn list leaves this death out
  int level = 0;                 // LEVEL_UP
  int skill_slot = 0;            // SKILL_LEVEL_UP
  std::string_view kill_type;    // CHAMPION_SPECIAL_KILL
};

// What a match's timeline answers carry besides the usual.
struct TimelineShape {
  bool no_frames = false;       // the timeline comes without frames
  bool empty_movement = false;  // the replay answer's movement is {}
  bool embed_movement = false;  // the timeline also carries movement and respawns
};

struct TeamObjectives {
  int tower = 0, dragon = 0, baron = 0, inhibitor = 0, rift_herald = 0, horde = 0;
};

struct Match {
  std::string id;
  std::int64_t start_ms = 0;  // ms since 1970
  int duration_s = 0;
  int local_index = 0;  // index of the owner in `players`
  int winning_team = 100;
  bool remake = false;  // ended early: counts for nobody's record
  TimelineShape shape;
  std::vector<MatchPlayer> players;            // participant ids 1..10 in order
  std::vector<TimelineEvent> events;           // in time order
  std::array<TeamObjectives, 2> objectives{};  // blue, red
  std::uint64_t seed = 0;

  const MatchPlayer& local() const { return players[static_cast<std::size_t>(local_index)]; }
  bool local_won() const { return local().team_id == winning_team; }
};

// The owner's ranked matches of the current and the previous split, newest first, all on
// `platform` (such as "LA1"), played in sessions.
std::vector<Match> season_matches(const Profile& owner, std::string_view platform,
                                  std::int64_t now_ms, int count);

// Start and end (exclusive) in ms since 1970 of a season selection: year 0 is the current year,
// split 0 the split running on `now_ms` by that year's boundaries, a split above 3 the whole
// season from 8 January.
std::pair<std::int64_t, std::int64_t> season_range(int year, int split, std::int64_t now_ms);

struct Sample {
  std::int64_t t;
  int x, y;
};
// A participant's path through the match: its event spots, the fountain while dead, the walk
// back after each respawn and its lane in between, in time order.
std::vector<Sample> movement(const Match& match, const MatchPlayer& player);
// Where the path puts a participant at a moment.
std::array<int, 2> position_at(const std::vector<Sample>& path, std::int64_t timestamp);
// The level a participant has reached at a point of the match (0..1 of its length).
int level_at(const MatchPlayer& player, double fraction);
// Level-ups and skill points, in time order: events the match views pass over, made when a
// timeline is written rather than kept with every match of a season.
std::vector<TimelineEvent> progression_events(const Match& match);

constexpr std::array<int, 2> kBlueFountain{400, 400};
constexpr std::array<int, 2> kRedFountain{14600, 14600};

std::string performance_rank_for(double score);

}  // namespace qm::peers::gen
