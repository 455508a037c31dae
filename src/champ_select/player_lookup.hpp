#pragma once

// The lookup stage of champion select: every usable team entry is looked up in the game client
// in a task of its own, at most five at a time per team.

#include "champ_select/async_semaphore.hpp"
#include "champ_select/task_join.hpp"
#include "lcu/lcu_credentials.hpp"
#include "lcu/local_client.hpp"
#include "models/lcu_records.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::champ_select {

inline constexpr std::size_t kLookupPermitsPerTeam = 5;

// One champion-select player after the lookup.
struct ResolvedPlayer {
  std::string puuid;             // from the summoner record, else from the entry; may be empty
  std::string game_name;         // empty when the lookup failed
  std::string tag_line;          // empty when the lookup failed
  std::int64_t summoner_id = 0;  // the record's; the entry's when the lookup failed
  models::LcuMyTeamEntry entry;

  friend bool operator==(const ResolvedPlayer&, const ResolvedPlayer&) = default;
};

// One lookup task: waits for a permit of its team, asks for the summoner record and falls back
// to the entry's puuid when it cannot get one. Nothing when the player cannot be identified at
// all. Writes its own log lines.
boost::asio::awaitable<std::optional<ResolvedPlayer>> lookup_player_summoner(
    std::shared_ptr<lcu::LocalClient> client, models::LcuMyTeamEntry entry,
    lcu::LcuCredentials credentials, std::shared_ptr<AsyncSemaphore> permits);

// Starts one lookup per entry that has a summoner id or a puuid; handles in entry order.
std::vector<TaskHandle<std::optional<ResolvedPlayer>>> spawn_summoner_lookups(
    const boost::asio::any_io_executor& executor, const std::shared_ptr<lcu::LocalClient>& client,
    const std::vector<models::LcuMyTeamEntry>& entries, const lcu::LcuCredentials& credentials,
    const std::shared_ptr<AsyncSemaphore>& permits);

// One team's players in entry order, without those that could not be identified or whose task
// died. Never fails.
boost::asio::awaitable<std::vector<ResolvedPlayer>> resolve_team_players(
    std::shared_ptr<lcu::LocalClient> client, std::vector<models::LcuMyTeamEntry> entries,
    lcu::LcuCredentials credentials);

}  // namespace qm::champ_select
