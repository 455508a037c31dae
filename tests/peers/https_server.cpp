/*
 * Runs an HTTPS server for tests on its own threads. start() builds the TLS context, the acceptor
 * and the io_context; accept_loop spawns one serve coroutine per connection, which reads requests
 * in turn. For each one, answer lets plan pick the route, fault and delay, waits, runs the
 * handler, then writes the response or acts out the fault. Routes, latencies, authorizer and
 * upgrade hook are shared between threads under config_mutex and may change while the server runs;
 * lifecycle_mutex keeps start() and stop() apart.
 */
#include "peers/https_server.hpp"

#include <algorithm>
#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <cctype>
#include <map>
#include <mutex>
#include <thread>

#include "peers/fault_responses.hpp"
#include "peers/websocket_upgrade.hpp"

namespace qm::peers {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
// Awaited operations hand back their error code in a tuple instead of throwing, so the coroutines
// can test it and end quietly.
constexpr auto tuple_awaitable = asio::as_tuple(asio::use_awaitable);
// Big enough for any body a client of ours sends; the limit only guards the simulator.
constexpr std::uint64_t kBodyLimit = std::uint64_t{64} << 20;

struct RouteEntry {
  std::string method;
  std::string pattern;
  HttpsServer::Handler handler;
  HttpsServer::Kinds kinds;
};

bool pattern_matches(std::string_view pattern, std::string_view path, std::string* wildcard) {
  if (!pattern.empty() && pattern.back() == '*') {
    const auto prefix = pattern.substr(0, pattern.size() - 1);
    if (!path.starts_with(prefix)) return false;
    if (wildcard != nullptr) *wildcard = std::string(path.substr(prefix.size()));
    return true;
  }
  return pattern == path;
}

// Header names are stored in lower case, so a lookup works whatever case the client sent; of a
// repeated header the last value stays. received_at is stamped once the body has been read in
// full, not when the first bytes came in.
Request to_request(const HttpRequest& message) {
  Request request;
  request.method = std::string(message.method_string());
  request.target = std::string(message.target());
  split_target(request);
  for (const auto& field : message) {
    std::string name(field.name_string());
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    request.headers[name] = std::string(field.value());
  }
  request.body = message.body();
  request.received_at = std::chrono::steady_clock::now();
  return request;
}

Response error_response(unsigned status, std::string_view message) {
  return Response{status,
                  R"({"errorCode":"RPC_ERROR","httpStatus":)" + std::to_string(status) +
                      R"(,"message":")" + std::string(message) + R"("})",
                  "application/json"};
}

}  // namespace

struct HttpsServer::Impl {
  explicit Impl(Options opts) : options(std::move(opts)), port(options.port) {}

  // What one request resolves to, copied out of the shared configuration.
  struct Dispatch {
    std::optional<RouteEntry> route;
    bool method_mismatch = false;
    std::chrono::milliseconds latency{0};
  };

  // Takes the first route, in the order added, that fits both path and method. A path match with
  // the wrong method is only noted, since a later entry may have the same pattern for another
  // method: with GET and then POST on one pattern, a POST passes over the first and lands on the
  // second. The entry is copied so that its handler can run without config_mutex.
  Dispatch dispatch(Request& request) {
    std::lock_guard lock(config_mutex);
    Dispatch out;
    for (const auto& entry : routes) {
      std::string wildcard;
      if (!pattern_matches(entry.pattern, request.path, &wildcard)) continue;
      if (entry.method != request.method) {
        out.method_mismatch = true;
        continue;
      }
      request.route = entry.pattern;
      request.wildcard = std::move(wildcard);
      out.route = entry;
      out.method_mismatch = false;
      break;
    }
    // Latency is looked up by pattern, not by path, and a route's own value replaces the one for
    // "*" rather than adding to it.
    const std::string latency_key = out.route ? out.route->pattern : "";
    if (auto it = latencies.find(latency_key); it != latencies.end())
      out.latency = it->second;
    else if (auto any = latencies.find("*"); any != latencies.end())
      out.latency = any->second;
    return out;
  }

  asio::awaitable<void> accept_loop() {
    for (;;) {
      // Each connection gets its own strand, so its coroutine never runs on two threads at once
      // although several threads run the context.
      auto [error, socket] =
          co_await acceptor->async_accept(asio::make_strand(*ioc), tuple_awaitable);
      if (error) {
        if (!acceptor->is_open()) co_return;
        continue;
      }
      // Headers and body leave in separate writes; without this the body would wait for the
      // client's delayed acknowledgement (~40 ms), which no real server makes its callers pay.
      boost::system::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      auto executor = socket.get_executor();
      asio::co_spawn(executor, serve(std::move(socket)), asio::detached);
    }
  }

  // Carries one connection from handshake to close. An error just ends the coroutine, which
  // destroys the stream and its socket with it.
  asio::awaitable<void> serve(tcp::socket socket) {
    TlsStream stream(beast::tcp_stream(std::move(socket)), *ssl_context);
    auto [handshake_error] =
        co_await stream.async_handshake(ssl::stream_base::server, tuple_awaitable);
    // Comes before the error check so that failed handshakes reach the meters as well.
    meters.on_handshake(!handshake_error);
    if (handshake_error) co_return;

    // Lives outside the loop because a read may already have pulled in bytes of the next request.
    beast::flat_buffer buffer;
    for (;;) {
      // A parser takes one message only, so each turn needs a new one.
      http::request_parser<http::string_body> parser;
      parser.body_limit(kBodyLimit);
      // The header is read on its own so that an Expect can be answered before the body arrives;
      // the read below goes on with the same parser and buffer.
      auto [head_error, head_bytes] =
          co_await http::async_read_header(stream, buffer, parser, tuple_awaitable);
      if (head_error) co_return;
      // A client that asks first (curl does for larger bodies) would otherwise wait a second.
      if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
        const http::response<http::empty_body> go_on{http::status::continue_, 11};
        auto [continue_error, continue_bytes] =
            co_await http::async_write(stream, go_on, tuple_awaitable);
        if (continue_error) co_return;
      }
      auto [read_error, bytes] = co_await http::async_read(stream, buffer, parser, tuple_awaitable);
      if (read_error) co_return;
      HttpRequest message = parser.release();
      Request request = to_request(message);

      // An upgrade request never returns to the loop: the hook takes over the stream, or the
      // client is refused and the connection ends. Routes, faults and latencies play no part here,
      // but the request is still logged and counted.
      if (beast::websocket::is_upgrade(message)) {
        // Copied in a scope of their own so that config_mutex is not held across a co_await, after
        // which another thread may resume the coroutine. The shared pointer keeps the hook alive
        // while it runs, even if set_upgrade_hook() replaces it.
        std::shared_ptr<UpgradeHook> hook_copy;
        Authorizer authorize;
        {
          std::lock_guard lock(config_mutex);
          hook_copy = hook;
          authorize = authorizer;
        }
        log.add(request);
        meters.on_request(request.path);
        if (hook_copy && (!authorize || authorize(request))) {
          co_await hook_copy->run(stream, message, request);
          co_return;
        }
        const Response refusal = error_response(hook_copy ? 401 : 404, "no socket here");
        co_await write_response(stream, message, refusal);
        co_return;
      }
      const bool keep_alive = co_await answer(stream, message, request);
      if (!keep_alive) co_return;
    }
  }

  // Everything about one request that needs no waiting, worked out outside the coroutine:
  // GCC 12 mishandles temporaries and try blocks inside coroutine bodies.
  struct Plan {
    Response response;
    std::optional<RouteEntry> route;
    // Set only for a fault that is to be acted out; a latency fault is folded into delay instead.
    std::optional<Fault> fault;
    std::chrono::milliseconds delay{0};
    // The names the request counts under while in flight: the route pattern, or the bare path if
    // no route took it, then those the route's Kinds adds.
    std::vector<std::string> kinds;
    bool answered = false;  // the response is final: refused, or no such route
  };

  // The order matters. dispatch comes first so that the logged request carries its route and
  // wildcard. Logging and counting come before any refusal, so refused requests show up too. The
  // authorizer is asked before the route is checked, so a client it refuses gets 401 even for an
  // unknown path. The fault is taken last, so a refused request does not use up a scripted one.
  void plan(Request& request, Plan& out) {
    Dispatch found = dispatch(request);
    Authorizer authorize;
    {
      // Copied so that the authorizer is called without config_mutex; it may be slow or call one
      // of the setters itself.
      std::lock_guard lock(config_mutex);
      authorize = authorizer;
    }
    log.add(request);
    meters.on_request(request.path);
    out.kinds.push_back(found.route ? found.route->pattern : request.path);
    if (found.route && found.route->kinds) {
      for (auto& kind : found.route->kinds(request)) out.kinds.push_back(std::move(kind));
    }
    if (authorize && !authorize(request)) {
      out.response = error_response(401, "Unauthorized");
      out.answered = true;
      return;
    }
    if (!found.route) {
      out.response = found.method_mismatch ? error_response(405, "Method Not Allowed")
                                           : error_response(404, "No route for " + request.path);
      out.answered = true;
      return;
    }
    out.route = std::move(found.route);
    out.fault = faults.take(request.route);
    out.delay = found.latency;
    // The request is answered normally after the longer wait: a route latency of 100 ms and a
    // fault of 50 ms make 150 ms.
    if (out.fault && out.fault->kind == FaultKind::latency) {
      out.delay += out.fault->delay;
      out.fault.reset();
    }
    // A stall skips the route's latency and goes straight to act_out_fault.
    if (out.fault && out.fault->kind == FaultKind::stall) out.delay = std::chrono::milliseconds(0);
  }

  // Call it only when plan() left answered false, since it relies on route being set. Faults other
  // than the two that break off a body do not need the handler's response, so the handler is not
  // run and has no side effects.
  static void run_handler(Plan& plan, const Request& request) {
    const bool needs_answer = !plan.fault || plan.fault->kind == FaultKind::reset_mid_body ||
                              plan.fault->kind == FaultKind::truncated_body;
    if (!needs_answer) return;
    try {
      plan.response = plan.route->handler(request);
    } catch (const std::exception& error) {
      plan.response = error_response(500, error.what());
    }
  }

  asio::awaitable<bool> answer(TlsStream& stream, const HttpRequest& message, Request& request) {
    Plan planned;
    plan(request, planned);
    // Lives until the coroutine ends, so the request counts as in flight through the delay, the
    // handler and the write.
    Meters::Flight flight(meters, planned.kinds);
    bool keep_alive = false;
    if (planned.answered) {
      keep_alive = co_await write_response(stream, message, planned.response);
      co_return keep_alive;
    }
    // The timer holds up this connection only; the thread is free for others meanwhile. The
    // handler runs afterwards, so its answer shows the state at the end of the delay.
    if (planned.delay.count() > 0) {
      asio::steady_timer timer(co_await asio::this_coro::executor, planned.delay);
      co_await timer.async_wait(tuple_awaitable);
    }
    run_handler(planned, request);
    if (planned.fault) {
      keep_alive = co_await act_out_fault(stream, message, *planned.fault, planned.response.body);
    } else {
      keep_alive = co_await write_response(stream, message, planned.response);
    }
    co_return keep_alive;
  }

  Options options;
  // First the requested port, then the one start() bound. It survives stop(), which is how a
  // restart gets the same port again.
  std::atomic<std::uint16_t> port;
  std::mutex config_mutex;
  std::vector<RouteEntry> routes;
  std::map<std::string, std::chrono::milliseconds, std::less<>> latencies;
  Authorizer authorizer;
  std::shared_ptr<UpgradeHook> hook;
  FaultScript faults;
  Meters meters;
  RequestLog log;

  std::mutex lifecycle_mutex;
  bool running = false;
  std::unique_ptr<ssl::context> ssl_context;
  // Declared after meters, so it is destroyed before them: coroutines that die with the context
  // still release their Flight into live meters.
  std::unique_ptr<asio::io_context> ioc;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::vector<std::thread> threads;
};

HttpsServer::HttpsServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

HttpsServer::~HttpsServer() {
  stop();
}

// May be called while the server runs; the route counts from the next dispatched request on.
void HttpsServer::route(std::string method, std::string pattern, Handler handler, Kinds kinds) {
  std::lock_guard lock(impl_->config_mutex);
  impl_->routes.push_back(
      RouteEntry{std::move(method), std::move(pattern), std::move(handler), std::move(kinds)});
}

void HttpsServer::set_latency(std::string pattern, std::chrono::milliseconds latency) {
  std::lock_guard lock(impl_->config_mutex);
  impl_->latencies.insert_or_assign(std::move(pattern), latency);
}

void HttpsServer::set_authorizer(Authorizer authorizer) {
  std::lock_guard lock(impl_->config_mutex);
  impl_->authorizer = std::move(authorizer);
}

void HttpsServer::set_upgrade_hook(std::shared_ptr<UpgradeHook> hook) {
  std::lock_guard lock(impl_->config_mutex);
  impl_->hook = std::move(hook);
}

// Does nothing if already running. A failure leaves running false and no thread started, so the
// call can be repeated.
std::expected<void, std::string> HttpsServer::start() {
  std::lock_guard lock(impl_->lifecycle_mutex);
  if (impl_->running) return {};
  auto& impl = *impl_;
  const int thread_count = std::max(1, impl.options.threads);

  try {
    impl.ssl_context = std::make_unique<ssl::context>(ssl::context::tls_server);
    impl.ssl_context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                                  ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                                  ssl::context::no_tlsv1_1);
    impl.ssl_context->use_certificate_chain(
        asio::buffer(impl.options.leaf.cert_pem.data(), impl.options.leaf.cert_pem.size()));
    impl.ssl_context->use_private_key(
        asio::buffer(impl.options.leaf.key_pem.data(), impl.options.leaf.key_pem.size()),
        ssl::context::pem);
  } catch (const std::exception& error) {
    return std::unexpected(std::string("TLS set-up: ") + error.what());
  }

  impl.ioc = std::make_unique<asio::io_context>(thread_count);
  impl.acceptor = std::make_unique<tcp::acceptor>(asio::make_strand(*impl.ioc));
  const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), impl.port.load());
  boost::system::error_code error;
  impl.acceptor->open(endpoint.protocol(), error);
  // reuse_address lets a restart bind the port while old connections linger in TIME_WAIT. Each
  // step runs only if the one before succeeded, so error keeps the first failure.
  if (!error) impl.acceptor->set_option(asio::socket_base::reuse_address(true), error);
  if (!error) impl.acceptor->bind(endpoint, error);
  if (!error) impl.acceptor->listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    impl.acceptor.reset();
    impl.ioc.reset();
    return std::unexpected("listen on 127.0.0.1:" + std::to_string(endpoint.port()) + ": " +
                           error.message());
  }
  impl.port = impl.acceptor->local_endpoint().port();

  // Queued before the threads start, because run() returns as soon as its context has no work; the
  // pending accept then keeps it going.
  asio::co_spawn(impl.acceptor->get_executor(), impl.accept_loop(), asio::detached);
  for (int i = 0; i < thread_count; ++i) {
    impl.threads.emplace_back([ioc = impl.ioc.get()] { ioc->run(); });
  }
  impl.running = true;
  return {};
}

// The threads are joined before the acceptor and the context go, as run() still uses both. A held
// request does not delay this, but a handler already running does. Never call it from a handler:
// the thread would have to join itself.
void HttpsServer::stop() {
  std::lock_guard lock(impl_->lifecycle_mutex);
  auto& impl = *impl_;
  if (!impl.running) return;
  // An acceptor must not be used from two threads at once, so the close is posted to its strand.
  // If the context stops before the post runs, the reset below closes it.
  asio::post(impl.acceptor->get_executor(), [acceptor = impl.acceptor.get()] {
    boost::system::error_code ignored;
    acceptor->close(ignored);
  });
  impl.ioc->stop();
  for (auto& thread : impl.threads) thread.join();
  impl.threads.clear();
  impl.acceptor.reset();
  // Destroying the context destroys every pending connection with its socket.
  impl.ioc.reset();
  impl.ssl_context.reset();
  impl.running = false;
}

bool HttpsServer::running() const {
  std::lock_guard lock(impl_->lifecycle_mutex);
  return impl_->running;
}

std::uint16_t HttpsServer::port() const {
  return impl_->port.load();
}

std::string HttpsServer::base_url() const {
  return "https://127.0.0.1:" + std::to_string(port());
}

// The script, the meters and the log belong to the server, not to one run, so their contents carry
// over a stop() and start().
FaultScript& HttpsServer::faults() {
  return impl_->faults;
}
Meters& HttpsServer::meters() {
  return impl_->meters;
}
RequestLog& HttpsServer::requests() {
  return impl_->log;
}

}  // namespace qm::peers
