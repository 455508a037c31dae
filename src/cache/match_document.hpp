/*
 * Defines the records a match file is read into and how its JSON keys map onto them. The structs
 * hold the data, and the RecordInfo specialisations pair members with keys for the generic JSON
 * reader, which parse_match_document starts at the outermost record. A member added to a struct is
 * not filled from the file until the matching table has an entry for it.
 */
#pragma once

#include "json/typed.hpp"
#include "json/value.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace qm::cache {

// One match in the game publisher's published match format. The identifying and summary fields
// are typed; participants and teams are kept as they come.
struct MatchMetadata {
  std::string data_version;
  std::string match_id;
  // Plain strings, unlike the member of the same name in MatchInfo, which holds whole JSON values.
  std::vector<std::string> participants;
};

struct MatchInfo {
  std::int64_t game_creation = 0;
  std::int64_t game_duration = 0;
  std::int64_t game_id = 0;
  std::string game_mode;
  std::string game_version;
  std::int32_t map_id = 0;
  std::int32_t queue_id = 0;
  std::vector<json::Value> participants;
  std::vector<json::Value> teams;
};

struct MatchDocument {
  MatchMetadata metadata;
  MatchInfo info;
};

std::expected<MatchDocument, std::string> parse_match_document(std::string_view text);

}  // namespace qm::cache

namespace qm::json {

// Has to follow the structs, because the member pointers need complete types. The quoted keys are
// the file's spelling, so a member can be renamed without changing what is read.
template <>
struct RecordInfo<cache::MatchMetadata> {
  static constexpr std::string_view name = "MetadataDto";
  static constexpr std::array fields = {
      field<&cache::MatchMetadata::data_version>("dataVersion", Presence::kRequired),
      field<&cache::MatchMetadata::match_id>("matchId", Presence::kRequired),
      field<&cache::MatchMetadata::participants>("participants", Presence::kRequired),
  };
};

template <>
struct RecordInfo<cache::MatchInfo> {
  static constexpr std::string_view name = "InfoDto";
  static constexpr std::array fields = {
      field<&cache::MatchInfo::game_creation>("gameCreation", Presence::kRequired),
      field<&cache::MatchInfo::game_duration>("gameDuration", Presence::kRequired),
      field<&cache::MatchInfo::game_id>("gameId", Presence::kRequired),
      field<&cache::MatchInfo::game_mode>("gameMode", Presence::kRequired),
      field<&cache::MatchInfo::game_version>("gameVersion", Presence::kRequired),
      field<&cache::MatchInfo::map_id>("mapId", Presence::kRequired),
      field<&cache::MatchInfo::queue_id>("queueId", Presence::kRequired),
      field<&cache::MatchInfo::participants>("participants", Presence::kRequired),
      field<&cache::MatchInfo::teams>("teams", Presence::kRequired),
  };
};

// Both halves are required, and each is itself a record with its own table above.
template <>
struct RecordInfo<cache::MatchDocument> {
  static constexpr std::string_view name = "MatchDto";
  static constexpr std::array fields = {
      field<&cache::MatchDocument::metadata>("metadata", Presence::kRequired),
      field<&cache::MatchDocument::info>("info", Presence::kRequired),
  };
};

}  // namespace qm::json
