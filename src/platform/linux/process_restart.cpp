#include "platform/process_restart.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/identity.hpp"

namespace qm::platform {

std::expected<void, std::string> restart_current_process() {
  // The arguments as the kernel holds them, so no copy of argv has to be kept from main.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\0') {
      args.emplace_back(raw.substr(start, i - start));
      start = i + 1;
    }
  }
  if (args.empty()) args.emplace_back(app::kProductName);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  ::execv("/proc/self/exe", argv.data());
  return std::unexpected(std::string("restart failed: ") + std::strerror(errno));
}

}  // namespace qm::platform
