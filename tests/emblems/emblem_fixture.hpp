#pragma once

#include "app/identity.hpp"
#include "command_harness.hpp"
#include "emblems/ranked_emblems.hpp"

#ifdef _WIN32
#include "platform/system.hpp"

#include <process.h>
#include <atomic>
#else
#include "platform/linux/xdg_data_folder.hpp"
#endif

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace qm::emblems::test {

#ifdef _WIN32

// The system's own roaming data folder (the Wine prefix's under Wine), with an application folder
// of this test's own that goes when the test ends.
class HomeFolder {
 public:
  HomeFolder()
      : place_{platform::make_system_data_folder(),
               "qm-test-" + std::to_string(_getpid()) + "-" + std::to_string(next_serial())} {
    if (const auto root = place_.data_folder->user_data_root())
      app_dir_ = *root / place_.identifier;
    std::error_code ignored;
    if (!app_dir_.empty()) std::filesystem::remove_all(app_dir_, ignored);
  }
  ~HomeFolder() {
    std::error_code ignored;
    if (!app_dir_.empty()) std::filesystem::remove_all(app_dir_, ignored);
  }
  HomeFolder(const HomeFolder&) = delete;
  HomeFolder& operator=(const HomeFolder&) = delete;

  const EmblemPlace& place() const { return place_; }
  std::filesystem::path app_dir() const { return app_dir_; }

 private:
  static int next_serial() {
    static std::atomic<int> serial{0};
    return ++serial;
  }
  EmblemPlace place_;
  std::filesystem::path app_dir_;
};

#else

// A real data folder under a temp HOME, as the system resolves it.
class HomeFolder {
 public:
  HomeFolder()
      : place_{std::make_shared<platform::linux_impl::XdgDataFolder>(
                   [home = tmp_.path().string()](const char* name) -> std::optional<std::string> {
                     if (std::string_view(name) == "HOME") return home;
                     return std::nullopt;
                   }),
               std::string(app::kAppIdentifier)} {}

  const EmblemPlace& place() const { return place_; }
  std::filesystem::path app_dir() const {
    return tmp_.path() / ".local" / "share" / app::kAppIdentifier;
  }

 private:
  testing_support::TempDir tmp_;
  EmblemPlace place_;
};

#endif

// The application's emblem folder in a data folder of the test's own, and its files.
class TempHome {
 public:
  const EmblemPlace& place() const { return home_.place(); }
  std::filesystem::path emblem_folder() const { return home_.app_dir() / "ranked-emblem"; }
  std::filesystem::path emblem(std::string_view tier) const {
    return emblem_folder() / ("emblem-" + std::string(tier) + ".png");
  }
  void write(const std::filesystem::path& path, std::string_view bytes) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every name in the emblem folder, to see that nothing else was left there.
  std::vector<std::string> folder_names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(emblem_folder())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  HomeFolder home_;
};

#ifdef _WIN32

// The system without any usable home: the data folder cannot be resolved. (Windows always names
// its roaming folder, so this one stands in for a system that does not.)
class NoDataFolder final : public platform::DataFolder {
 public:
  std::expected<std::filesystem::path, std::string> user_data_root() const override {
    return std::unexpected(std::string(platform::unknown_path_text));
  }
};

inline EmblemPlace homeless_place() {
  return {std::make_shared<NoDataFolder>(), std::string(app::kAppIdentifier)};
}

#else

// The system without any usable home: the data folder cannot be resolved.
inline EmblemPlace homeless_place() {
  return {std::make_shared<platform::linux_impl::XdgDataFolder>(
              [](const char*) -> std::optional<std::string> { return std::nullopt; }),
          std::string(app::kAppIdentifier)};
}

#endif

}  // namespace qm::emblems::test
