#pragma once

// What the game client's local REST interface answers during a champion select, with the
// client's own camelCase keys. Only ever read.

#include "json/reader.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace qm::models {

struct LcuMyTeamEntry {
  std::int64_t summoner_id = 0;  // 0 for a player the client does not reveal
  std::string assigned_position;
  std::int64_t cell_id = 0;
  std::int64_t champion_id = 0;
  std::string puuid;

  friend bool operator==(const LcuMyTeamEntry&, const LcuMyTeamEntry&) = default;
};

struct LcuAction {
  std::string type;
  std::int64_t champion_id = 0;
  bool completed = false;
  bool is_ally_action = false;

  friend bool operator==(const LcuAction&, const LcuAction&) = default;
};

struct LcuTimer {
  double adjusted_time_left_in_phase = 0.0;  // milliseconds
  std::string phase;

  friend bool operator==(const LcuTimer&, const LcuTimer&) = default;
};

struct LcuChampSelectSession {
  std::vector<LcuMyTeamEntry> my_team;
  std::vector<LcuMyTeamEntry> their_team;
  std::int64_t local_player_cell_id = 0;
  LcuTimer timer;
  std::vector<std::vector<LcuAction>> actions;  // in the groups the client sends

  friend bool operator==(const LcuChampSelectSession&, const LcuChampSelectSession&) = default;
};

struct LcuSummonerInfo {
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  std::int64_t summoner_id = 0;

  friend bool operator==(const LcuSummonerInfo&, const LcuSummonerInfo&) = default;
};

// Whole response bodies; the error is the reader's full text.
std::expected<LcuChampSelectSession, std::string> parse_lcu_champ_select_session_body(
    std::string_view body);
std::expected<LcuSummonerInfo, std::string> parse_lcu_summoner_info_body(std::string_view body);
// A body holding one JSON string, such as the gameflow phase.
std::expected<std::string, std::string> parse_string_from_json_body(std::string_view body);

json::Result<LcuChampSelectSession> read_lcu_champ_select_session_json(json::Reader& r);
json::Result<LcuMyTeamEntry> read_lcu_my_team_entry_json(json::Reader& r);
json::Result<LcuAction> read_lcu_action_json(json::Reader& r);
json::Result<LcuTimer> read_lcu_timer_json(json::Reader& r);
json::Result<LcuSummonerInfo> read_lcu_summoner_info_json(json::Reader& r);
json::Result<std::vector<LcuMyTeamEntry>> read_lcu_team_entry_list_json(json::Reader& r);
json::Result<std::vector<std::vector<LcuAction>>> read_lcu_action_groups_json(json::Reader& r);

}  // namespace qm::models
