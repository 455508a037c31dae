/*
 * Fills the local emblem folder with the ranked tier images that are not there yet. One pass
 * creates the folder if needed, then requests the missing tiers one after another over a single
 * client and writes each accepted image to its target. A refused tier or a non-PNG answer costs
 * only that tier, while a connection, folder or write failure ends the pass. Files already written
 * stay, so a later pass fetches only the rest.
 */
#include "emblems/emblem_download.hpp"

#include "app/log.hpp"
#include "emblems/emblem_file_writer.hpp"
#include "net/http_client.hpp"
#include "net/status_text.hpp"

#include <expected>
#include <system_error>

namespace qm::emblems {

namespace {

// Looks at the path itself without following links, so a dangling link still counts as something
// there and is not replaced. A status that cannot be read counts as nothing there.
bool anything_at(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  return !error && status.type() != std::filesystem::file_type::not_found;
}

// Adds a slash only where the base lacks one: "base" and "base/" both give "base/x.png" for
// "x.png".
std::string emblem_url(const std::string& base_url, std::string_view file_name) {
  std::string url = base_url;
  if (url.empty() || url.back() != '/') url += '/';
  url += file_name;
  return url;
}

// The emblem host is public: the system's authorities, no deadline, one pooled client per pass.
net::HttpClientOptions pass_client_options(std::string extra_ca_pem) {
  net::HttpClientOptions options;
  options.trust = net::SystemTrust{std::move(extra_ca_pem)};
  options.proxy_from_environment = true;
  // A refused tier is judged by its status alone; the pass goes on without waiting for the body.
  options.read_error_bodies = false;
  return options;
}

// A captive portal or a broken mirror answers 200 with a page of its own: only a PNG is kept.
bool is_png(std::string_view bytes) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  return bytes.starts_with(kSignature);
}

// The references stay valid because download_ranked_emblems holds both objects in its own frame
// while it awaits this pass.
boost::asio::awaitable<std::expected<void, std::string>> run_pass(
    boost::asio::any_io_executor executor, const EmblemPlace& place, const EmblemSource& source) {
  auto folder = place.folder();
  if (!folder) co_return std::unexpected(folder.error());
  std::error_code error;
  if (!std::filesystem::exists(*folder, error)) {
    // This call sets the error anew, so a failed existence check above does not end the pass by
    // itself.
    std::filesystem::create_directories(*folder, error);
    if (error) co_return std::unexpected(error.message());
  }
  auto client = net::HttpClient::create(executor, pass_client_options(source.extra_ca_pem));
  if (!client) co_return std::unexpected(client.error());

  for (const std::string_view tier : kRankedTiers) {
    const std::string file_name = emblem_file_name(tier);
    const auto target = *folder / file_name;
    if (anything_at(target)) continue;
    app::log_line(app::LogStream::kOut, "Descargando emblema: " + std::string(tier));

    net::HttpRequest request;
    request.url = emblem_url(source.base_url, file_name);
    auto result = co_await client->send(std::move(request));
    const int status = result ? result->status : result.error().status;
    // A request can fail after its head has arrived, and the status is then already known. A 404
    // skips the tier even if the exchange broke off later; a 200 whose body broke off passes this
    // check and ends the pass below, as does a failure with no head.
    const bool got_head = result || result.error().response_started;
    if (got_head && (status < 200 || status > 299)) {
      app::log_error("No se pudo descargar el emblema de " + std::string(tier) + ": " +
                     net::status_text(status));
      continue;
    }
    if (!result) co_return std::unexpected(result.error().text());
    // Checked before writing, because a wrong file on disk would make later passes skip this tier.
    if (!is_png(result->body)) {
      app::log_error("No se pudo descargar el emblema de " + std::string(tier) +
                     ": la respuesta no es una imagen PNG");
      continue;
    }
    if (auto written = write_file_atomically(target, result->body); !written) {
      co_return std::unexpected(written.error());
    }
  }
  co_return std::expected<void, std::string>{};
}

}  // namespace

boost::asio::awaitable<void> download_ranked_emblems(boost::asio::any_io_executor executor,
                                                     EmblemPlace place, EmblemSource source) {
  auto pass = co_await run_pass(std::move(executor), place, source);
  // The error stops here as a log line; the caller gets no sign of whether the pass was complete.
  if (!pass) app::log_error("Error descargando emblemas: " + pass.error());
}

}  // namespace qm::emblems
