#pragma once

#include "app/command_table.hpp"

#include <expected>
#include <functional>
#include <string>

namespace qm::shell {

// The updater area of the shell's operations, as the pages reach it: the check, the
// download-and-install with its progress, and the restart into whatever was installed. The
// program implements it over its self-updater; without one the shell offers no updater
// operation. Every method may be called from any thread.
class UpdaterArea {
 public:
  // The answer of an operation, given once, from any thread.
  using Respond = std::function<void(app::Reply)>;
  // One progress message (JSON text) for the page's channel, in order, from any thread.
  using Progress = std::function<void(std::string message_json)>;

  virtual ~UpdaterArea() = default;

  // Answers the update record {"version", "date", "notes"} when the update manifest offers a
  // newer version, else null.
  virtual void check(Respond respond) = 0;

  // Downloads, verifies and installs the update to `version` that a check has found; progress
  // goes to `progress` (when set) as {"event": "Started" | "Progress" | "Finished", "data": ...}.
  // Answers null once installed.
  virtual void download_and_install(std::string version, Progress progress, Respond respond) = 0;

  // Replaces the running program with the version installed last, or with a fresh start of
  // itself when nothing was installed. Answers only when that fails.
  virtual std::expected<void, std::string> restart() = 0;
};

}  // namespace qm::shell
