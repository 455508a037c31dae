/*
 * Wires the features together: one function fills the command table, the other starts the
 * background tasks. Both take their parts from Services, and helpers supply the system's own where
 * a field is empty. Because the helpers return the same finder on each call, the commands and the
 * watcher share one game-client link.
 */
#include "wiring/program.hpp"

#include "cache/cache_commands.hpp"
#include "champ_select/champ_select_command.hpp"
#include "commands/analytics_commands.hpp"
#include "emblems/emblem_download.hpp"
#include "emblems/emblem_path.hpp"
#include "in_game/in_game_command.hpp"
#include "lcu/game_client_finder.hpp"
#include "lcu/local_client.hpp"
#include "lcu_ws/event_socket_loop.hpp"
#include "overlay/overlay_commands.hpp"
#include "platform/system.hpp"
#include "runes/rune_commands.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>

namespace qm::app {

namespace {

// Left empty in the services, the game-client link is the system's, one per process: a second
// finder would keep a second lockfile cache, a second client a second pool.
std::shared_ptr<lcu::GameClientFinder> game_client_finder_of(const Services& services) {
  if (services.game_client_finder) return services.game_client_finder;
  // Built on the first call that needs it and kept until the process ends; the language makes this
  // initialization safe across threads.
  static const auto system_finder =
      std::make_shared<lcu::GameClientFinder>(platform::make_system_game_client_locator());
  return system_finder;
}

std::shared_ptr<lcu::LocalClient> local_client_of(const Services& services) {
  if (services.local_client) return services.local_client;
  // The first call fixes the executor and the certificate. Later calls get this same client even
  // if their Services carry other values.
  static const auto system_client = std::make_shared<lcu::LocalClient>(
      services.executor, services.endpoints.game_client_root_pem);
  return system_client;
}

// Unlike the game-client link, the system's data folder object is made anew on each call; the
// table and the emblem download each get their own.
emblems::EmblemPlace emblem_place_of(const Services& services) {
  return {services.data_folder
              ? services.data_folder
              : std::shared_ptr<const platform::DataFolder>(platform::make_system_data_folder()),
          services.app_identifier};
}

}  // namespace

CommandTable build_program_command_table(const Services& services) {
  CommandTable table(services.executor);
  // Each command joins the table together with its body.
  commands::add_analytics_commands(table, services.executor, services.endpoints);
  in_game::LiveGameRetry live_game;
  // Tests whether a value is present, not whether it is non-zero, so a period of zero is passed
  // on. When empty, the default in LiveGameRetry stays.
  if (services.live_game_share_period) live_game.share_period = *services.live_game_share_period;
  in_game::add_in_game_commands(table, services.executor, services.endpoints, live_game);
  cache::add_cache_commands(table, services.executable_folder
                                       ? services.executable_folder
                                       : std::shared_ptr<const platform::ExecutableFolder>(
                                             platform::make_system_executable_folder()));
  champ_select::add_champ_select_commands(
      table, {.finder = game_client_finder_of(services),
              .local_client = local_client_of(services),
              .endpoints = std::make_shared<const Endpoints>(services.endpoints)});
  runes::add_rune_commands(table, game_client_finder_of(services), local_client_of(services));
  emblems::add_emblem_commands(table, emblem_place_of(services));
  overlay::add_overlay_commands(table, overlay::process_overlay());
  return table;
}

// The emblem download is spawned detached: nobody waits for it, and its result or an exception
// from it is discarded. The executor's context must keep running for it to make progress.
void setup_app(AppHandle& app, const Services& services) {
  // The background tasks join here as they are built: ranked emblems first, then the
  // game-client watcher. Neither start waits for the other.
  boost::asio::co_spawn(
      services.executor,
      emblems::download_ranked_emblems(
          services.executor, emblem_place_of(services),
          {services.endpoints.emblem_base_url, services.endpoints.backend_extra_ca_pem}),
      boost::asio::detached);
  // The callback holds its own shared pointer to the finder, so the finder lives as long as the
  // watcher keeps the callback, whatever happens to the Services.
  lcu_ws::start_event_socket_watcher(
      services.executor, app,
      [finder = game_client_finder_of(services)] { return finder->find_game_client(); },
      {.socket = {.game_client_root_pem = services.endpoints.game_client_root_pem}});
}

}  // namespace qm::app
