/*
 * Finds the game client by scanning process folders, and lists install lockfiles to try besides.
 * For each process of the chosen user, the executable link is tried first, then the first
 * argument, then the command name. A Windows path is turned into a Linux one through the Wine
 * prefix of that process, while the install paths use the prefixes from our own environment. Files
 * that cannot be read count as no answer.
 */
#include "platform/linux/proc_game_client_locator.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qm::platform::linux_impl {

namespace {

// This name has 16 characters, so the kernel's shortened form is "LeagueClient.ex".
constexpr std::string_view kClientName = "LeagueClient.exe";
// The kernel keeps at most 15 bytes of a command name.
constexpr std::string_view kClientCommName = kClientName.substr(0, 15);
constexpr std::array kDriveLetters{'c', 'd', 'e', 'f', 'g'};

// Reads to the end of the stream instead of asking for a size, since files under /proc report a
// size of 0.
std::optional<std::string> read_small_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The last component of a path in either the Linux or the Windows way of writing it.
std::string_view base_name(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The slash is required: "C:\x" passes, while "C:x", which is relative to the drive's current
// folder, does not.
bool is_drive_path(std::string_view text) {
  return text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) != 0 &&
         text[1] == ':' && (text[2] == '\\' || text[2] == '/');
}

// The block holds NAME=value entries separated by NUL bytes. Checking for '=' right after the name
// keeps "HOME" from matching "HOMEDRIVE=C:". An entry "HOME=" gives an empty string, not nothing.
std::optional<std::string> environ_value(std::string_view environ, std::string_view name) {
  while (!environ.empty()) {
    const auto end = environ.find('\0');
    const std::string_view entry = environ.substr(0, end);
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return std::string(entry.substr(name.size() + 1));
    }
    if (end == std::string_view::npos) break;
    environ.remove_prefix(end + 1);
  }
  return std::nullopt;
}

bool is_absolute_text(const std::optional<std::string>& text) {
  return text && !text->empty() && text->front() == '/';
}

bool is_process_id(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// With the prefix /home/u/.wine, "C:\Games\a.exe" becomes /home/u/.wine/drive_c/Games/a.exe.
std::optional<std::filesystem::path> map_wine_path(std::string_view windows_path,
                                                   const std::filesystem::path& prefix) {
  if (!is_drive_path(windows_path)) return std::nullopt;
  const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(windows_path[0])));
  // The slash after the colon is dropped too; kept, it would make rest absolute and joining would
  // discard the prefix.
  std::string rest(windows_path.substr(3));
  std::replace(rest.begin(), rest.end(), '\\', '/');
  return prefix / (std::string("drive_") + drive) / rest;
}

ProcGameClientLocator::ProcGameClientLocator()
    : options_{"/proc",
               [](const char* name) -> std::optional<std::string> {
                 const char* value = std::getenv(name);
                 if (value == nullptr) return std::nullopt;
                 return std::string(value);
               },
               static_cast<std::uint32_t>(::geteuid())} {}

std::optional<std::filesystem::path> ProcGameClientLocator::running_client_executable() const {
  std::error_code error;
  std::vector<std::pair<unsigned long, std::filesystem::path>> processes;
  for (const auto& entry : std::filesystem::directory_iterator(options_.proc_root, error)) {
    const std::string name = entry.path().filename().string();
    // The limit of ten digits keeps stoul from overflowing a 64-bit unsigned long.
    if (!is_process_id(name) || name.size() > 10) continue;
    processes.emplace_back(std::stoul(name), entry.path());
  }
  // Sorts by number, so 999 comes before 1000; as text the order would be reversed.
  std::sort(processes.begin(), processes.end());
  for (const auto& [id, folder] : processes) {
    // Another user's client is not ours to talk to, and its files are not ours to read.
    struct stat owner {};
    // A process can end after the listing; stat then fails and the process is passed over.
    if (::stat(folder.c_str(), &owner) != 0 || owner.st_uid != options_.owner_uid) continue;
    if (auto executable = client_executable_of(folder)) return executable;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> ProcGameClientLocator::client_executable_of(
    const std::filesystem::path& process) const {
  std::error_code error;
  auto exe = std::filesystem::read_symlink(process / "exe", error);
  // Saved here because error is used again for the cwd link, while the command-name step still
  // needs this result.
  const bool has_exe = !error;
  // Under Wine this link usually names the Wine loader, which is why the first argument is looked
  // at next.
  if (has_exe && exe.filename() == kClientName) return exe;

  if (auto cmdline = read_small_file(process / "cmdline")) {
    const std::string_view first(cmdline->c_str());  // up to the first NUL
    if (base_name(first) == kClientName) {
      if (is_drive_path(first)) {
        if (auto prefix = wine_prefix_of(process)) return map_wine_path(first, *prefix);
        // Without a prefix the drive cannot be placed, and the command name is not tried for this
        // process.
        return std::nullopt;
      }
      // The base name matched, so first is not empty and front() is valid.
      if (first.front() == '/') return std::filesystem::path(first);
      // A relative argument is taken from the process's own working folder, not ours. If that link
      // cannot be read, the command name is tried.
      const auto cwd = std::filesystem::read_symlink(process / "cwd", error);
      if (!error) return cwd / first;
    }
  }

  if (auto comm = read_small_file(process / "comm")) {
    if (!comm->empty() && comm->back() == '\n') comm->pop_back();
    // The name alone gives no folder: the executable is the best guess, and when its folder holds
    // no lockfile, discovery goes on with the install paths.
    if ((*comm == kClientName || *comm == kClientCommName) && has_exe) return exe;
  }
  return std::nullopt;
}

// The process's own WINEPREFIX comes first, then .wine in its HOME, then .wine in our HOME. Empty
// or relative values are skipped, as they name no fixed folder.
std::optional<std::filesystem::path> ProcGameClientLocator::wine_prefix_of(
    const std::filesystem::path& process) const {
  const auto environ = read_small_file(process / "environ");
  if (environ) {
    if (auto prefix = environ_value(*environ, "WINEPREFIX"); is_absolute_text(prefix)) {
      return std::filesystem::path(*prefix);
    }
    if (auto home = environ_value(*environ, "HOME"); is_absolute_text(home)) {
      return std::filesystem::path(*home) / ".wine";
    }
  }
  if (auto home = options_.environment("HOME"); is_absolute_text(home)) {
    return std::filesystem::path(*home) / ".wine";
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> ProcGameClientLocator::known_prefixes() const {
  std::vector<std::filesystem::path> prefixes;
  if (auto prefix = options_.environment("WINEPREFIX"); is_absolute_text(prefix)) {
    prefixes.emplace_back(*prefix);
  }
  if (auto home = options_.environment("HOME"); is_absolute_text(home)) {
    std::filesystem::path standard = std::filesystem::path(*home) / ".wine";
    // When WINEPREFIX already names ~/.wine, the prefix is listed once, so its lockfiles are not
    // tried twice.
    if (std::find(prefixes.begin(), prefixes.end(), standard) == prefixes.end()) {
      prefixes.push_back(std::move(standard));
    }
  }
  return prefixes;
}

// The drive is the outer loop, so drive C in each prefix comes before drive D in the first. Two
// prefixes give ten paths and none gives an empty list; whether the files exist is not checked.
std::vector<std::filesystem::path> ProcGameClientLocator::default_lockfile_paths() const {
  std::vector<std::filesystem::path> paths;
  const auto prefixes = known_prefixes();
  for (const char drive : kDriveLetters) {
    for (const auto& prefix : prefixes) {
      paths.push_back(prefix / (std::string("drive_") + drive) / "Riot Games" /
                      "League of Legends" / "lockfile");
    }
  }
  return paths;
}

}  // namespace qm::platform::linux_impl
