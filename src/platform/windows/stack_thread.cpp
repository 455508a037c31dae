// Windows implementation of the start-up thread with a chosen stack size.
#include "platform/stack_thread.hpp"

#include <windows.h>

namespace qm::platform {
namespace {

// `body` points at the std::function owned by run_on_thread_with_stack, which is still waiting
// while this runs.
DWORD WINAPI thread_entry(LPVOID body) {
  (*static_cast<std::function<void()>*>(body))();
  return 0;
}

}  // namespace

std::expected<void, std::string> run_on_thread_with_stack(std::size_t stack_bytes,
                                                          std::function<void()> body) {
  // The flag makes stack_bytes the reserved size; without it the value would be the initially
  // committed size.
  HANDLE thread = CreateThread(nullptr, stack_bytes, &thread_entry, &body,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) {
    return std::unexpected("system error " + std::to_string(GetLastError()));
  }
  // The thread uses `body` in this frame, so returning earlier would leave it a dangling pointer.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return {};
}

}  // namespace qm::platform
