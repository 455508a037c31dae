// Stands in for the running program: replaces itself with the program named first, passing on
// its own arguments, the way the updater's restart does. Like a program whose libraries opened
// descriptors without close-on-exec, it holds one open as descriptor 42.
#include "platform/program_exec.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int leaked = ::open("/dev/null", O_RDONLY);
  if (leaked < 0 || ::dup2(leaked, 42) != 42) return 4;
  const auto started = qm::platform::exec_program_with_current_arguments(argv[1]);
  std::fprintf(stderr, "%s\n", started.error().c_str());
  return 3;
}
