// Windows implementation of the process list read: a Tool Help snapshot of the processes, and
// the full image path of the one asked for.
#include "platform/windows/process_snapshot.hpp"
#include "platform/windows/handle.hpp"

#include <windows.h>

#include <tlhelp32.h>

#include <memory>
#include <vector>

namespace qm::platform::windows_impl {

namespace {

// Ordinal comparison with case ignored (the TRUE argument), so the result does not depend on the
// user's locale.
bool same_name(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::optional<std::filesystem::path> image_of(DWORD process_id) {
  const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (process.get() == nullptr) return std::nullopt;
  std::vector<wchar_t> path(32768);
  // Goes in as the buffer's capacity and comes back as the path's length without the terminator,
  // which is why the view below is built from it.
  auto size = static_cast<DWORD>(path.size());
  if (!QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) return std::nullopt;
  return std::filesystem::path(std::wstring_view(path.data(), size));
}

}  // namespace

std::optional<std::filesystem::path> running_process_image(std::wstring_view image_name) {
  const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (snapshot.get() == INVALID_HANDLE_VALUE) return std::nullopt;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the structure's size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (!same_name(entry.szExeFile, image_name)) continue;
    // A match whose path cannot be read, such as a process that has just ended, does not stop the
    // walk: a later process of the same name may still answer.
    if (auto image = image_of(entry.th32ProcessID)) return image;
  }
  return std::nullopt;
}

}  // namespace qm::platform::windows_impl
