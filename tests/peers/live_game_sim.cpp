/*
 * Serves a scripted live game as JSON at one path of an HTTPS server. make_script turns the
 * options into a script, game_time() gives the moment from a clock that tests can set and run, and
 * document_at() renders the script at that moment. Options, script and clock share clock_mutex_,
 * as requests come in on the server's threads while a test changes them.
 */
#include "peers/live_game_sim.hpp"

#include <nlohmann/json.hpp>

#include "peers/gen/live_game_json.hpp"
#include "peers/roster.hpp"
#include "peers/sim_common.hpp"

namespace qm::peers {
namespace {

// The user's team is ORDER unless user_on_chaos is set, which swaps both sides. Skin ids repeat 0,
// 4, 3, 2 along the roster: index 1 gives 7 % 4 = 3, plus 1 is 4.
std::vector<gen::LiveParticipant> roster_participants(bool user_on_chaos) {
  std::vector<gen::LiveParticipant> out;
  int index = 0;
  for (const auto& player : roster()) {
    out.push_back(gen::LiveParticipant{
        .game_name = player.game_name,
        .tag_line = player.tag_line,
        .champion = &gen::champion(player.champion_id),
        .position = player.position,
        .team = player.my_team != user_on_chaos ? "ORDER" : "CHAOS",
        .skin_id = (index * 7) % 4 == 0 ? 0 : (index * 7) % 4 + 1,
    });
    ++index;
  }
  return out;
}

gen::LiveMode to_gen(LiveGameSim::Mode mode) {
  switch (mode) {
    case LiveGameSim::Mode::spectator:
      return gen::LiveMode::spectator;
    case LiveGameSim::Mode::old_client:
      return gen::LiveMode::old_client;
    case LiveGameSim::Mode::normal:
      break;
  }
  return gen::LiveMode::normal;
}

// The script is const behind a shared pointer, so a request still rendering the old one keeps it
// alive when reconfigure() swaps in another.
std::shared_ptr<const gen::LiveGameScript> make_script(const LiveGameSim::Options& options) {
  return std::make_shared<const gen::LiveGameScript>(
      roster_participants(options.user_on_chaos), local_player().cell_id, options.seed,
      options.duration, options.order_wins,
      gen::LiveVariant{.user_on_chaos = options.user_on_chaos,
                       .baron_stolen = options.baron_stolen,
                       .high_farm = options.high_farm});
}

}  // namespace

LiveGameSim::LiveGameSim(const TestCa& ca, Options options) : options_(std::move(options)) {
  script_ = make_script(options_);
  server_ = make_sim_server(ca, options_.leaf, options_.port, 2);
  server_->route("GET", std::string(kPath), [this](const Request&) {
    // Read anew for each request, so loading can be switched while the server runs. this-> is
    // needed because the constructor's parameter hides the method.
    if (this->options().loading) {
      return Response::json({{"errorCode", "RESOURCE_NOT_FOUND"},
                             {"httpStatus", 404},
                             {"implementationDetails", nlohmann::json::object()},
                             {"message", "No game data available yet"}},
                            404);
    }
    return Response::json(document());
  });
}

LiveGameSim::LiveGameSim(const TestCa& ca) : LiveGameSim(ca, Options{}) {}

LiveGameSim::~LiveGameSim() {
  stop();
}

std::expected<void, std::string> LiveGameSim::start() {
  return server_->start();
}
void LiveGameSim::stop() {
  server_->stop();
}
bool LiveGameSim::running() const {
  return server_->running();
}
std::uint16_t LiveGameSim::port() const {
  return server_->port();
}
std::string LiveGameSim::base_url() const {
  return server_->base_url();
}

void LiveGameSim::set_mode(Mode mode) {
  std::lock_guard lock(clock_mutex_);
  options_.mode = mode;
}

// The change works on a copy, so nothing is altered if it throws. Port and certificate are put
// back because the server was already built with them. The lock is held while change runs, so
// change must not call this object's methods that take it.
void LiveGameSim::reconfigure(const std::function<void(Options&)>& change) {
  std::lock_guard lock(clock_mutex_);
  Options next = options_;
  change(next);
  next.port = options_.port;
  next.leaf = options_.leaf;
  // Worked out under the lock: a request sees the old game or the new one, never half of each.
  script_ = make_script(next);
  options_ = std::move(next);
}

LiveGameSim::Options LiveGameSim::options() const {
  std::lock_guard lock(clock_mutex_);
  return options_;
}

std::shared_ptr<const gen::LiveGameScript> LiveGameSim::script() const {
  std::lock_guard lock(clock_mutex_);
  return script_;
}

// Also stops the clock: the time stands still until run_clock() is called.
void LiveGameSim::set_game_time(double seconds) {
  std::lock_guard lock(clock_mutex_);
  base_time_ = seconds;
  speed_ = 0.0;
  base_instant_ = std::chrono::steady_clock::now();
}

// Adds the time passed at the old speed before switching, so the clock never jumps: set to 100 and
// run at speed 2 for 5 s, the base becomes 110 and the new speed counts from there.
void LiveGameSim::run_clock(double speed) {
  std::lock_guard lock(clock_mutex_);
  const auto now = std::chrono::steady_clock::now();
  base_time_ += speed_ * std::chrono::duration<double>(now - base_instant_).count();
  base_instant_ = now;
  speed_ = speed;
}

double LiveGameSim::game_time() const {
  std::lock_guard lock(clock_mutex_);
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - base_instant_).count();
  return base_time_ + speed_ * elapsed;
}

double LiveGameSim::duration() const {
  return script()->duration();
}

nlohmann::json LiveGameSim::document() const {
  return document_at(game_time());
}

// All settings are copied under one lock, so they belong to the same configuration; rendering then
// runs without blocking other callers.
nlohmann::json LiveGameSim::document_at(double seconds) const {
  std::shared_ptr<const gen::LiveGameScript> script;
  Mode mode;
  bool stolen_as_text;
  std::string game_mode;
  {
    std::lock_guard lock(clock_mutex_);
    script = script_;
    mode = options_.mode;
    stolen_as_text = options_.stolen_as_text;
    game_mode = options_.game_mode;
  }
  return gen::live_game_document(*script, seconds, to_gen(mode), stolen_as_text, game_mode);
}

FaultScript& LiveGameSim::faults() {
  return server_->faults();
}
Meters& LiveGameSim::meters() {
  return server_->meters();
}
RequestLog& LiveGameSim::requests() {
  return server_->requests();
}

}  // namespace qm::peers
