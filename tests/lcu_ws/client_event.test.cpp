/*
 * Feeds text frames to dispatch_client_event and checks which page events reach an EventRecorder.
 * A frame counts when it is a JSON array of exactly three elements: the integer 8, a topic text
 * and a payload. The topic picks the branch, gameflow or champ-select, and each branch treats the
 * payload's data by its own rules. The three tables follow that split, the last one holding frames
 * that must have no effect.
 */
#include "lcu_ws/client_event.hpp"

#include "watcher_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::lcu_ws {
namespace {

using testing::Event;
using testing::EventRecorder;

constexpr const char* kPhase = "lcu:gameflow-phase";
constexpr const char* kSession = "lcu:champ-select-session";
constexpr const char* kEnded = "lcu:champ-select-ended";

struct FrameCase {
  const char* name;
  std::string frame;
  // Each event is a name and its payload as JSON text, so a string payload keeps its quotes. An
  // empty list means that nothing may be emitted.
  std::vector<Event> expected;
};

// googletest finds this through the argument's namespace and prints the case name in its messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

class DispatchClientEvent : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DispatchClientEvent, EmitsExactlyTheExpectedPageEvents) {
  EventRecorder app;
  dispatch_client_event(app, GetParam().frame);
  // Comparing the whole list catches an extra event or a wrong order as well as a missing event.
  EXPECT_EQ(app.events(), GetParam().expected);
}

// The quotes are part of the value, because event_frame inserts the topic as ready JSON.
const std::string kGameflow = R"("OnJsonApiEvent_lol-gameflow_v1_gameflow-phase")";
const std::string kChampSelect = R"("OnJsonApiEvent_lol-champ-select_v1_session")";

// Adds no quotes or escapes, so the caller decides on the JSON type: a payload of "42" ends up as
// the number 42 in the frame.
std::string event_frame(const std::string& topic, const std::string& payload) {
  return "[8," + topic + "," + payload + "]";
}

// A phase is emitted when data is text; null, a number, an object or a missing member emits
// nothing. The topic is searched for the word, not compared whole, which is why
// "champ-select/gameflow" takes this branch. The text is decoded and encoded again: the quotes and
// the line feed come back escaped, while ñ stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Gameflow, DispatchClientEvent,
    ::testing::Values(
        FrameCase{"phase_text",
                  event_frame(kGameflow, R"({"data":"ChampSelect"})"),
                  {{kPhase, R"("ChampSelect")"}}},
        FrameCase{"phase_with_other_members",
                  event_frame(kGameflow, R"({"uri":"/x","eventType":"Update","data":"Lobby"})"),
                  {{kPhase, R"("Lobby")"}}},
        FrameCase{"phase_needing_escapes",
                  event_frame(kGameflow, R"({"data":"Fase \"ñ\"\n"})"),
                  {{kPhase, R"("Fase \"ñ\"\n")"}}},
        FrameCase{"data_null", event_frame(kGameflow, R"({"data":null})"), {}},
        FrameCase{"data_number", event_frame(kGameflow, R"({"data":3})"), {}},
        FrameCase{"data_missing", event_frame(kGameflow, R"({"eventType":"Update"})"), {}},
        FrameCase{"payload_not_object", event_frame(kGameflow, R"("InProgress")"), {}},
        // A topic naming both is a gameflow event, even with a "Delete".
        FrameCase{"both_topics_is_gameflow",
                  event_frame(R"("gameflow+champ-select")",
                              R"({"eventType":"Delete","data":"EndOfGame"})"),
                  {{kPhase, R"("EndOfGame")"}}},
        FrameCase{"both_topics_object_data",
                  event_frame(R"("champ-select/gameflow")", R"({"data":{"a":1}})"),
                  {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Unlike a phase, a session is forwarded with whatever data it has, and missing data or a payload
// that is no object becomes null. An eventType of exactly "Delete" ends the session and its data
// is ignored; "delete" or the number 7 counts as an update. 9007199254740993 is 2^53 + 1, which a
// double would round to ...992, so integers must not pass through floating point.
INSTANTIATE_TEST_SUITE_P(
    ChampSelect, DispatchClientEvent,
    ::testing::Values(
        FrameCase{"delete_whatever_data",
                  event_frame(kChampSelect, R"({"eventType":"Delete","data":{"timer":{}}})"),
                  {{kEnded, "null"}}},
        FrameCase{"delete_lower_case_is_an_update",
                  event_frame(kChampSelect, R"({"eventType":"delete","data":{"x":1}})"),
                  {{kSession, R"({"x":1})"}}},
        FrameCase{"data_missing",
                  event_frame(kChampSelect, R"({"eventType":"Update"})"),
                  {{kSession, "null"}}},
        FrameCase{"payload_not_object", event_frame(kChampSelect, "42"), {{kSession, "null"}}},
        FrameCase{"event_type_not_text",
                  event_frame(kChampSelect, R"({"eventType":7,"data":[1,2.5,"t"]})"),
                  {{kSession, R"([1,2.5,"t"])"}}},
        // Written again: keys sorted at every depth, a repeated key keeps its last value.
        FrameCase{
            "objects_rewritten_key_sorted",
            event_frame(kChampSelect,
                        R"({"data":{"timer":{"phase":"BAN_PICK","adjustedTimeLeftInPhase":5},)"
                        R"("myTeam":[{"summonerId":7,"cellId":0}],"localPlayerCellId":0,)"
                        R"("dup":1,"dup":2}})"),
            {{kSession, R"({"dup":2,"localPlayerCellId":0,"myTeam":[{"cellId":0,)"
                        R"("summonerId":7}],"timer":{"adjustedTimeLeftInPhase":5,)"
                        R"("phase":"BAN_PICK"}})"}}},
        FrameCase{"large_ids_kept_exact",
                  event_frame(kChampSelect, R"({"data":{"id":9007199254740993,"f":-1.5e-7}})"),
                  {{kSession, R"({"f":-1.5e-7,"id":9007199254740993})"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// The kind has to be the integer 8: 8.0 and 8e0 have the same value and are still dropped. The
// rows on the kind keep a good topic and good data, so that the kind alone can be the cause. Text
// after the closing bracket spoils the whole frame, although a complete array comes before it.
INSTANTIATE_TEST_SUITE_P(
    Dropped, DispatchClientEvent,
    ::testing::Values(
        FrameCase{"kind_float", R"([8.0,"gameflow",{"data":"Lobby"}])", {}},
        FrameCase{"kind_exponent", R"([8e0,"gameflow",{"data":"Lobby"}])", {}},
        FrameCase{"kind_text", R"(["8","gameflow",{"data":"Lobby"}])", {}},
        FrameCase{"kind_subscribe", R"([5,"gameflow",{"data":"Lobby"}])", {}},
        FrameCase{"kind_negative", R"([-8,"gameflow",{"data":"Lobby"}])", {}},
        FrameCase{"two_elements", R"([8,"gameflow"])", {}},
        FrameCase{"four_elements", R"([8,"gameflow",{"data":"Lobby"},0])", {}},
        FrameCase{"topic_not_text", R"([8,["gameflow"],{"data":"Lobby"}])", {}},
        FrameCase{"plain_object", R"({"topic":"gameflow","data":"Lobby"})", {}},
        FrameCase{"invalid_json", R"([8,"gameflow",{"data":"Lobby"})", {}},
        FrameCase{"trailing_characters", R"([8,"gameflow",{"data":"Lobby"}] x)", {}},
        FrameCase{"empty", "", {}},
        FrameCase{"other_topic", R"([8,"OnJsonApiEvent_lol-lobby_v2_lobby",{"data":"x"}])", {}},
        FrameCase{"topic_case_differs", R"([8,"GAMEFLOW",{"data":"Lobby"}])", {}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qm::lcu_ws
