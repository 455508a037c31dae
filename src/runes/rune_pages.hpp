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

namespace qm::runes {

// The client's rune pages, passed on unread. Before it, the client's API description is fetched
// and its rune-related paths are written to the error stream ("[swagger] ..."), a diagnostic
// whose failures never reach the answer.
boost::asio::awaitable<std::expected<json::Value, std::string>> get_champion_runes(
    lcu::GameClientFinder& finder, lcu::LocalClient& client);

// Writes `update` over the first page the client marks as editable.
boost::asio::awaitable<std::expected<void, std::string>> import_rune_page(
    lcu::GameClientFinder& finder, lcu::LocalClient& client, RunePageUpdate update);

// The "id" of the first element whose "isEditable" is the JSON value true, when that id is an
// integer in the signed 64-bit range. Later editable pages are never considered.
std::optional<std::int64_t> first_editable_page_id(const json::Value& pages);

}  // namespace qm::runes
