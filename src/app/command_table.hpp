#pragma once

#include "app/app_handle.hpp"
#include "app/command_args.hpp"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>

#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::app {

// A command's answer: the JSON text of its value (a command with nothing to return answers
// "null"), or its error text, which makes the page's call fail with exactly that text.
using Reply = std::expected<std::string, std::string>;
using Responder = std::function<void(Reply)>;

// One call as the shell delivers it.
struct CommandCall {
  std::string name;
  CommandArgs args;
  std::string window;  // label of the calling window
  Responder respond;   // called exactly once, from any thread
};

// Small local commands: run inline on the calling (main) thread.
using SyncBody = std::function<Reply(const CommandArgs&, AppHandle&)>;
// Network commands: a task on the runtime. The body reads its own arguments inside the task.
using AsyncBody = std::function<boost::asio::awaitable<Reply>(CommandArgs, AppHandle&)>;
// The argument keys a command reads, in the pages' spelling: what the pages' own command map must
// name too.
using ArgKeys = std::vector<std::string>;

class CommandTable {
 public:
  explicit CommandTable(boost::asio::io_context::executor_type executor)
      : executor_(std::move(executor)) {}

  void add_sync(std::string name, SyncBody body, ArgKeys arg_keys = {});
  void add_async(std::string name, AsyncBody body, ArgKeys arg_keys = {});

  // Matches the name exactly. Unknown name: returns false and leaves `call` unanswered (the shell
  // rejects it with `not_found_text`). Known: answers now (sync) or when the task ends (async)
  // and returns true at once. `app` must outlive every task started here.
  bool dispatch(CommandCall call, AppHandle& app) const;

  bool contains(std::string_view name) const;
  std::size_t size() const { return rows_.size(); }
  // Every command's name with the argument keys it reads.
  std::map<std::string, ArgKeys, std::less<>> argument_keys() const;

  static std::string not_found_text(std::string_view name);

 private:
  struct Row {
    SyncBody sync;
    AsyncBody async;
    ArgKeys arg_keys;
  };
  boost::asio::io_context::executor_type executor_;
  std::map<std::string, Row, std::less<>> rows_;
};

}  // namespace qm::app
