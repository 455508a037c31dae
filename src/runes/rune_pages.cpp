/*
 * Reads the game client's rune pages and overwrites one of them over its local HTTP interface.
 * Both entry points find the client's credentials first, then request the page list and check the
 * outcome in layers: no HTTP client, no response head, a status outside 2xx, an unreadable body,
 * and bad JSON. Importing goes on to choose a page id from that list and sends a PUT to it.
 * Nothing is kept between calls.
 */
#include "runes/rune_pages.hpp"

#include "app/log.hpp"
#include "net/status_text.hpp"
#include "runes/api_description.hpp"
#include "runes/body_text.hpp"

#include <limits>

namespace qm::runes {

namespace {

constexpr std::string_view kPagesPath = "/lol-perks/v1/pages";
constexpr std::string_view kApiDescriptionPath = "/swagger/v2/api-docs";
constexpr std::size_t kLoggedBodyBytes = 300;

using Sent = std::expected<net::HttpResponse, net::HttpError>;

// The status of a response head, whether or not its body could be read afterwards.
std::optional<int> status_of(const Sent& sent) {
  // A transfer that failed after the head arrived still yields its status, so callers can report
  // an HTTP error even when the body was lost.
  if (sent) return sent->status;
  if (sent.error().response_started) return sent.error().status;
  return std::nullopt;
}

bool is_success(int status) {
  return status >= 200 && status <= 299;
}

// The request is built by the caller as a named value: GCC 12 mishandles some temporaries that
// live across a co_await.
boost::asio::awaitable<std::expected<Sent, std::string>> send(lcu::LocalClient& local,
                                                              net::HttpRequest request) {
  // Two layers of failure: the outer error means no HTTP client could be built, the inner one that
  // the transfer itself failed.
  const auto& client = local.build_local_client_http_client();
  if (!client) co_return std::unexpected(client.error());
  co_return co_await client->send(std::move(request));
}

// Purely diagnostic: each failure ends it quietly and nothing is returned, so get_champion_runes
// carries on regardless.
boost::asio::awaitable<void> log_api_description(lcu::LocalClient& local,
                                                 const lcu::LcuCredentials& credentials) {
  auto request = lcu::LocalClient::make_request(credentials, "GET", kApiDescriptionPath);
  auto sent = co_await send(local, std::move(request));
  if (!sent) co_return;
  const auto status = status_of(*sent);
  if (!status) co_return;
  if (!is_success(*status)) {
    app::log_error("[swagger] HTTP " + net::status_text(*status));
    co_return;
  }
  if (!*sent) co_return;
  auto document = json::parse_value_body(body_text(**sent));
  if (document) log_rune_paths(*document);
}

}  // namespace

namespace {

// Pages without a boolean true here count as not editable. A true result also establishes that the
// page is an object, which the callers of page_id and written_by_us check first.
bool is_editable(const json::Value& page) {
  if (!page.is_object()) return false;
  const auto editable = page.find("isEditable");
  return editable != page.end() && editable->is_boolean() && editable->get<bool>();
}

// The page's "id" when it is an integer in the signed 64-bit range.
std::optional<std::int64_t> page_id(const json::Value& page) {
  const auto id = page.find("id");
  if (id == page.end()) return std::nullopt;
  if (id->is_number_unsigned()) {
    const auto value = id->get<std::uint64_t>();
    // 9223372036854775808 is one above the signed maximum; the cast would turn it negative and the
    // PUT would name a wrong page.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
  }
  if (id->is_number_integer()) return id->get<std::int64_t>();
  return std::nullopt;
}

bool written_by_us(const json::Value& page) {
  const auto name = page.find("name");
  return name != page.end() && name->is_string() &&
         name->get<std::string>().starts_with(kOwnPagePrefix);
}

}  // namespace

std::optional<std::int64_t> first_editable_page_id(const json::Value& pages) {
  if (!pages.is_array()) return std::nullopt;
  for (const auto& page : pages) {
    // The first editable page decides: if its id is unusable the result is nothing, and later
    // pages are not tried.
    if (is_editable(page)) return page_id(page);
  }
  return std::nullopt;
}

// Tries in order: the wanted page if one is named, otherwise a page with this program's name
// prefix, otherwise the first editable page.
std::optional<std::int64_t> choose_rune_page_id(const json::Value& pages,
                                                std::optional<std::int64_t> wanted) {
  if (!pages.is_array()) return std::nullopt;
  if (wanted) {
    for (const auto& page : pages) {
      if (is_editable(page) && page_id(page) == wanted) return wanted;
    }
    // No fallback here: when the named page is gone or not editable, another page must not be
    // overwritten in its place.
    return std::nullopt;
  }
  // A page this program wrote before is overwritten rather than one the player made.
  for (const auto& page : pages) {
    if (!is_editable(page) || !written_by_us(page)) continue;
    // A prefixed page without a usable id is passed over, and the search goes on.
    if (auto id = page_id(page)) return id;
  }
  return first_editable_page_id(pages);
}

// Both references are used after suspension points, so the caller must keep the objects alive
// until the coroutine finishes.
boost::asio::awaitable<std::expected<json::Value, std::string>> get_champion_runes(
    lcu::GameClientFinder& finder, lcu::LocalClient& local) {
  auto credentials = finder.find_game_client();
  if (!credentials) co_return std::unexpected(credentials.error());

  // Awaited to its end before the pages are requested, so its log lines come first and its request
  // adds to the command's time.
  co_await log_api_description(local, *credentials);

  auto request = lcu::LocalClient::make_request(*credentials, "GET", kPagesPath);
  auto sent = co_await send(local, std::move(request));
  if (!sent) co_return std::unexpected(sent.error());
  const auto status = status_of(*sent);
  if (!status) {
    co_return std::unexpected("Error obteniendo páginas de runas: " + sent->error().text());
  }
  // Tested before the body, so a 404 whose body could not be read is reported as a 404 and not as
  // a read error.
  if (!is_success(*status)) {
    co_return std::unexpected("LCU devolvió HTTP " + net::status_text(*status) +
                              " al pedir páginas de runas");
  }
  // The head reported success but the body did not arrive whole.
  if (!*sent) co_return std::unexpected(sent->error().text());

  const std::string text = body_text(**sent);
  // Logged before parsing, so the start of a body that is not valid JSON can still be seen. The
  // cut falls on a character boundary and may leave slightly fewer than 300 bytes.
  app::log_error("[lcu-runes] pages body[..300]: " +
                 std::string(utf8_prefix(text, kLoggedBodyBytes)));
  auto pages = json::parse_value_body(text);
  if (!pages) co_return std::unexpected("Error parseando páginas de runas: " + pages.error());
  co_return std::move(*pages);
}

// `update` is taken by value because it is needed only after the page list has been awaited.
boost::asio::awaitable<std::expected<void, std::string>> import_rune_page(
    lcu::GameClientFinder& finder, lcu::LocalClient& local, RunePageUpdate update,
    std::optional<std::int64_t> page) {
  auto credentials = finder.find_game_client();
  if (!credentials) co_return std::unexpected(credentials.error());

  auto request = lcu::LocalClient::make_request(*credentials, "GET", kPagesPath);
  auto sent = co_await send(local, std::move(request));
  if (!sent) co_return std::unexpected(sent.error());
  auto status = status_of(*sent);
  if (!status) {
    co_return std::unexpected("Error obteniendo páginas de runas: " + sent->error().text());
  }
  if (!is_success(*status)) {
    co_return std::unexpected("LCU HTTP " + net::status_text(*status) +
                              " al obtener páginas de runas");
  }
  if (!*sent)
    co_return std::unexpected("Error parseando páginas de runas: " + sent->error().text());
  // Parses the bytes as received, without the charset decoding get_champion_runes applies.
  auto pages = json::parse_value_body((*sent)->body);
  if (!pages) {
    co_return std::unexpected("Error parseando páginas de runas: error decoding response body: " +
                              pages.error());
  }

  // The id comes from the list just fetched, so even a page named by the caller must be present
  // and editable in it.
  const auto id = choose_rune_page_id(*pages, page);
  if (!id) co_return std::unexpected(std::string("No hay páginas de runas editables"));

  // With id 42 the request goes to /lol-perks/v1/pages/42 and replaces that page.
  auto put_request = lcu::LocalClient::make_request(
      *credentials, "PUT", std::string(kPagesPath) + "/" + std::to_string(*id),
      write_rune_page_update(update));
  auto put = co_await send(local, std::move(put_request));
  if (!put) co_return std::unexpected(put.error());
  // Only the status decides from here on: a 2xx head counts as success even if the rest of the
  // reply could not be read.
  status = status_of(*put);
  if (!status) {
    co_return std::unexpected("Error importando página de runas: " + put->error().text());
  }
  if (!is_success(*status)) {
    co_return std::unexpected("LCU HTTP " + net::status_text(*status) + " al importar runas");
  }
  co_return std::expected<void, std::string>{};
}

}  // namespace qm::runes
