#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace qm::platform {

// The folder that holds the running program's executable.
class ExecutableFolder {
 public:
  virtual ~ExecutableFolder() = default;
  virtual std::expected<std::filesystem::path, std::string> path() const = 0;
};

}  // namespace qm::platform
