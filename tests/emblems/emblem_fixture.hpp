#pragma once

#include "app/identity.hpp"
#include "command_harness.hpp"
#include "emblems/ranked_emblems.hpp"
#include "platform/linux/xdg_data_folder.hpp"

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace qm::emblems::test {

// A real data folder under a temp HOME, as the system resolves it.
class TempHome {
 public:
  TempHome()
      : place_{std::make_shared<platform::linux_impl::XdgDataFolder>(
                   [home = tmp_.path().string()](const char* name) -> std::optional<std::string> {
                     if (std::string_view(name) == "HOME") return home;
                     return std::nullopt;
                   }),
               std::string(app::kAppIdentifier)} {}

  const EmblemPlace& place() const { return place_; }
  std::filesystem::path emblem_folder() const {
    return tmp_.path() / ".local" / "share" / app::kAppIdentifier / "ranked-emblem";
  }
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
  testing_support::TempDir tmp_;
  EmblemPlace place_;
};

// The system without any usable home: the data folder cannot be resolved.
inline EmblemPlace homeless_place() {
  return {std::make_shared<platform::linux_impl::XdgDataFolder>(
              [](const char*) -> std::optional<std::string> { return std::nullopt; }),
          std::string(app::kAppIdentifier)};
}

}  // namespace qm::emblems::test
