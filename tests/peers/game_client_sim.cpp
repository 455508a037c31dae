/*
 * Simulates a game client by tying an HTTPS server's routes and an event socket hub to one set of
 * state: phase, session and rune pages. Route handlers and the public methods reach that state
 * from different threads, so they take state_mutex_ for it. Phase and session changes are stored
 * first and published afterwards, so a client that fetches in response to an event does not find
 * the older value. start() opens the hub, then the server, and writes the lockfile last; stop()
 * shuts the hub down before the server.
 */
#include "peers/game_client_sim.hpp"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <random>

#include "peers/event_socket.hpp"
#include "peers/gen/lcu_docs.hpp"
#include "peers/roster.hpp"
#include "peers/sim_common.hpp"

namespace qm::peers {
namespace {

using nlohmann::json;

// Packs three bytes into 24 bits and emits them as four 6-bit characters; one or two leftover
// bytes are padded with "=". "riot:" has five bytes: "rio" gives "cmlv" and "t:" gives "dDo=".
// Empty input gives empty text.
std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Comparing i + 2 with the size, rather than i with the size minus 2, keeps the unsigned
  // arithmetic from wrapping on inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to unsigned char stop bytes from 0x80 up being sign-extended, which would set the
    // higher bits of n.
    const auto n = (static_cast<unsigned char>(bytes[i]) << 16) |
                   (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                   static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  if (i + 1 == bytes.size()) {
    const auto n = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const auto n = (static_cast<unsigned char>(bytes[i]) << 16) |
                   (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

// Like the client's own: a fresh random text at every start, never a fixed one.
std::string random_password() {
  // The alphabet has no colon, so a generated password cannot add a field to the colon-separated
  // lockfile. Its 64 characters divide the range of a 32-bit random value evenly, so the modulo
  // favours none of them.
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::random_device device;
  std::string out;
  for (int i = 0; i < 22; ++i) out += kAlphabet[device() % kAlphabet.size()];
  return out;
}

// Accepts a decimal number only if it fills the whole text: "12" and "-5" parse, while "", "12a",
// "+5" and values beyond 64 bits give nullopt.
std::optional<std::int64_t> parse_id(std::string_view text) {
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

Response lcu_error(unsigned status, std::string_view message) {
  return Response::json(gen::lcu_error_json(status, message), status);
}

}  // namespace

// The password initializer reads options_, so options_ must stay declared before password_. The
// handlers registered here capture this, which ties their use to the lifetime of the object.
GameClientSim::GameClientSim(const TestCa& ca, Options options)
    : options_(std::move(options)),
      password_(options_.password.empty() ? random_password() : options_.password),
      hub_(std::make_shared<EventSocketHub>()),
      server_(make_sim_server(ca, options_.leaf, options_.port, options_.threads)),
      rune_pages_(gen::lcu_rune_pages_json()) {
  // The expected header is computed once and captured by value. That holds because password_ is
  // not changed after construction.
  server_->set_authorizer([expected = authorization()](const Request& r) {
    return r.header("authorization") == expected;
  });
  server_->set_upgrade_hook(hub_);

  server_->route("GET", std::string(kPhasePath),
                 [this](const Request&) { return Response::json(phase()); });
  server_->route("GET", std::string(kSessionPath), [this](const Request&) {
    // The lock covers both the check and the copy into the response, so end_session cannot clear
    // the session between them.
    std::lock_guard lock(state_mutex_);
    if (!session_) return lcu_error(404, "No active delegate");
    return Response::json(*session_);
  });
  server_->route(
      "GET", std::string(kSummonerRoute),
      [](const Request& r) {
        const auto id = parse_id(r.wildcard);
        if (!id) return lcu_error(400, "Invalid summoner id " + r.wildcard);
        for (const auto& player : roster()) {
          if (player.summoner_id == *id) return Response::json(gen::lcu_summoner_json(player));
        }
        return lcu_error(404, "Summoner not found");
      },
      [this](const Request& r) { return lookup_kinds(r.wildcard); });
  // Goes through rune_pages(), which copies the pages under the lock, so the JSON text is built
  // from a stable copy.
  server_->route("GET", std::string(kRunePagesPath),
                 [this](const Request&) { return Response::json(rune_pages()); });
  server_->route("PUT", std::string(kRunePageRoute), [this](const Request& r) {
    const auto id = parse_id(r.wildcard);
    // With exceptions turned off, malformed text comes back as a discarded value and is answered
    // with 400 instead of throwing out of the handler.
    const json body = json::parse(r.body, nullptr, false);
    if (!id || body.is_discarded() || !body.is_object()) return lcu_error(400, "Invalid page");
    std::lock_guard lock(state_mutex_);
    for (auto& page : rune_pages_) {
      // value() throws on anything but an object, hence the check before it. A page without an id
      // yields null, which equals no number, so it is skipped.
      if (!page.is_object() || page.value("id", json()) != *id) continue;
      if (page.value("isEditable", json()) != true) return lcu_error(400, "Page is not editable");
      // Only these four keys are copied, so a client cannot change a page's id or make it
      // editable. Keys absent from the body keep their old values, and the contains() check is
      // required because body is const and indexing it with a missing key is undefined.
      for (const char* key : {"name", "primaryStyleId", "subStyleId", "selectedPerkIds"}) {
        if (body.contains(key)) page[key] = body[key];
      }
      return Response::json(page, 201);
    }
    return lcu_error(404, "Page not found");
  });
  server_->route("GET", std::string(kApiDescriptionPath),
                 [](const Request&) { return Response::json(gen::lcu_api_description_json()); });
}

// Has to stop the server before any member is destroyed: state_mutex_ and the state it guards are
// declared after server_ and so are destroyed before it, while handlers may still use them.
GameClientSim::~GameClientSim() {
  stop();
}

std::expected<void, std::string> GameClientSim::start() {
  hub_->reopen();
  if (auto started = server_->start(); !started) return started;
  if (options_.lockfile_folder.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(options_.lockfile_folder, ec);
  // Written only after the server has started, so whoever finds the file can already connect to
  // the port in it. Truncation replaces a lockfile left by an earlier run.
  std::ofstream out(lockfile_path(), std::ios::binary | std::ios::trunc);
  out << "LeagueClient:" << ::getpid() << ':' << port() << ':' << password_ << ":https";
  // A folder that could not be created shows up here too: the stream fails to open, and flush()
  // then reports the failure.
  if (!out.flush()) return std::unexpected("write " + lockfile_path().string());
  return {};
}

void GameClientSim::stop() {
  hub_->shut_down();
  server_->stop();
  if (!options_.lockfile_folder.empty()) {
    std::error_code ignored;
    // A missing file is not an error, so stopping twice, or destroying the object after stop(), is
    // harmless for the lockfile.
    std::filesystem::remove(lockfile_path(), ignored);
  }
}

std::uint16_t GameClientSim::port() const {
  return server_->port();
}
const std::string& GameClientSim::password() const {
  return password_;
}

std::filesystem::path GameClientSim::lockfile_path() const {
  return options_.lockfile_folder / "lockfile";
}

std::string GameClientSim::authorization() const {
  return "Basic " + base64("riot:" + password_);
}

// The inner scope releases state_mutex_ before the event is published, so handlers are not blocked
// while the hub sends it.
void GameClientSim::set_phase(std::string phase) {
  {
    std::lock_guard lock(state_mutex_);
    phase_ = phase;
  }
  push_event(kPhaseTopic, {{"data", phase}, {"eventType", "Update"}, {"uri", kPhasePath}});
}

std::string GameClientSim::phase() const {
  std::lock_guard lock(state_mutex_);
  return phase_;
}

void GameClientSim::set_session(json session) {
  bool created = false;
  {
    std::lock_guard lock(state_mutex_);
    // Must be read before session_ is overwritten. The first call sends "Create" and the next
    // "Update"; after end_session() the following call sends "Create" again.
    created = !session_.has_value();
    session_ = session;
  }
  push_event(kSessionTopic, {{"data", std::move(session)},
                             {"eventType", created ? "Create" : "Update"},
                             {"uri", kSessionPath}});
}

void GameClientSim::end_session() {
  {
    std::lock_guard lock(state_mutex_);
    session_.reset();
  }
  // Sent even when no session was set; data is null because there is nothing left to describe.
  push_event(kSessionTopic, {{"data", nullptr}, {"eventType", "Delete"}, {"uri", kSessionPath}});
}

void GameClientSim::set_rune_pages(json pages) {
  std::lock_guard lock(state_mutex_);
  rune_pages_ = std::move(pages);
}

json GameClientSim::rune_pages() const {
  std::lock_guard lock(state_mutex_);
  return rune_pages_;
}

// For the phase "Lobby" the payload is {"data":"Lobby","eventType":"Update","uri":...}, sent as
// the third element after 8 and the topic. Only sockets subscribed to exactly that topic get it,
// unlike push_raw.
void GameClientSim::push_event(std::string_view topic, const json& payload) {
  hub_->publish(std::string(topic), json::array({8, topic, payload}).dump());
}

void GameClientSim::push_raw(const std::string& frame) {
  hub_->send_raw(frame);
}
void GameClientSim::ping_sockets(const std::string& payload) {
  hub_->ping(payload);
}
void GameClientSim::go_silent() {
  hub_->go_silent();
}
void GameClientSim::close_sockets() {
  hub_->close();
}
void GameClientSim::reset_sockets() {
  hub_->reset();
}
std::vector<std::string> GameClientSim::subscriptions() const {
  return hub_->subscriptions();
}
std::vector<std::string> GameClientSim::received_frames() const {
  return hub_->received_frames();
}
std::size_t GameClientSim::pings_received() const {
  return hub_->pings_received();
}
std::size_t GameClientSim::open_sockets() const {
  return hub_->open_sockets();
}

bool GameClientSim::wait_for_sockets(std::size_t count, std::chrono::milliseconds timeout) const {
  return hub_->wait_for_sockets(count, timeout);
}

bool GameClientSim::wait_for_subscriptions(std::size_t count,
                                           std::chrono::milliseconds timeout) const {
  return hub_->wait_for_subscriptions(count, timeout);
}

void GameClientSim::set_latency(std::string_view route, std::chrono::milliseconds latency) {
  server_->set_latency(std::string(route), latency);
}

FaultScript& GameClientSim::faults() {
  return server_->faults();
}
Meters& GameClientSim::meters() {
  return server_->meters();
}
RequestLog& GameClientSim::requests() {
  return server_->requests();
}

// Names the team of the looked-up summoner for the meters. The current session decides first and
// the roster is the fallback, so a summoner the roster puts in my team but the session lists under
// theirTeam counts as "summoner:their-team". An id that is malformed or unknown to both gives no
// kind.
std::vector<std::string> GameClientSim::lookup_kinds(std::string_view summoner_id) const {
  const auto id = parse_id(summoner_id);
  if (!id) return {};
  {
    std::lock_guard lock(state_mutex_);
    if (session_) {
      for (const char* team : {"myTeam", "theirTeam"}) {
        // value() turns a missing team into an empty array but throws if the session is not an
        // object, so set_session() needs an object.
        for (const auto& entry : session_->value(team, json::array())) {
          if (entry.value("summonerId", std::int64_t{0}) == *id) {
            return {
                std::string(std::string_view(team) == "myTeam" ? kLookupMyTeam : kLookupTheirTeam)};
          }
        }
      }
    }
  }
  // The roster is searched after the lock is released, since it is not part of the guarded state.
  for (const auto& player : roster()) {
    if (player.summoner_id == *id) {
      return {std::string(player.my_team ? kLookupMyTeam : kLookupTheirTeam)};
    }
  }
  return {};
}

}  // namespace qm::peers
