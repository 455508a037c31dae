/*
 * Hands control to program_entry and returns its result as the exit code.
 */
#include "program.hpp"

int main() {
  return qm::program_entry();
}
