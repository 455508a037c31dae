/*
 * Checks that a release's signed comment names exactly the expected version and platform. Each is
 * looked up as a separate word, and the first mismatch is reported. The text proves something only
 * after verify_minisign has accepted the signature it came with.
 */
#include "updater/release_comment.hpp"

#include <optional>

namespace qm::updater {

namespace {

// The value of the one word "<key>:<value>"; nothing when it is missing or given twice.
std::optional<std::string_view> word_value(std::string_view comment, std::string_view key) {
  std::optional<std::string_view> found;
  int count = 0;
  while (!comment.empty()) {
    const auto start = comment.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    comment.remove_prefix(start);
    const auto end = comment.find_first_of(" \t");
    const std::string_view word = comment.substr(0, end);
    comment = end == std::string_view::npos ? std::string_view() : comment.substr(end);
    // The size test keeps the index in range, and the colon must follow the key at once, so
    // "versions:2" does not count as "version".
    if (word.size() > key.size() && word.starts_with(key) && word[key.size()] == ':') {
      found = word.substr(key.size() + 1);
      ++count;
    }
  }
  // Two words such as "version:1.2.0 version:1.3.0" would leave open which one holds, so both are
  // refused.
  if (count != 1) return std::nullopt;
  return found;
}

}  // namespace

std::expected<void, std::string> check_release_comment(std::string_view trusted_comment,
                                                       std::string_view version,
                                                       std::string_view platform) {
  const auto signed_version = word_value(trusted_comment, "version");
  // An empty optional equals no string, so a missing or repeated word fails here too. The
  // comparison is by exact text, not by version precedence.
  if (signed_version != version) {
    return std::unexpected("the update's signature does not name version " + std::string(version) +
                           " in its trusted comment");
  }
  const auto signed_platform = word_value(trusted_comment, "platform");
  if (signed_platform != platform) {
    return std::unexpected("the update's signature does not name platform " +
                           std::string(platform) + " in its trusted comment");
  }
  return {};
}

}  // namespace qm::updater
