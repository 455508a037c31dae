#pragma once

#include "platform/game_client_locator.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm::platform::linux_impl {

// "X:\dir\file" (either slash) as the file it names inside a Wine prefix:
// <prefix>/drive_x/dir/file. Nothing for a text that does not start with a drive letter.
std::optional<std::filesystem::path> map_wine_path(std::string_view windows_path,
                                                   const std::filesystem::path& prefix);

// The client as it runs here: natively named LeagueClient.exe, or under Wine. Looks through the
// process folders of /proc, only at processes of our own user, lowest id first, for one whose
// executable, first argument or command name is LeagueClient.exe. A Wine client shows its
// Windows path as its first argument, which is mapped through that process's Wine prefix.
class ProcGameClientLocator final : public GameClientLocator {
 public:
  using Lookup = std::function<std::optional<std::string>(const char* name)>;

  struct Options {
    std::filesystem::path proc_root;
    Lookup environment;       // our own environment (WINEPREFIX, HOME)
    std::uint32_t owner_uid;  // the user whose processes count
  };

  ProcGameClientLocator();  // /proc, the process environment, the effective user
  explicit ProcGameClientLocator(Options options) : options_(std::move(options)) {}

  std::optional<std::filesystem::path> running_client_executable() const override;
  // For each drive letter C to G, in the Wine prefixes we know: WINEPREFIX, then ~/.wine.
  std::vector<std::filesystem::path> default_lockfile_paths() const override;

 private:
  std::optional<std::filesystem::path> client_executable_of(
      const std::filesystem::path& process) const;
  std::optional<std::filesystem::path> wine_prefix_of(const std::filesystem::path& process) const;
  std::vector<std::filesystem::path> known_prefixes() const;

  Options options_;
};

}  // namespace qm::platform::linux_impl
