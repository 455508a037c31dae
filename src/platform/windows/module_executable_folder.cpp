// Windows implementation of the executable folder: the path of the running module.
#include "platform/executable_folder.hpp"
#include "platform/system.hpp"

#include <windows.h>

#include <memory>
#include <vector>

namespace qm::platform::windows_impl {

class ModuleExecutableFolder final : public ExecutableFolder {
 public:
  std::expected<std::filesystem::path, std::string> path() const override {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
      const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
      if (length == 0) return std::unexpected(std::string("GetModuleFileNameW failed"));
      if (length < buffer.size()) return std::filesystem::path(buffer.data()).parent_path();
      buffer.resize(buffer.size() * 2);  // the path was cut: try again with more room
    }
  }
};

}  // namespace qm::platform::windows_impl

namespace qm::platform {

std::unique_ptr<ExecutableFolder> make_system_executable_folder() {
  return std::make_unique<windows_impl::ModuleExecutableFolder>();
}

}  // namespace qm::platform
