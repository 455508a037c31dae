#pragma once

#include "updater/semver.hpp"
#include "updater/update_error.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace qm::updater {

// Longer version texts are refused before anything is downloaded: a version names a folder.
inline constexpr std::size_t kMaxVersionLength = 64;

// What the update manifest offers this platform, checked for shape but not yet compared with
// the running version.
struct Update {
  std::string version;  // as the manifest wrote it
  SemVer semver;
  std::string date;       // "pub_date", empty when the manifest gives none
  std::string notes;      // empty when the manifest gives none
  std::string url;        // always https
  std::string signature;  // the .minisig file's text, already known to have its shape
};

// Reads {"version", "notes"?, "pub_date"?, "platforms": {platform: {"url", "signature"}}},
// where the signature is the Base64 of a .minisig file. Other members are ignored.
std::expected<Update, UpdateError> read_update_manifest(std::string_view body,
                                                        std::string_view platform);

}  // namespace qm::updater
