/*
 * Replaces the process image while keeping its command line. The arguments are read back from
 * /proc and the first is swapped for the new program's path. Stdio is then flushed and descriptors
 * are marked close-on-exec just before execv, so if execv fails the caller keeps running with them
 * still open but marked.
 */
#include "platform/program_exec.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace qm::platform {

void close_descriptors_on_exec() {
#ifdef CLOSE_RANGE_CLOEXEC
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
  // Kernels before 5.11: one descriptor at a time.
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return;
  const int own = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name(entry->d_name);
    int fd = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    // The folder's own descriptor is left out because closedir closes it below.
    if (fd <= 2 || fd == own) continue;
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
  ::closedir(folder);
}

std::expected<void, std::string> exec_program_with_current_arguments(
    const std::filesystem::path& program) {
  // The arguments as the kernel holds them, so no copy of argv has to be kept from main.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args{program.string()};
  // Starting at the first NUL skips the old program name. For "qm\0-v\0" start is 2, "-v" is
  // taken, then start becomes 5 and the loop ends. Empty arguments survive, and an unreadable file
  // leaves just the program.
  std::size_t start = raw.find('\0');
  while (start != std::string::npos && start + 1 < raw.size()) {
    const std::size_t end = raw.find('\0', start + 1);
    args.emplace_back(raw.substr(start + 1, end - start - 1));
    start = end;
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // These pointers reach into args, which must not change before execv.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  close_descriptors_on_exec();
  ::execv(args.front().c_str(), argv.data());
  return std::unexpected("could not start " + program.string() + ": " + std::strerror(errno));
}

}  // namespace qm::platform
