#pragma once

#include "net/client_config.hpp"
#include "net/transfer.hpp"
#include "platform/socket_watch.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <curl/curl.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace qm::net::detail {

// One libcurl multi handle (one connection cache) driven by Asio: libcurl tells us which sockets
// to watch (CURLMOPT_SOCKETFUNCTION) and when to call back (CURLMOPT_TIMERFUNCTION); we wait on
// them with async_wait and call curl_multi_socket_action. No thread ever blocks in libcurl.
// Every use of the multi handle, and every libcurl callback, happens on `strand_`.
//
// The sockets of connections are opened and closed through us (CURLOPT_OPENSOCKETFUNCTION /
// CLOSESOCKETFUNCTION), so each one is registered with the reactor exactly while it exists.
class CurlMulti : public std::enable_shared_from_this<CurlMulti> {
 public:
  using Executor = boost::asio::any_io_executor;

  static std::expected<std::shared_ptr<CurlMulti>, std::string> create(Executor executor,
                                                                       HttpClientOptions options);
  ~CurlMulti();
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;

  // Starts `request`; `handler` is called exactly once through its associated executor (or the
  // client's executor). May be called from any thread.
  void start(HttpRequest request, SendHandler handler);

  const HttpClientOptions& options() const { return config_->options; }

 private:
  struct Watch {
    Watch(boost::asio::strand<Executor> ex, curl_socket_t s, bool opened_by_us)
        : descriptor(std::move(ex)), fd(s), owned(opened_by_us) {}
    platform::SocketWatch descriptor;
    curl_socket_t fd;
    bool owned;      // opened through open_socket: we close it, libcurl never does
    int wanted = 0;  // CURL_POLL_IN / CURL_POLL_OUT bits
    bool read_waiting = false;
    bool write_waiting = false;
  };

  CurlMulti(Executor executor, std::shared_ptr<const ClientConfig> config);

  // libcurl callbacks (always on the strand).
  static int socket_callback(CURL* easy, curl_socket_t s, int what, void* self, void* socketp);
  static int timer_callback(CURLM* multi, long timeout_ms, void* self);
  static curl_socket_t open_socket(void* self, curlsocktype purpose, curl_sockaddr* address);
  static int close_socket(void* self, curl_socket_t s);

  void on_socket(curl_socket_t s, int what);
  void on_timer(long timeout_ms);
  curl_socket_t on_open(curlsocktype purpose, const curl_sockaddr& address);
  int on_close(curl_socket_t s);

  void arm(const std::shared_ptr<Watch>& watch);
  void on_ready(const std::shared_ptr<Watch>& watch, int direction,
                const boost::system::error_code& ec);
  void socket_action(curl_socket_t s, int events);
  void drain_finished();

  void add(const std::shared_ptr<Transfer>& transfer);
  void cancel(const std::shared_ptr<Transfer>& transfer);
  void finish(CURL* easy, CURLcode code);
  void complete(const std::shared_ptr<Transfer>& transfer, HttpResult result);
  static void deliver(const std::shared_ptr<Transfer>& transfer, HttpResult result,
                      const Executor& fallback);

  Executor executor_;
  boost::asio::strand<Executor> strand_;
  std::shared_ptr<const ClientConfig> config_;
  CURLM* multi_ = nullptr;
  boost::asio::steady_timer timer_;
  std::uint64_t timer_generation_ = 0;
  std::unordered_map<curl_socket_t, std::shared_ptr<Watch>> sockets_;
  // In flight: added to the multi handle and not yet finished or cancelled.
  std::unordered_map<CURL*, std::shared_ptr<Transfer>> active_;
};

}  // namespace qm::net::detail
