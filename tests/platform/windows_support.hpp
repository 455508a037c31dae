#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace qm::testing_support {

// The host's own name for a Windows path, where the program runs under Wine; nothing elsewhere.
std::optional<std::string> wine_unix_path(const std::filesystem::path& windows_path);

// A process started from `program` with no arguments, ended (and waited for) on destruction.
// With `output`, its standard output and error streams both go to that file.
class ChildProcess {
 public:
  explicit ChildProcess(const std::filesystem::path& program, const std::wstring& arguments = {},
                        const std::filesystem::path& output = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  bool started() const { return process_ != nullptr; }
  // Waits for it to end by itself; false when the deadline passes first.
  bool wait_for_exit(std::chrono::milliseconds deadline);
  // The exit code once it has ended.
  std::optional<unsigned long> exit_code() const;

 private:
  void* process_ = nullptr;
};

}  // namespace qm::testing_support
