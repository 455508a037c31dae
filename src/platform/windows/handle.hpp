#pragma once

#include <windows.h>

#include <memory>

namespace qm::platform::windows_impl {

// A kernel handle closed when it goes out of scope. Some calls answer failure with a null
// handle, others with INVALID_HANDLE_VALUE; neither is closed.
struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using Handle = std::unique_ptr<void, HandleCloser>;

}  // namespace qm::platform::windows_impl
