#pragma once

#include "platform/executable_folder.hpp"

namespace qm::platform::linux_impl {

// Reads the /proc/self/exe link, so the answer holds however the program was started.
class ProcExecutableFolder final : public ExecutableFolder {
 public:
  std::expected<std::filesystem::path, std::string> path() const override;
};

}  // namespace qm::platform::linux_impl
