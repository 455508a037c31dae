#include "lcu_ws/client_event.hpp"

#include "json/value.hpp"

#include <string>

namespace qm::lcu_ws {

namespace {

constexpr int kEventMessageKind = 8;

// Only an integer literal counts: 8.0 or 8e0 read as floats and are not an event message.
bool is_event_kind(const json::Value& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() == kEventMessageKind;
  if (v.is_number_integer()) return v.get<std::int64_t>() == kEventMessageKind;
  return false;
}

const json::Value* member(const json::Value& payload, const char* key) {
  if (!payload.is_object()) return nullptr;
  const auto it = payload.find(key);
  return it == payload.end() ? nullptr : &*it;
}

bool is_delete(const json::Value& payload) {
  const json::Value* type = member(payload, "eventType");
  return type != nullptr && type->is_string() && type->get_ref<const std::string&>() == "Delete";
}

}  // namespace

// A champion-select session holds a few thousand values; the budget keeps an outsized frame
// from growing into a tree many times its size.
constexpr std::size_t kMaxEventValues = std::size_t{1} << 18;

void dispatch_client_event(app::AppHandle& app, std::string_view text) {
  auto message = json::parse_value_body(text, kMaxEventValues);
  if (!message) return;
  if (!message->is_array() || message->size() != 3) return;
  if (!is_event_kind((*message)[0]) || !(*message)[1].is_string()) return;
  const auto& topic = (*message)[1].get_ref<const std::string&>();
  const json::Value& payload = (*message)[2];

  if (topic.find("gameflow") != std::string::npos) {
    const json::Value* data = member(payload, "data");
    if (data != nullptr && data->is_string()) app.emit(kGameflowPhaseEvent, json::to_text(*data));
    return;
  }
  if (topic.find("champ-select") != std::string::npos) {
    if (is_delete(payload)) {
      app.emit(kChampSelectEndedEvent, "null");
      return;
    }
    const json::Value* data = member(payload, "data");
    // Written again by our writer: objects come out with their keys in byte order.
    app.emit(kChampSelectSessionEvent, data != nullptr ? json::to_text(*data) : "null");
  }
}

}  // namespace qm::lcu_ws
