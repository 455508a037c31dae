#include "lcu/game_client_finder.hpp"

#include "json/utf8.hpp"

#include <utility>

namespace qm::lcu {

namespace {

// A lockfile that cannot be opened, read, or is not UTF-8 counts as absent.
std::optional<std::string> read_lockfile_text(const platform::GameClientLocator& locator,
                                              const std::filesystem::path& path) {
  auto bytes = locator.read_lockfile(path);
  if (!bytes || !json::is_valid_utf8(*bytes)) return std::nullopt;
  return bytes;
}

// The folder of the executable, or nothing for a bare root.
std::optional<std::filesystem::path> lockfile_beside(const std::filesystem::path& executable) {
  if (!executable.has_relative_path()) return std::nullopt;
  return executable.parent_path() / "lockfile";
}

}  // namespace

GameClientFinder::GameClientFinder(std::shared_ptr<const platform::GameClientLocator> locator)
    : locator_(std::move(locator)) {}

std::optional<std::filesystem::path> GameClientFinder::cached_lockfile_path() const {
  std::lock_guard lock(mutex_);
  return cached_;
}

std::expected<LcuCredentials, std::string> GameClientFinder::find_game_client() {
  if (auto cached = cached_lockfile_path()) {
    if (auto text = read_lockfile_text(*locator_, *cached)) {
      if (auto credentials = parse_lockfile(*text)) return credentials;
    }
    // A stale cache is never an answer: the client may have moved or restarted elsewhere.
    std::lock_guard lock(mutex_);
    cached_.reset();
  }

  // Whichever lockfile is readable first decides, even when it does not parse: a running
  // client's own file is the truth, and a valid file elsewhere may belong to an old install.
  auto decide = [this](const std::filesystem::path& path,
                       const std::string& text) -> std::expected<LcuCredentials, std::string> {
    auto credentials = parse_lockfile(text);
    if (credentials) {
      std::lock_guard lock(mutex_);
      cached_ = path;
    }
    return credentials;
  };

  if (auto executable = locator_->running_client_executable()) {
    if (auto path = lockfile_beside(*executable)) {
      if (auto text = read_lockfile_text(*locator_, *path)) return decide(*path, *text);
    }
  }
  for (const auto& path : locator_->default_lockfile_paths()) {
    if (auto text = read_lockfile_text(*locator_, path)) return decide(path, *text);
  }
  return std::unexpected(std::string(kClientNotFoundText));
}

}  // namespace qm::lcu
