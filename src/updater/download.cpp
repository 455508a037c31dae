/*
 * Streams one HTTP response body into a file from a coroutine. download_to_file opens the file
 * first, then sends a request whose sink shares a Receiver with it: on_head judges the response
 * before a byte is written, on_piece saves and reports each chunk. A callback that refuses stores
 * its reason in the Receiver and returns false. After the transfer the coroutine closes the file
 * and settles on one outcome: the sink's error, the client's error, a failed write or success. A
 * failure can leave a partly written file behind.
 */
#include "updater/download.hpp"

#include "net/http_client.hpp"
#include "net/status_text.hpp"

#include <boost/asio/this_coro.hpp>

#include <fstream>
#include <memory>
#include <optional>

namespace qm::updater {

namespace {

using namespace std::chrono_literals;

// Shared by the coroutine and the body sink, which runs on the client's strand; the coroutine
// reads it only once the transfer has completed.
struct Receiver {
  std::ofstream out;
  std::optional<UpdateError> error;
  ProgressCallback progress;
  std::uint64_t max_bytes = 0;

  // An empty callback is allowed; calling an empty std::function would throw.
  void report(const DownloadEvent& event) const {
    if (progress) progress(event);
  }
};

std::string too_large_text(std::uint64_t max_bytes) {
  return "the update is larger than the limit of " + std::to_string(max_bytes) + " bytes";
}

net::HttpClientOptions download_options(const DownloadTarget& target) {
  net::HttpClientOptions options;
  options.trust = net::SystemTrust{target.extra_ca_pem};
  options.connect_timeout = 10s;
  // A large download on a slow line may take long: only a stall ends it.
  options.stall_timeout = 60s;
  options.reuse_connections = false;
  // on_head can only judge a declared length. A body that declares none is held to the cap here,
  // and an overrun comes back as body_too_large.
  options.max_body_bytes = static_cast<std::size_t>(target.max_bytes);
  options.proxy_from_environment = true;
  options.max_https_redirects = 5;
  return options;
}

net::BodySink sink_into(const std::shared_ptr<Receiver>& receiver) {
  net::BodySink sink;
  sink.on_head = [receiver](const net::ResponseHead& head) {
    if (head.status < 200 || head.status > 299) {
      receiver->error = UpdateError{UpdateErrorKind::network, "the update download answered " +
                                                                  net::status_text(head.status)};
      return false;
    }
    // With a cap of 100, a declared length of 100 passes and 101 is refused before DownloadStarted
    // is reported. A missing length passes.
    if (head.content_length && *head.content_length > receiver->max_bytes) {
      receiver->error =
          UpdateError{UpdateErrorKind::too_large, too_large_text(receiver->max_bytes)};
      return false;
    }
    receiver->report(DownloadStarted{head.content_length});
    return true;
  };
  sink.on_piece = [receiver](std::string_view piece) {
    receiver->out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    // The stream buffers, so a failure seen here may belong to an earlier piece, or show up only
    // at close. The error state stays set once raised.
    if (!receiver->out) {
      receiver->error = UpdateError{UpdateErrorKind::install,
                                    "the update could not be saved: the disk refused the data"};
      return false;
    }
    receiver->report(DownloadProgress{piece.size()});
    return true;
  };
  return sink;
}

}  // namespace

boost::asio::awaitable<std::expected<void, UpdateError>> download_to_file(
    DownloadTarget target, ProgressCallback progress) {
  // Shared ownership, because the sink's callbacks keep their own references to it inside the
  // request.
  auto receiver = std::make_shared<Receiver>();
  receiver->progress = std::move(progress);
  receiver->max_bytes = target.max_bytes;
  receiver->out.open(target.file, std::ios::binary | std::ios::trunc);
  if (!receiver->out) {
    co_return std::unexpected(UpdateError{
        UpdateErrorKind::install,
        "the update could not be saved: " + target.file.string() + " cannot be created"});
  }

  auto executor = co_await boost::asio::this_coro::executor;
  auto client = net::HttpClient::create(executor, download_options(target));
  if (!client) {
    co_return std::unexpected(UpdateError{UpdateErrorKind::network,
                                          "the update could not be downloaded: " + client.error()});
  }
  net::HttpRequest request;
  request.url = target.url;
  request.body_sink = sink_into(receiver);
  // Only named values in co_await expressions: GCC 12 destroys temporaries there twice.
  auto result = co_await client->send(std::move(request));
  // Closing flushes what is still buffered and records a failure in the stream state, so it has to
  // come before the fail() check below.
  receiver->out.close();
  // The sink's own reason goes first: it says more than the client's account of a transfer that
  // was refused midway.
  if (receiver->error) co_return std::unexpected(std::move(*receiver->error));
  if (!result) {
    if (result.error().kind == net::HttpErrorKind::body_too_large) {
      co_return std::unexpected(
          UpdateError{UpdateErrorKind::too_large, too_large_text(target.max_bytes)});
    }
    co_return std::unexpected(UpdateError{
        UpdateErrorKind::network, "the update could not be downloaded: " + result.error().text()});
  }
  if (receiver->out.fail()) {
    co_return std::unexpected(UpdateError{
        UpdateErrorKind::install, "the update could not be saved: the disk refused the data"});
  }
  receiver->report(DownloadFinished{});
  co_return std::expected<void, UpdateError>{};
}

}  // namespace qm::updater
