#pragma once

#include "json/value.hpp"
#include "lcu/game_client_finder.hpp"
#include "lcu/local_client.hpp"
#include "runes/rune_page_update.hpp"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace qm::runes {

// The client's rune pages, passed on unread. Before it, the client's API description is fetched
// and its rune-related paths are written to the error stream ("[swagger] ..."), a diagnostic
// whose failures never reach the answer.
boost::asio::awaitable<std::expected<json::Value, std::string>> get_champion_runes(
    lcu::GameClientFinder& finder, lcu::LocalClient& client);

// Writes `update` over the page `choose_rune_page_id` picks.
boost::asio::awaitable<std::expected<void, std::string>> import_rune_page(
    lcu::GameClientFinder& finder, lcu::LocalClient& client, RunePageUpdate update,
    std::optional<std::int64_t> page = std::nullopt);

// The "id" of the first element whose "isEditable" is the JSON value true, when that id is an
// integer in the signed 64-bit range. Later editable pages are never considered.
std::optional<std::int64_t> first_editable_page_id(const json::Value& pages);

// The name every page this program writes begins with.
inline constexpr std::string_view kOwnPagePrefix = "Quillmere — ";

// The page an import overwrites. With `wanted` (the page the player was shown as the one to be
// replaced): that page while it is still editable, else none, so a list that changed meanwhile
// never costs another page. Without it: the first editable page whose name begins with
// `kOwnPagePrefix` and has a usable id, else `first_editable_page_id`.
std::optional<std::int64_t> choose_rune_page_id(const json::Value& pages,
                                                std::optional<std::int64_t> wanted);

}  // namespace qm::runes
