/*
 * Resolves the kernel's link to the running executable and returns its parent folder, or the
 * system's error text.
 */
#include "platform/linux/proc_executable_folder.hpp"

#include <system_error>

namespace qm::platform::linux_impl {

std::expected<std::filesystem::path, std::string> ProcExecutableFolder::path() const {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::unexpected(error.message());
  return exe.parent_path();
}

}  // namespace qm::platform::linux_impl
