/*
 * Runs a callable on a pthread with a caller-chosen stack size and blocks until it returns.
 */
#include "platform/stack_thread.hpp"

#include <pthread.h>

#include <cstring>

namespace qm::platform {
namespace {

void* thread_entry(void* body) {
  (*static_cast<std::function<void()>*>(body))();
  return nullptr;
}

}  // namespace

std::expected<void, std::string> run_on_thread_with_stack(std::size_t stack_bytes,
                                                          std::function<void()> body) {
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes); error != 0) {
    return std::unexpected(std::string(std::strerror(error)));
  }
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread{};
  // The pthread calls return their error number instead of setting errno. Passing the address of
  // body is sound because the join below keeps this frame alive until the thread ends.
  if (error == 0) error = pthread_create(&thread, &attributes, &thread_entry, &body);
  pthread_attr_destroy(&attributes);
  if (error != 0) return std::unexpected(std::string(std::strerror(error)));
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace qm::platform
