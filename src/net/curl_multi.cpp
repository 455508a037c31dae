#include "net/curl_multi.hpp"

#include <boost/asio/append.hpp>
#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>

#include <chrono>
#include <utility>

namespace qm::net::detail {

namespace asio = boost::asio;

namespace {

bool global_init() {
  // curl_global_init is not safe to race with other libcurl use; a function-local static makes
  // the first client do it exactly once. Never cleaned up: clients live until the process ends.
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

}  // namespace

std::expected<std::shared_ptr<CurlMulti>, std::string> CurlMulti::create(
    Executor executor, HttpClientOptions options) {
  if (!global_init()) return std::unexpected(std::string("libcurl could not be initialised"));
  auto config = ClientConfig::prepare(std::move(options));
  if (!config) return std::unexpected(config.error());
  std::shared_ptr<CurlMulti> core(
      new CurlMulti(std::move(executor), std::make_shared<const ClientConfig>(std::move(*config))));
  if (core->multi_ == nullptr) return std::unexpected(std::string("curl_multi_init failed"));
  return core;
}

CurlMulti::CurlMulti(Executor executor, std::shared_ptr<const ClientConfig> config)
    : executor_(std::move(executor)),
      strand_(asio::make_strand(executor_)),
      config_(std::move(config)),
      multi_(curl_multi_init()),
      timer_(strand_) {
  if (multi_ == nullptr) return;
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlMulti::socket_callback);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, static_cast<void*>(this));
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlMulti::timer_callback);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, static_cast<void*>(this));
  // libcurl's default cache holds four connections per transfer still running, so a burst of
  // parallel requests (a team's summoner lookups) closed most of its connections as the burst
  // drained and the next burst paid the TLS handshakes again. Keep idle ones like a pool does.
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 64L);
}

CurlMulti::~CurlMulti() {
  // No transfer is in flight (each one holds us alive), so only pooled connections remain;
  // libcurl closes them through close_socket.
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
  for (auto& [fd, watch] : sockets_) {
    boost::system::error_code ignored;
    if (watch->owned) {
      watch->descriptor.close(ignored);
    } else {
      watch->descriptor.release();
    }
  }
  sockets_.clear();
}

void CurlMulti::start(HttpRequest request, SendHandler handler) {
  auto transfer = std::make_shared<Transfer>(shared_from_this(), config_);
  transfer->handler.emplace(std::move(handler));
  transfer->work.emplace(asio::prefer(asio::get_associated_executor(*transfer->handler, executor_),
                                      asio::execution::outstanding_work.tracked));

  if (auto configured = transfer->configure(std::move(request)); !configured) {
    deliver(transfer, std::unexpected(std::move(configured.error())), executor_);
    return;
  }
  CURL* easy = transfer->easy();
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &CurlMulti::open_socket);
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, static_cast<void*>(this));
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlMulti::close_socket);
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, static_cast<void*>(this));

  auto slot = asio::get_associated_cancellation_slot(*transfer->handler);
  if (slot.is_connected()) {
    // Holds only weak references: a signal emitted after completion finds nothing to do.
    slot.assign([weak_self = weak_from_this(), weak_transfer = std::weak_ptr<Transfer>(transfer),
                 strand = strand_](asio::cancellation_type type) {
      if ((type & (asio::cancellation_type::terminal | asio::cancellation_type::partial |
                   asio::cancellation_type::total)) == asio::cancellation_type::none) {
        return;
      }
      asio::post(strand, [weak_self, weak_transfer] {
        auto self = weak_self.lock();
        auto target = weak_transfer.lock();
        if (self && target) self->cancel(target);
      });
    });
  }
  asio::post(strand_, [self = shared_from_this(), transfer] { self->add(transfer); });
}

void CurlMulti::add(const std::shared_ptr<Transfer>& transfer) {
  if (transfer->completed) return;
  if (transfer->cancel_requested) {
    complete(transfer, std::unexpected(transfer->cancelled_error()));
    return;
  }
  if (const CURLMcode rc = curl_multi_add_handle(multi_, transfer->easy()); rc != CURLM_OK) {
    complete(transfer,
             std::unexpected(transfer->error_with(HttpErrorKind::other, curl_multi_strerror(rc))));
    return;
  }
  active_.emplace(transfer->easy(), transfer);
}

void CurlMulti::cancel(const std::shared_ptr<Transfer>& transfer) {
  transfer->cancel_requested = true;
  const auto it = active_.find(transfer->easy());
  if (it == active_.end()) return;  // not added yet (add will see the flag) or already done
  active_.erase(it);
  curl_multi_remove_handle(multi_, transfer->easy());
  complete(transfer, std::unexpected(transfer->cancelled_error()));
}

void CurlMulti::finish(CURL* easy, CURLcode code) {
  const auto it = active_.find(easy);
  if (it == active_.end()) return;
  std::shared_ptr<Transfer> transfer = std::move(it->second);
  active_.erase(it);
  curl_multi_remove_handle(multi_, easy);
  complete(transfer, transfer->outcome(code));
}

void CurlMulti::complete(const std::shared_ptr<Transfer>& transfer, HttpResult result) {
  deliver(transfer, std::move(result), executor_);
}

void CurlMulti::deliver(const std::shared_ptr<Transfer>& transfer, HttpResult result,
                        const Executor& fallback) {
  if (transfer->completed || !transfer->handler) return;
  transfer->completed = true;
  SendHandler handler(std::move(*transfer->handler));
  transfer->handler.reset();
  auto work = std::move(transfer->work);
  transfer->work.reset();
  // Never resumes the caller inline (that would run its code inside our strand): posted to the
  // client's executor, from where post dispatches it to the handler's own executor, if any.
  asio::post(fallback, asio::append(std::move(handler), std::move(result)));
}

// ---- libcurl callbacks ------------------------------------------------------------------------

int CurlMulti::socket_callback(CURL*, curl_socket_t s, int what, void* self, void*) {
  static_cast<CurlMulti*>(self)->on_socket(s, what);
  return 0;
}

int CurlMulti::timer_callback(CURLM*, long timeout_ms, void* self) {
  static_cast<CurlMulti*>(self)->on_timer(timeout_ms);
  return 0;
}

curl_socket_t CurlMulti::open_socket(void* self, curlsocktype purpose, curl_sockaddr* address) {
  return static_cast<CurlMulti*>(self)->on_open(purpose, *address);
}

int CurlMulti::close_socket(void* self, curl_socket_t s) {
  return static_cast<CurlMulti*>(self)->on_close(s);
}

curl_socket_t CurlMulti::on_open(curlsocktype purpose, const curl_sockaddr& address) {
  if (purpose != CURLSOCKTYPE_IPCXN) return CURL_SOCKET_BAD;
  const curl_socket_t fd =
      platform::open_stream_socket(address.family, address.socktype, address.protocol);
  if (fd == platform::kBadSocket) return CURL_SOCKET_BAD;
  if (const auto stale = sockets_.find(fd); stale != sockets_.end()) {
    // A number libcurl closed on its own (its resolver's wake-up pipe) and the kernel reused.
    stale->second->descriptor.release();
    sockets_.erase(stale);
  }
  auto watch = std::make_shared<Watch>(strand_, fd, true);
  boost::system::error_code ec;
  platform::assign_socket_watch(watch->descriptor, fd, ec);
  if (ec) {
    platform::close_native_socket(fd);
    return CURL_SOCKET_BAD;
  }
  sockets_[fd] = std::move(watch);
  return fd;
}

int CurlMulti::on_close(curl_socket_t s) {
  const auto it = sockets_.find(s);
  if (it == sockets_.end() || !it->second->owned) return platform::close_native_socket(s);
  const auto watch = std::move(it->second);
  sockets_.erase(it);
  // Deregisters from the reactor, closes the descriptor, and aborts pending waits.
  boost::system::error_code ec;
  watch->descriptor.close(ec);
  return ec ? -1 : 0;
}

void CurlMulti::on_socket(curl_socket_t s, int what) {
  auto it = sockets_.find(s);
  if (what == CURL_POLL_REMOVE) {
    if (it == sockets_.end()) return;
    it->second->wanted = 0;
    if (!it->second->owned) {
      it->second->descriptor.release();  // aborts its waits; libcurl closes the socket itself
      sockets_.erase(it);
    }
    // An owned socket stays registered until close_socket; its pending waits see wanted == 0.
    return;
  }
  std::shared_ptr<Watch> watch;
  if (it != sockets_.end() && it->second->owned) {
    watch = it->second;
  } else {
    // Not opened through us: libcurl may have closed and reused the number without a REMOVE in
    // between, so register it afresh every time it is named.
    if (it != sockets_.end()) {
      it->second->descriptor.release();
      sockets_.erase(it);
    }
    watch = std::make_shared<Watch>(strand_, s, false);
    boost::system::error_code ec;
    platform::assign_socket_watch(watch->descriptor, s, ec);
    if (ec) return;
    sockets_[s] = watch;
  }
  watch->wanted = what;
  arm(watch);
}

void CurlMulti::on_timer(long timeout_ms) {
  const std::uint64_t generation = ++timer_generation_;
  if (timeout_ms < 0) {
    timer_.cancel();
    return;
  }
  timer_.expires_after(std::chrono::milliseconds(timeout_ms));
  timer_.async_wait(asio::bind_executor(
      strand_, [weak_self = weak_from_this(), generation](const boost::system::error_code& ec) {
        if (ec) return;
        auto self = weak_self.lock();
        if (!self || generation != self->timer_generation_) return;
        self->socket_action(CURL_SOCKET_TIMEOUT, 0);
      }));
}

// ---- driving ----------------------------------------------------------------------------------

void CurlMulti::arm(const std::shared_ptr<Watch>& watch) {
  const auto wait = [this, &watch](auto type, int direction) {
    watch->descriptor.async_wait(
        type, asio::bind_executor(strand_, [weak_self = weak_from_this(), watch,
                                            direction](const boost::system::error_code& ec) {
          if (direction == CURL_POLL_IN) {
            watch->read_waiting = false;
          } else {
            watch->write_waiting = false;
          }
          if (auto self = weak_self.lock()) self->on_ready(watch, direction, ec);
        }));
  };
  if ((watch->wanted & CURL_POLL_IN) && !watch->read_waiting) {
    watch->read_waiting = true;
    wait(platform::kWaitRead, CURL_POLL_IN);
  }
  if ((watch->wanted & CURL_POLL_OUT) && !watch->write_waiting) {
    watch->write_waiting = true;
    wait(platform::kWaitWrite, CURL_POLL_OUT);
  }
}

void CurlMulti::on_ready(const std::shared_ptr<Watch>& watch, int direction,
                         const boost::system::error_code& ec) {
  if (ec == asio::error::operation_aborted) return;
  const auto current = [this, &watch] {
    const auto it = sockets_.find(watch->fd);
    return it != sockets_.end() && it->second == watch;
  };
  if (!current() || !(watch->wanted & direction)) return;
  if (ec) {
    // The descriptor itself failed; let libcurl find out, and wait for it to name it again.
    socket_action(watch->fd, CURL_CSELECT_ERR);
    return;
  }
  socket_action(watch->fd, direction == CURL_POLL_IN ? CURL_CSELECT_IN : CURL_CSELECT_OUT);
  if (current()) arm(watch);
}

void CurlMulti::socket_action(curl_socket_t s, int events) {
  int running = 0;
  curl_multi_socket_action(multi_, s, events, &running);
  drain_finished();
}

void CurlMulti::drain_finished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message is invalid once the handle is removed: copy what we need first.
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    finish(easy, code);
  }
}

}  // namespace qm::net::detail
