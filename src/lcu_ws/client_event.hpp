#pragma once

#include "app/app_handle.hpp"

#include <string_view>

namespace qm::lcu_ws {

// Page events of the watcher and their fixed payloads (JSON text).
inline constexpr std::string_view kConnectionEvent = "lcu:connection";
inline constexpr std::string_view kGameflowPhaseEvent = "lcu:gameflow-phase";
inline constexpr std::string_view kChampSelectSessionEvent = "lcu:champ-select-session";
inline constexpr std::string_view kChampSelectEndedEvent = "lcu:champ-select-ended";
inline constexpr std::string_view kConnectedPayload = "\"connected\"";
inline constexpr std::string_view kDisconnectedPayload = "\"disconnected\"";

// Handles the text of one frame from the client's event socket: an event message
// [8, topic, {"eventType": ..., "data": ...}] on a gameflow or champion-select topic becomes a
// page event; every other text is dropped without a trace. Never fails.
void dispatch_client_event(app::AppHandle& app, std::string_view text);

}  // namespace qm::lcu_ws
