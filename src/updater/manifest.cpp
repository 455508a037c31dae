/*
 * Turns the manifest's JSON text into an Update for one platform, or into an error that says what
 * was wrong. The two RecordInfo specialisations tell the JSON reader which members fill which
 * struct. read_update_manifest reads the outer record, checks the version, looks up the platform's
 * entry, reads that entry as a second record, and then checks its address and signature. The
 * Update is put together only after every check has passed.
 */
#include "updater/manifest.hpp"

#include "json/typed.hpp"
#include "json/value.hpp"
#include "updater/base64.hpp"
#include "updater/https_address.hpp"
#include "updater/minisign_format.hpp"

#include <optional>

namespace qm::updater {

namespace {

struct ManifestDoc {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  // Kept as raw JSON so that only the entry asked for is read as a PlatformDoc; a malformed entry
  // for another platform does not spoil this one.
  json::Value platforms;
};

struct PlatformDoc {
  std::string url;
  std::string signature;
};

UpdateError manifest_error(std::string message) {
  return UpdateError{UpdateErrorKind::manifest, std::move(message)};
}

}  // namespace

}  // namespace qm::updater

namespace qm::json {

// Stands ahead of read_update_manifest because a specialisation must be declared before the first
// use that would instantiate the template.
template <>
struct RecordInfo<updater::ManifestDoc> {
  static constexpr std::string_view name = "UpdateManifest";
  static constexpr std::array fields = {
      field<&updater::ManifestDoc::version>("version", Presence::kRequired),
      field<&updater::ManifestDoc::notes>("notes", Presence::kOptional),
      field<&updater::ManifestDoc::pub_date>("pub_date", Presence::kOptional),
      field<&updater::ManifestDoc::platforms>("platforms", Presence::kRequired),
  };
};

template <>
struct RecordInfo<updater::PlatformDoc> {
  static constexpr std::string_view name = "UpdatePlatform";
  static constexpr std::array fields = {
      field<&updater::PlatformDoc::url>("url", Presence::kRequired),
      field<&updater::PlatformDoc::signature>("signature", Presence::kRequired),
  };
};

}  // namespace qm::json

namespace qm::updater {

std::expected<Update, UpdateError> read_update_manifest(std::string_view body,
                                                        std::string_view platform) {
  auto doc =
      json::parse_body(body, [](json::Reader& r) { return json::read_record<ManifestDoc>(r); });
  if (!doc)
    return std::unexpected(manifest_error("the update manifest could not be read: " + doc.error()));

  // Checked before parsing; 64 characters pass and 65 do not. The text later becomes a folder name
  // under versions/.
  if (doc->version.size() > kMaxVersionLength) {
    return std::unexpected(manifest_error("the update manifest names a version longer than " +
                                          std::to_string(kMaxVersionLength) + " characters"));
  }
  auto semver = parse_semver(doc->version);
  if (!semver) {
    return std::unexpected(manifest_error("the update manifest names " + semver.error()));
  }
  if (!doc->platforms.is_object()) {
    return std::unexpected(manifest_error("the update manifest's platforms are not an object"));
  }
  // The lookup needs an object, hence the check above. The name must match the member exactly.
  const auto entry = doc->platforms.find(std::string(platform));
  if (entry == doc->platforms.end()) {
    return std::unexpected(
        manifest_error("the update manifest offers no update for " + std::string(platform)));
  }
  auto target = json::from_value<PlatformDoc>(*entry);
  if (!target) {
    return std::unexpected(manifest_error("the update manifest's entry for " +
                                          std::string(platform) +
                                          " is not usable: " + target.error()));
  }
  if (!is_https_address(target->url)) {
    return std::unexpected(
        manifest_error("the update for " + std::string(platform) +
                       " is offered at an address that is not https: " + target->url));
  }
  // From here on failures are of the signature kind, not the manifest kind.
  auto signature = decode_base64(target->signature);
  if (!signature) {
    return std::unexpected(UpdateError{UpdateErrorKind::signature,
                                       "the update signature in the manifest is not Base64"});
  }
  // Judges the shape only, without a key. The parsed value is dropped and the decoded text is
  // kept, which verify_and_install parses again once the archive is there.
  if (auto shape = parse_minisign_signature(*signature); !shape) {
    return std::unexpected(UpdateError{UpdateErrorKind::signature, shape.error()});
  }

  Update update;
  update.version = std::move(doc->version);
  update.semver = std::move(*semver);
  // A missing member and an empty one look the same to the caller.
  update.date = doc->pub_date.value_or("");
  update.notes = doc->notes.value_or("");
  update.url = std::move(target->url);
  update.signature = std::move(*signature);
  return update;
}

}  // namespace qm::updater
