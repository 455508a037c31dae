// Windows implementation of the data folder: the roaming application-data known folder.
#include "platform/data_folder.hpp"

// <windows.h> first: the shell headers build on its definitions.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <memory>

namespace qm::platform::windows_impl {

class KnownFolderDataFolder final : public DataFolder {
 public:
  std::expected<std::filesystem::path, std::string> user_data_root() const override {
    PWSTR raw = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &raw);
    // The folder text is allocated by the shell even on failure and must always be freed.
    std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(raw, &CoTaskMemFree);
    if (FAILED(result) || raw == nullptr) return std::unexpected(std::string(unknown_path_text));
    return std::filesystem::path(raw);
  }
};

}  // namespace qm::platform::windows_impl

namespace qm::platform {

std::unique_ptr<DataFolder> make_system_data_folder() {
  return std::make_unique<windows_impl::KnownFolderDataFolder>();
}

}  // namespace qm::platform
