// Adds a line to the file named by its argument at each start; restarts itself after the first.
#include "platform/process_restart.hpp"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int starts = 0;
  {
    std::ifstream in(argv[1]);
    for (std::string line; std::getline(in, line);) ++starts;
  }
  std::ofstream(argv[1], std::ios::app) << "start\n";
  if (starts > 0) return 0;
  const auto failed = qm::platform::restart_current_process();
  std::cerr << failed.error() << '\n';
  return 1;
}
