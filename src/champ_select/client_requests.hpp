#pragma once

// The game-client requests champion select makes, through the shared local client.

#include "lcu/lcu_credentials.hpp"
#include "lcu/local_client.hpp"
#include "models/lcu_records.hpp"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace qm::champ_select {

// The gameflow phase as the client words it; "None" when the client answers with a status
// outside 200-299. Errors: "Error conectando al cliente: <cause>", "Error parseando gameflow".
boost::asio::awaitable<std::expected<std::string, std::string>> get_gameflow_phase(
    lcu::LocalClient& client, const lcu::LcuCredentials& credentials);

// The running champion-select session; nothing when the client answers with a status outside
// 200-299 (there is no champion select). Errors: "Error conectando al cliente de League:
// <cause>", "Error parseando sesión de champ select: <cause>".
boost::asio::awaitable<std::expected<std::optional<models::LcuChampSelectSession>, std::string>>
get_champ_select_session(lcu::LocalClient& client, const lcu::LcuCredentials& credentials);

// One summoner record. Errors: "Error obteniendo summoner <id>: <cause>", "Error HTTP <status>
// al obtener summoner <id>", "Error parseando datos del summoner: <cause>".
boost::asio::awaitable<std::expected<models::LcuSummonerInfo, std::string>> get_summoner_by_id(
    lcu::LocalClient& client, const lcu::LcuCredentials& credentials, std::int64_t summoner_id);

}  // namespace qm::champ_select
