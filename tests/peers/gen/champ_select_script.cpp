/*
 * Plays out one scripted champion select as a series of snapshots and renders a snapshot as the
 * client's session document. The script keeps a single running moment, changes it step by step and
 * stores a copy at each step, so a snapshot also carries what earlier steps set. Rendering joins a
 * snapshot with the roster by cell number: cells 0-4 are the allies, 5-9 the enemies. The pick
 * group table drives both the script and the rendered actions, so the two stay in step. The
 * red-side variant is made afterwards, by renumbering a finished document.
 */
#include "peers/gen/champ_select_script.hpp"

#include "peers/gen/catalog.hpp"
#include "peers/roster.hpp"

namespace qm::peers::gen {
namespace {

using nlohmann::json;

// Pick order by cell: ally first pick, then two enemies, two allies, two enemies, two allies,
// last enemy pick.
constexpr std::array<std::array<int, 2>, 6> kPickGroups{
    {{0, -1}, {5, 6}, {1, 2}, {7, 8}, {3, 4}, {9, -1}}};

// Lowercases the catalogue's role, so "MIDDLE" becomes "middle". The cast to unsigned char is
// needed because std::tolower is undefined for negative char values.
std::string lcu_position(std::string_view position) {
  std::string out(position);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

json team_entry(const RosterPlayer& player, const SelectMoment& moment, bool hidden) {
  // The cell id indexes the ten-element arrays without a check, so the roster must keep it within
  // 0-9.
  const auto cell = static_cast<std::size_t>(player.cell_id);
  // The enemy's hovered champion is not shown, only a locked one.
  const int champion = player.my_team || moment.locked[cell] ? moment.hovered[cell] : 0;
  const auto spells = spells_for_role(player.position);
  // An ally who hovers nothing shows the roster champion as pick intent; once a champion is
  // hovered the intent returns to 0. The skin id follows from the champion: 103 gives 103000, and
  // no champion gives 0.
  return {{"assignedPosition", hidden ? "" : lcu_position(player.position)},
          {"cellId", player.cell_id},
          {"championId", champion},
          {"championPickIntent", player.my_team && champion == 0 ? player.champion_id : 0},
          {"nameVisibilityType", hidden ? "HIDDEN" : "VISIBLE"},
          {"obfuscatedPuuid", hidden ? player.puuid.substr(0, 36) : ""},
          {"obfuscatedSummonerId", hidden ? player.summoner_id % 100000 : 0},
          {"puuid", hidden ? "" : player.puuid},
          {"selectedSkinId", champion * 1000},
          {"spell1Id", spells[0].id},
          {"spell2Id", spells[1].id},
          {"summonerId", hidden ? 0 : player.summoner_id},
          {"team", player.my_team ? 1 : 2},
          {"wardSkinId", -1}};
}

}  // namespace

// Yields 18 snapshots in time order: four up to the end of the bans, two for each of the six pick
// groups, one extra hover change and the finalisation.
std::vector<SelectMoment> champ_select_moments() {
  const auto players = roster();
  std::vector<SelectMoment> out;
  SelectMoment m;
  m.timer_phase = "PLANNING";
  m.time_left_ms = 30000;
  m.phase_total_ms = 30000;
  out.push_back(m);

  m.at = 6;
  m.timer_phase = "BAN_PICK";
  m.bans_active = true;
  m.time_left_ms = 30000;
  out.push_back(m);

  // An ally changes the ban hover once before settling.
  m.at = 9;
  // Only allies hover bans here. Cell 0 shows 103 for now, and the next step overwrites it with
  // the ban from the roster.
  m.time_left_ms = 27000;
  for (int cell = 0; cell < 5; ++cell)
    m.bans[static_cast<std::size_t>(cell)] =
        cell == 0 ? 103 : players[static_cast<std::size_t>(cell)].ban_champion_id;
  out.push_back(m);

  m.at = 12;
  m.time_left_ms = 24000;
  // Reads ten roster entries by position, so the roster must be in cell order and hold at least
  // ten players.
  for (std::size_t cell = 0; cell < 10; ++cell) {
    m.bans[cell] = players[cell].ban_champion_id;
    m.bans_done[cell] = true;
  }
  // One enemy let the time run out without a ban.
  m.bans[9] = 0;
  // Cell 9 stays marked as done with champion 0, which renders as a completed ban without a
  // champion.
  m.bans_active = false;
  out.push_back(m);

  // Groups start at 14, 19, 24, 29, 34 and 39 seconds and lock three seconds after they start.
  double at = 14;
  for (std::size_t group = 0; group < kPickGroups.size(); ++group) {
    m.active_pick_group = static_cast<int>(group);
    m.time_left_ms = 30000;
    m.at = at;
    // Cells of later groups keep hovering 0 until their turn, which is what makes the allies among
    // them show a pick intent.
    for (int cell : kPickGroups[group]) {
      if (cell < 0) continue;
      const auto c = static_cast<std::size_t>(cell);
      // The local player first shows another champion, then changes to the final pick.
      m.hovered[c] =
          c == static_cast<std::size_t>(local_player().cell_id) ? 99 : players[c].champion_id;
    }
    out.push_back(m);
    // Group 2 is cells 1 and 2. The extra snapshot at 25.5 seconds falls between hover and lock
    // only while the local player sits in one of them.
    if (group == 2) {
      m.at = at + 1.5;
      m.time_left_ms = 28500;
      m.hovered[static_cast<std::size_t>(local_player().cell_id)] = local_player().champion_id;
      out.push_back(m);
    }
    m.at = at + 3;
    m.time_left_ms = 27000;
    // The champion is set again along with the lock, so the placeholder 99 cannot end up as a
    // locked pick.
    for (int cell : kPickGroups[group]) {
      if (cell < 0) continue;
      const auto c = static_cast<std::size_t>(cell);
      m.hovered[c] = players[c].champion_id;
      m.locked[c] = true;
    }
    out.push_back(m);
    at += 5;
  }
  // After six groups this is 44 seconds.
  m.at = at;
  m.active_pick_group = -1;
  m.timer_phase = "FINALIZATION";
  m.time_left_ms = 10000;
  m.phase_total_ms = 10000;
  out.push_back(m);
  return out;
}

// Builds the whole script to read its last time: 44 plus the 10 seconds of finalisation gives 54.
double champ_select_length() {
  return champ_select_moments().back().at + 10.0;
}

json champ_select_session_json(const SelectMoment& moment, bool hide_enemies, int counter) {
  const auto players = roster();
  json my_team = json::array();
  json their_team = json::array();
  for (const auto& player : players) {
    (player.my_team ? my_team : their_team)
        .push_back(team_entry(player, moment, hide_enemies && !player.my_team));
  }

  json actions = json::array();
  // Ids run on across bans and picks: bans take 1-10 and picks 11-20, in pick order rather than
  // cell order.
  int action_id = 1;
  json bans = json::array();
  for (std::size_t cell = 0; cell < 10; ++cell) {
    const bool ally = cell < 5;
    // Enemy bans show only once done.
    const int champion = ally || moment.bans_done[cell] ? moment.bans[cell] : 0;
    bans.push_back({{"actorCellId", static_cast<int>(cell)},
                    {"championId", champion},
                    {"completed", moment.bans_done[cell]},
                    {"id", action_id++},
                    {"isAllyAction", ally},
                    {"isInProgress", moment.bans_active},
                    {"pickTurn", 1},
                    {"type", "ban"}});
  }
  actions.push_back(bans);
  // Each pick group becomes its own array after the ban array, with turns 2-7 following the bans'
  // turn 1. A pick shows its champion by the same rule as the team entries, so a change to one
  // must be made to both.
  for (std::size_t group = 0; group < kPickGroups.size(); ++group) {
    json picks = json::array();
    for (int cell : kPickGroups[group]) {
      if (cell < 0) continue;
      const auto c = static_cast<std::size_t>(cell);
      const bool ally = c < 5;
      picks.push_back({{"actorCellId", cell},
                       {"championId", ally || moment.locked[c] ? moment.hovered[c] : 0},
                       {"completed", moment.locked[c]},
                       {"id", action_id++},
                       {"isAllyAction", ally},
                       {"isInProgress", moment.active_pick_group == static_cast<int>(group)},
                       {"pickTurn", static_cast<int>(group) + 2},
                       {"type", "pick"}});
    }
    actions.push_back(picks);
  }

  json my_bans = json::array();
  json their_bans = json::array();
  for (std::size_t cell = 0; cell < 10; ++cell) {
    // Lists only finished bans, in cell order. A ban that ran out of time is still listed, as 0.
    if (moment.bans_done[cell]) (cell < 5 ? my_bans : their_bans).push_back(moment.bans[cell]);
  }
  return {{"actions", actions},
          {"allowBattleBoost", false},
          {"allowDuplicatePicks", false},
          {"allowLockedEvents", false},
          {"allowRerolling", false},
          {"allowSkinSelection", true},
          {"bans", {{"myTeamBans", my_bans}, {"numBans", 10}, {"theirTeamBans", their_bans}}},
          {"benchChampions", json::array()},
          {"benchEnabled", false},
          {"boostableSkinCount", 1},
          {"counter", counter},
          {"gameId", 5'012'345'678},
          {"hasSimultaneousBans", true},
          {"hasSimultaneousPicks", false},
          {"isCustomGame", false},
          {"isSpectating", false},
          {"localPlayerCellId", local_player().cell_id},
          {"lockedEventIndex", -1},
          {"myTeam", my_team},
          {"pickOrderSwaps", json::array()},
          {"recoveryCounter", 0},
          {"rerollsRemaining", 0},
          {"skipChampionSelect", false},
          {"theirTeam", their_team},
          {"timer",
           {{"adjustedTimeLeftInPhase", moment.time_left_ms},
            {"internalNowInEpochMs", 1'717'000'000'000},
            {"isInfinite", false},
            {"phase", moment.timer_phase},
            {"totalTimeInPhase", moment.phase_total_ms}}},
          {"trades", json::array()}};
}

// Works on its own copy, so the caller's document keeps its cells. Shifting by five modulo ten
// swaps the sides: cell 0 becomes 5 and cell 7 becomes 2. The ally flags and the two team lists
// stay put, because they are relative to the user.
json on_red_side(json session) {
  // Indexing a missing key inserts null, and reading null as an int would throw; the type check
  // leaves such a value alone.
  auto swap_cell = [](json& value) {
    if (value.is_number_integer()) value = (value.get<int>() + 5) % 10;
  };
  swap_cell(session["localPlayerCellId"]);
  for (const char* team : {"myTeam", "theirTeam"}) {
    for (auto& entry : session[team]) {
      swap_cell(entry["cellId"]);
      entry["team"] = entry["team"] == 1 ? 2 : 1;
    }
  }
  for (auto& group : session["actions"]) {
    for (auto& action : group) swap_cell(action["actorCellId"]);
  }
  return session;
}

}  // namespace qm::peers::gen
