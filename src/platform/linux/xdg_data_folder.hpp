#pragma once

#include "platform/data_folder.hpp"

#include <functional>
#include <optional>
#include <string>

namespace qm::platform::linux_impl {

// XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share (the XDG base-directory
// rules). The variable lookup is injected so tests can describe any environment.
class XdgDataFolder final : public DataFolder {
 public:
  using Lookup = std::function<std::optional<std::string>(const char* name)>;
  XdgDataFolder();  // reads the process environment
  explicit XdgDataFolder(Lookup lookup) : lookup_(std::move(lookup)) {}

  std::expected<std::filesystem::path, std::string> user_data_root() const override;

 private:
  Lookup lookup_;
};

}  // namespace qm::platform::linux_impl
