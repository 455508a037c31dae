#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/gen/match_gen.hpp"

// The analytics backend's season answers, all computed from the same generated matches.
namespace qm::peers::gen {

// The matches of a season selection (as `season_range` reads it), newest first.
std::vector<const Match*> season_filter(const std::vector<Match>& matches, int year, int split,
                                        std::int64_t now_ms);
// Sets the solo record from the running split's games; remakes count for nobody.
void settle_record(Profile& profile, const std::vector<Match>& matches, std::int64_t now_ms);
// The first `count` of them; a negative count keeps them all.
std::vector<const Match*> first_matches(const std::vector<const Match*>& matches, int count);

nlohmann::json summoner_json(const Profile& profile);
nlohmann::json ranked_leagues_json(const Profile& profile);
nlohmann::json dashboard_json(const Profile& profile, const std::vector<const Match*>& matches,
                              bool analytics);
nlohmann::json history_json(const Profile& profile, const std::vector<const Match*>& season,
                            int start, int count);

// The same answers as text, with every match record written once beforehand: a long season's
// answer is mostly its records. `records` hold the texts of `matches` (or of the page, for the
// history), in order.
std::vector<std::string> record_texts(const std::vector<Match>& matches);
std::string dashboard_text(const Profile& profile, const std::vector<const Match*>& matches,
                           bool analytics, const std::vector<const std::string*>& records);
// The first and one-past-last index of a history page.
std::pair<std::size_t, std::size_t> history_page(std::size_t size, int start, int count);
std::string history_text(const Profile& profile, const std::vector<const Match*>& season,
                         const std::vector<const std::string*>& page);
nlohmann::json mastery_json(const Profile& profile, const std::vector<Match>& matches);
nlohmann::json builds_json(std::string_view champion_asset_id, std::string_view locale);
nlohmann::json top_players_json(std::string_view region, std::int64_t champion_id);

}  // namespace qm::peers::gen
