/*
 * Searches a folder for a render node that the process may both read and write.
 */
#include "platform/linux/gpu_render_node.hpp"

#include <unistd.h>

#include <system_error>

namespace qm::platform::linux_impl {

bool has_gpu_render_node(const std::filesystem::path& dri_folder) {
  // With the error code, a missing or unreadable folder ends the loop without throwing.
  std::error_code error;
  for (std::filesystem::directory_iterator it(dri_folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("renderD") && ::access(it->path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

}  // namespace qm::platform::linux_impl
