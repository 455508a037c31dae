/*
 * Sends GET requests to the local game client and turns the outcomes into records or Spanish error
 * texts. The three public requests share one helper for sending and one test for refusals, then
 * sort the result in the same order: no HTTP client, refused status, no answer, broken body,
 * unreadable record. They differ in what a refusal means: a default phase, no session, or an
 * error.
 */
#include "champ_select/client_requests.hpp"

#include "net/status_text.hpp"

namespace qm::champ_select {

namespace asio = boost::asio;

namespace {

// A request to the game client as the HTTP layer ends it (so that a body that broke off can be
// told from a request that got no answer), or the text of a client that could not be built.
asio::awaitable<std::expected<net::HttpResult, std::string>> send(
    lcu::LocalClient& client, const lcu::LcuCredentials& credentials, std::string path) {
  // Two levels of failure leave this function: the outer error means nothing was sent, while the
  // inner HttpResult tells how the exchange itself ended.
  const auto& http = client.build_local_client_http_client();
  if (!http) co_return std::unexpected(http.error());
  co_return co_await http->send(lcu::LocalClient::make_request(credentials, "GET", path));
}

// True when a response head arrived with a status outside 200-299: the body does not matter.
bool refused(const net::HttpResult& result) {
  if (result) return !result->success();
  // A 404 whose body broke off is still a refusal, but a 200 whose body broke off is not, and the
  // callers report that one as a parsing failure.
  return result.error().response_started &&
         (result.error().status < 200 || result.error().status > 299);
}

// Meaningful only once refused() has returned true, since a request that got no answer has no
// status to report.
int status_of(const net::HttpResult& result) {
  return result ? result->status : result.error().status;
}

// How the HTTP layer words a body that is not the record it should be.
std::string decoding_error(const std::string& reader_error) {
  return "error decoding response body: " + reader_error;
}

}  // namespace

asio::awaitable<std::expected<std::string, std::string>> get_gameflow_phase(
    lcu::LocalClient& client, const lcu::LcuCredentials& credentials) {
  auto sent = co_await send(client, credentials, std::string("/lol-gameflow/v1/gameflow-phase"));
  if (!sent) co_return std::unexpected(std::move(sent.error()));
  // Must come before the failure checks below, or a refusal with a broken body would turn into an
  // error instead of "None".
  if (refused(*sent)) co_return std::string("None");
  if (!*sent && !sent->error().response_started) {
    co_return std::unexpected("Error conectando al cliente: " + sent->error().text());
  }
  // The head arrived with a good status but the body broke off; this gets the same text as a body
  // that is not a JSON string.
  if (!*sent) co_return std::unexpected(std::string("Error parseando gameflow"));
  auto phase = models::parse_string_from_json_body((*sent)->body);
  if (!phase) co_return std::unexpected(std::string("Error parseando gameflow"));
  co_return std::move(*phase);
}

asio::awaitable<std::expected<std::optional<models::LcuChampSelectSession>, std::string>>
get_champ_select_session(lcu::LocalClient& client, const lcu::LcuCredentials& credentials) {
  auto sent = co_await send(client, credentials, std::string("/lol-champ-select/v1/session"));
  if (!sent) co_return std::unexpected(std::move(sent.error()));
  // An empty optional inside a successful result, so the caller can tell "no champion select" from
  // a failed request.
  if (refused(*sent)) co_return std::nullopt;
  if (!*sent) {
    const auto& error = sent->error();
    if (!error.response_started) {
      co_return std::unexpected("Error conectando al cliente de League: " + error.text());
    }
    // Here the transport's own text is the cause; the decoding prefix is added only when a
    // complete body does not parse.
    co_return std::unexpected("Error parseando sesión de champ select: " + error.text());
  }
  auto session = models::parse_lcu_champ_select_session_body((*sent)->body);
  if (!session) {
    co_return std::unexpected("Error parseando sesión de champ select: " +
                              decoding_error(session.error()));
  }
  co_return std::move(*session);
}

asio::awaitable<std::expected<models::LcuSummonerInfo, std::string>> get_summoner_by_id(
    lcu::LocalClient& client, const lcu::LcuCredentials& credentials, std::int64_t summoner_id) {
  const std::string id = std::to_string(summoner_id);
  std::string path = "/lol-summoner/v1/summoners/" + id;
  auto sent = co_await send(client, credentials, std::move(path));
  if (!sent) co_return std::unexpected(std::move(sent.error()));
  // Unlike in the other two requests, a refusal is an error here, because the caller asked for one
  // particular summoner and there is no neutral answer to give.
  if (refused(*sent)) {
    co_return std::unexpected("Error HTTP " + net::status_text(status_of(*sent)) +
                              " al obtener summoner " + id);
  }
  if (!*sent) {
    const auto& error = sent->error();
    if (!error.response_started) {
      co_return std::unexpected("Error obteniendo summoner " + id + ": " + error.text());
    }
    co_return std::unexpected("Error parseando datos del summoner: " + error.text());
  }
  auto summoner = models::parse_lcu_summoner_info_body((*sent)->body);
  if (!summoner) {
    co_return std::unexpected("Error parseando datos del summoner: " +
                              decoding_error(summoner.error()));
  }
  co_return std::move(*summoner);
}

}  // namespace qm::champ_select
