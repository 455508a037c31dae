// Windows implementation of the new-file write: CreateFileW makes the file only when the name is
// free (the C runtime's streams know no exclusive-create mode here).
#include "platform/new_file.hpp"
#include "platform/windows/handle.hpp"

#include <windows.h>

#include <algorithm>
#include <system_error>

namespace qm::platform {

namespace {

std::string system_text(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

// Writes all of `bytes`; the system's error code when a write fails.
DWORD write_all(HANDLE file, std::string_view bytes) {
  // WriteFile takes at most a DWORD's worth at a time.
  constexpr std::size_t kChunk = 1U << 30;
  while (!bytes.empty()) {
    const auto size = static_cast<DWORD>(std::min(bytes.size(), kChunk));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), size, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(written);
  }
  return ERROR_SUCCESS;
}

}  // namespace

std::expected<void, std::string> write_new_file(const std::filesystem::path& file,
                                                std::string_view bytes) {
  HANDLE raw = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (raw == INVALID_HANDLE_VALUE) return std::unexpected(system_text(GetLastError()));
  windows_impl::Handle handle(raw);
  DWORD error = write_all(raw, bytes);
  // Closing flushes nothing more here, but a failed close is a failed write all the same.
  if (!CloseHandle(handle.release()) && error == ERROR_SUCCESS) error = GetLastError();
  if (error != ERROR_SUCCESS) {
    DeleteFileW(file.c_str());
    return std::unexpected(system_text(error));
  }
  return {};
}

}  // namespace qm::platform
