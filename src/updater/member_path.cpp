/*
 * Rebuilds a tar member's name as a relative path, one slash-separated part at a time.
 */
#include "updater/member_path.hpp"

namespace qm::updater {

std::expected<std::optional<std::filesystem::path>, std::string> member_path(
    std::string_view name) {
  const auto refuse = [name](std::string_view why) {
    return std::unexpected("the update archive member `" + std::string(name) + "` " +
                           std::string(why));
  };
  if (name.empty()) return refuse("has no name");
  if (name.front() == '/') return refuse("has an absolute path");
  std::filesystem::path path;
  std::string_view rest = name;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // "./a//b/" splits into ".", "a", "" and "b", and becomes a/b.
    if (part.empty() || part == ".") continue;
    // Refused even where it would cancel out, as in "a/../b".
    if (part == "..") return refuse("leaves the app folder");
    path /= std::string(part);
  }
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace qm::updater
