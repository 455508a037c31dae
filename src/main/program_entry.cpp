/*
 * Turns run_app's outcome into an exit code: an error text or a std::exception is printed and
 * gives 101.
 */
#include "program.hpp"

#include <cstdio>
#include <exception>

namespace qm {

int program_entry() {
  try {
    if (auto ran = run_app(); !ran) {
      std::fprintf(stderr, "%s\n", ran.error().c_str());
      return 101;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fatal error: %s\n", error.what());
    return 101;
  }
  return 0;
}

}  // namespace qm
