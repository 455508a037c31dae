/*
 * Runs the operations a page asks of the shell. A request enters through dispatch_shell_operation,
 * which sends the updater's work to the host's updater area and the rest to run_shell_operation,
 * where a table maps names to functions. Both paths check permission before reading arguments, and
 * refusals come back as error text in the reply. Table operations answer before the dispatcher
 * returns, whereas updater work takes the respond callback along and may answer later.
 */
#include "shell/shell_operations.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>

namespace qm::shell {
namespace {

using Json = nlohmann::json;
using Operation = std::function<app::Reply(const Json& args, WindowControl&, ShellHost&,
                                           std::string_view window, const PermissionList&)>;

// The error names the key and the operation because it goes back to the page as the reply.
std::expected<std::string, std::string> text_arg(const Json& args, const char* key,
                                                 std::string_view operation) {
  const auto found = args.find(key);
  if (found == args.end() || !found->is_string()) {
    return std::unexpected("invalid args `" + std::string(key) + "` for operation `" +
                           std::string(operation) + "`: expected a text");
  }
  return found->get<std::string>();
}

std::expected<int, std::string> size_arg(const Json& args, const char* key) {
  const auto found = args.find(key);
  // The type is tested before the value is read, as get throws on a non-number. Judging the range
  // as a double keeps the cast below in range: 0.5 and 100001 are refused, while 800.7 passes and
  // is cut to 800.
  if (found == args.end() || !found->is_number() || found->get<double>() < 1 ||
      found->get<double>() > 100000) {
    return std::unexpected("invalid args `" + std::string(key) +
                           "` for operation `window:set_size`: expected a positive size");
  }
  return static_cast<int>(found->get<double>());
}

// Gives actions without a result the JSON text null as their reply, so the page still receives
// valid JSON.
app::Reply done(const std::function<void()>& action) {
  action();
  return "null";
}

const std::map<std::string, Operation, std::less<>>& operations() {
  // Built on the first call and not changed afterwards. The functions capture nothing and get the
  // window, host and permissions with each call, so one table serves all windows.
  static const std::map<std::string, Operation, std::less<>> table{
      {"app:version",
       [](const Json&, WindowControl&, ShellHost& host, std::string_view, const PermissionList&) {
         // Dumping through Json adds the quotes and escapes that make the version a JSON text.
         return app::Reply(Json(host.app_version()).dump());
       }},
      {"event:listen",
       [](const Json& args, WindowControl&, ShellHost& host, std::string_view window,
          const PermissionList&) -> app::Reply {
         auto event = text_arg(args, "event", "event:listen");
         if (!event) return std::unexpected(event.error());
         // The window label comes from the dispatcher's caller, not from args, so a page cannot
         // name another window here.
         return done([&] { host.listen(window, *event); });
       }},
      {"event:unlisten",
       [](const Json& args, WindowControl&, ShellHost& host, std::string_view window,
          const PermissionList&) -> app::Reply {
         auto event = text_arg(args, "event", "event:unlisten");
         if (!event) return std::unexpected(event.error());
         return done([&] { host.unlisten(window, *event); });
       }},
      {"window:is_maximized",
       [](const Json&, WindowControl& w, ShellHost&, std::string_view, const PermissionList&) {
         return app::Reply(w.is_maximized() ? "true" : "false");
       }},
      {"window:minimize", [](const Json&, WindowControl& w, ShellHost&, std::string_view,
                             const PermissionList&) { return done([&] { w.minimize(); }); }},
      {"window:maximize", [](const Json&, WindowControl& w, ShellHost&, std::string_view,
                             const PermissionList&) { return done([&] { w.maximize(); }); }},
      {"window:toggle_maximize",
       [](const Json&, WindowControl& w, ShellHost&, std::string_view, const PermissionList&) {
         return done([&] { w.toggle_maximize(); });
       }},
      {"window:internal_toggle_maximize",
       [](const Json&, WindowControl& w, ShellHost&, std::string_view, const PermissionList&) {
         return done([&] { w.toggle_maximize(); });
       }},
      {"window:close", [](const Json&, WindowControl& w, ShellHost&, std::string_view,
                          const PermissionList&) { return done([&] { w.close(); }); }},
      {"window:start_dragging",
       [](const Json&, WindowControl& w, ShellHost&, std::string_view, const PermissionList&) {
         return done([&] { w.start_dragging(); });
       }},
      {"window:set_size",
       [](const Json& args, WindowControl& w, ShellHost&, std::string_view,
          const PermissionList&) -> app::Reply {
         auto width = size_arg(args, "width");
         if (!width) return std::unexpected(width.error());
         // Both sizes are checked before the window is touched, so a bad height does not leave a
         // new width behind.
         auto height = size_arg(args, "height");
         if (!height) return std::unexpected(height.error());
         return done([&] { w.set_size(*width, *height); });
       }},
      {"opener:open_url",
       [](const Json& args, WindowControl&, ShellHost& host, std::string_view,
          const PermissionList& permissions) -> app::Reply {
         auto url = text_arg(args, "url", "opener:open_url");
         if (!url) return std::unexpected(url.error());
         const UrlScope* scope = permissions.area_scope("opener");
         // Being allowed the operation is not enough: the address must also pass the opener scope,
         // and without such a scope every address is refused.
         if (scope == nullptr || !scope->permits(*url)) {
           return std::unexpected(opener_refusal_text(*url));
         }
         auto opened = host.open_with_system(*url);
         if (!opened) return std::unexpected(opened.error());
         return "null";
       }},
      {"process:restart",
       [](const Json&, WindowControl&, ShellHost& host, std::string_view,
          const PermissionList&) -> app::Reply {
         auto restarted = host.restart_process();
         if (!restarted) return std::unexpected(restarted.error());
         return "null";
       }},
  };
  return table;
}

// The channel a page opened for an operation's messages: a safe integer it chose, or none.
std::expected<std::optional<std::uint64_t>, std::string> channel_arg(const Json& args,
                                                                     std::string_view operation) {
  const auto found = args.find("channel");
  if (found == args.end() || found->is_null()) return std::nullopt;
  // This is 9007199254740991, the limit up to which a JavaScript number holds every integer
  // exactly; a larger id could be rounded to a different one.
  constexpr std::uint64_t largest_safe_integer = (std::uint64_t{1} << 53) - 1;
  // Negative numbers and fractions fail the unsigned test before the value is read; 0 is a valid
  // id.
  if (!found->is_number_unsigned() || found->get<std::uint64_t>() > largest_safe_integer) {
    return std::unexpected("invalid args `channel` for operation `" + std::string(operation) +
                           "`: expected a channel id");
  }
  return found->get<std::uint64_t>();
}

void run_updater_operation(const BridgeRequest& request, const Json& args,
                           std::string_view window_label, UpdaterArea& updater, ShellHost& host,
                           std::function<void(app::Reply)> respond) {
  if (request.name == "updater:check") {
    updater.check(std::move(respond));
    return;
  }
  auto version = text_arg(args, "version", request.name);
  if (!version) return respond(std::unexpected(version.error()));
  auto channel = channel_arg(args, request.name);
  if (!channel) return respond(std::unexpected(channel.error()));
  // Stays empty when the page gave no channel. The channel is opened only after the arguments have
  // passed, so a refused request opens none.
  UpdaterArea::Progress progress;
  if (*channel) progress = host.open_channel(window_label, **channel);
  // These are moved in because the request and its arguments may be gone when the answer comes.
  updater.download_and_install(std::move(*version), std::move(progress), std::move(respond));
}

// The operations of the updater area that the shell offers; the separate download and install
// are granted but offered by nothing (the pages use the one-step operation).
bool is_offered_updater_operation(std::string_view name) {
  return name == "updater:check" || name == "updater:download_and_install";
}

}  // namespace

std::string opener_refusal_text(std::string_view url) {
  return "the address `" + std::string(url) + "` is outside the opener's scope";
}

app::Reply run_shell_operation(const BridgeRequest& request, std::string_view window_label,
                               const PermissionList& permissions, WindowControl& window,
                               ShellHost& host) {
  // Permission comes before the table lookup, so an operation that is neither granted nor known
  // gets the refusal text, not the one for unknown names.
  if (auto allowed = permissions.check(request.name, window_label); !allowed) {
    return std::unexpected(allowed.error());
  }
  const auto& table = operations();
  const auto operation = table.find(request.name);
  if (operation == table.end()) {
    return std::unexpected("the shell does not offer operation `" + request.name + "`");
  }
  const Json args = Json::parse(request.args_json, nullptr, false);
  // A failed parse gives a discarded value, which is no object either, so this one test covers
  // both cases. Operations without arguments still need {}.
  if (!args.is_object()) {
    return std::unexpected("invalid args for operation `" + request.name + "`");
  }
  return operation->second(args, window, host, window_label, permissions);
}

void dispatch_shell_operation(const BridgeRequest& request, std::string_view window_label,
                              const PermissionList& permissions, WindowControl& window,
                              ShellHost& host, std::function<void(app::Reply)> respond) {
  UpdaterArea* updater = host.updater();
  // Updater names also land here when there is no updater; the table lacks them, so they end in a
  // refusal or the not-offered text.
  if (updater == nullptr || !is_offered_updater_operation(request.name)) {
    respond(run_shell_operation(request, window_label, permissions, window, host));
    return;
  }
  // Repeats the checks of run_shell_operation, which this path bypasses; a rule added there must
  // be added here too.
  if (auto allowed = permissions.check(request.name, window_label); !allowed) {
    respond(std::unexpected(allowed.error()));
    return;
  }
  const Json args = Json::parse(request.args_json, nullptr, false);
  if (!args.is_object()) {
    respond(std::unexpected("invalid args for operation `" + request.name + "`"));
    return;
  }
  run_updater_operation(request, args, window_label, *updater, host, std::move(respond));
}

}  // namespace qm::shell
