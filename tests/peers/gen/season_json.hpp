#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/gen/match_gen.hpp"

// The analytics backend's season answers, all computed from the same generated matches.
namespace qm::peers::gen {

// The matches of a season or split, newest first. Year 0 with split 0 is the whole current
// season; year 0 is the current year; split 0 with a year is that whole year.
std::vector<const Match*> season_filter(const std::vector<Match>& matches, int year, int split,
                                        std::int64_t now_ms);
// The first `count` of them; a negative count keeps them all.
std::vector<const Match*> first_matches(const std::vector<const Match*>& matches, int count);

nlohmann::json summoner_json(const Profile& profile);
nlohmann::json ranked_leagues_json(const Profile& profile);
nlohmann::json dashboard_json(const Profile& profile, const std::vector<const Match*>& matches,
                              bool analytics);
nlohmann::json history_json(const Profile& profile, const std::vector<const Match*>& season,
                            int start, int count);
nlohmann::json mastery_json(const Profile& profile, const std::vector<Match>& matches);
nlohmann::json builds_json(std::string_view champion_asset_id, std::string_view locale);
nlohmann::json top_players_json(std::string_view region, std::int64_t champion_id);

}  // namespace qm::peers::gen
