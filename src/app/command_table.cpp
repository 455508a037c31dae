/*
 * Keeps command bodies by name and runs the one a call asks for, passing its reply to the call's
 * responder. A sync body runs and is answered inside dispatch; an async body becomes a coroutine
 * on the executor and is answered by its completion handler. On both paths a std::exception from
 * the body becomes an error reply.
 */
#include "app/command_table.hpp"

#include <boost/asio/co_spawn.hpp>

#include <exception>

namespace qm::app {

void CommandTable::add_sync(std::string name, SyncBody body, ArgKeys arg_keys) {
  // Adding a name again replaces its row. The body left empty is how dispatch tells the two kinds
  // apart.
  rows_[std::move(name)] = Row{std::move(body), {}, std::move(arg_keys)};
}

void CommandTable::add_async(std::string name, AsyncBody body, ArgKeys arg_keys) {
  rows_[std::move(name)] = Row{{}, std::move(body), std::move(arg_keys)};
}

std::map<std::string, ArgKeys, std::less<>> CommandTable::argument_keys() const {
  std::map<std::string, ArgKeys, std::less<>> keys;
  for (const auto& [name, row] : rows_) keys.emplace(name, row.arg_keys);
  return keys;
}

bool CommandTable::contains(std::string_view name) const {
  return rows_.contains(name);
}

std::string CommandTable::not_found_text(std::string_view name) {
  return "command `" + std::string(name) + "` not found";
}

bool CommandTable::dispatch(CommandCall call, AppHandle& app) const {
  const auto it = rows_.find(call.name);
  if (it == rows_.end()) return false;
  // Must happen before the arguments move into the task, so their error texts can name the
  // command.
  call.args.set_command(call.name);

  if (it->second.sync) {
    Reply reply;
    try {
      reply = it->second.sync(call.args, app);
    } catch (const std::exception& e) {
      reply = std::unexpected(std::string("internal error: ") + e.what());
    }
    // Outside the try, so an exception from the responder does not lead to a second answer.
    call.respond(std::move(reply));
    return true;
  }

  // The task owns the call; its handle is not kept. Arguments are read inside the task.
  boost::asio::co_spawn(
      executor_,
      [body = it->second.async, args = std::move(call.args), &app]() mutable
      -> boost::asio::awaitable<Reply> { co_return co_await body(std::move(args), app); },
      [respond = std::move(call.respond)](const std::exception_ptr& error, Reply reply) {
        // After an exception the incoming reply holds no result of the body, so it is replaced.
        if (error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            reply = std::unexpected(std::string("internal error: ") + e.what());
          } catch (...) {
            reply = std::unexpected(std::string("internal error"));
          }
        }
        respond(std::move(reply));
      });
  return true;
}

}  // namespace qm::app
