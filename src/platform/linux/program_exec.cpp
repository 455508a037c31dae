#include "platform/program_exec.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace qm::platform {

std::expected<void, std::string> exec_program_with_current_arguments(
    const std::filesystem::path& program) {
  // The arguments as the kernel holds them, so no copy of argv has to be kept from main.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args{program.string()};
  std::size_t start = raw.find('\0');
  while (start != std::string::npos && start + 1 < raw.size()) {
    const std::size_t end = raw.find('\0', start + 1);
    args.emplace_back(raw.substr(start + 1, end - start - 1));
    start = end;
  }
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  ::execv(args.front().c_str(), argv.data());
  return std::unexpected("could not start " + program.string() + ": " + std::strerror(errno));
}

}  // namespace qm::platform
