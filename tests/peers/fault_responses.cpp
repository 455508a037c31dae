/*
 * Answers one request over a TLS stream, either as asked or broken on purpose. A scripted fault
 * takes one of two paths: it swaps in another answer and sends it through write_response like a
 * normal one, or it breaks the connection itself and yields false. True is yielded only when the
 * whole message was written and the connection is to stay open.
 */
#include "peers/fault_responses.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/write.hpp>

namespace qm::peers {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
// Completions yield an error code and a result instead of throwing, so a client that hangs up in
// the middle of a write is an ordinary outcome here.
constexpr auto tuple_awaitable = asio::as_tuple(asio::use_awaitable);

std::string error_body(unsigned code) {
  return R"({"errorCode":"SCRIPTED_FAULT","httpStatus":)" + std::to_string(code) +
         R"(,"message":"scripted fault"})";
}

// A valid JSON document of about `bytes` bytes: an object holding an array of long texts.
std::string huge_json(std::size_t bytes) {
  const std::string chunk(1000, 'x');
  std::string out = R"({"padding":[)";
  out.reserve(bytes + 2048);
  bool first = true;
  // The 8 spare bytes cover the quotes, the comma and the closing "]}", so adding a text never
  // takes the document past `bytes`. For 3000 the size goes 12, 1014, 2017; a third text no longer
  // fits, and the result has 2019 bytes.
  while (out.size() + chunk.size() + 8 < bytes) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += chunk;
    out += '"';
  }
  out += "]}";
  return out;
}

std::string deep_json(std::size_t depth) {
  // Depth 3 gives [[[]]], so the text is twice `depth` bytes long; depth 0 gives an empty body.
  return std::string(depth, '[') + std::string(depth, ']');
}

http::response<http::string_body> make_response(const HttpRequest& request, unsigned status,
                                                std::string body, std::string content_type) {
  http::response<http::string_body> response{static_cast<http::status>(status), request.version()};
  response.set(http::field::server, "qm-peers");
  // Answers with 1xx, 204 or 304 must not carry a body, and prepare_payload throws if one is set,
  // so the given body and content type are dropped for them.
  if (status != 204 && status != 304 && status >= 200) {
    response.set(http::field::content_type, content_type);
    response.body() = std::move(body);
  }
  response.keep_alive(request.keep_alive());
  // Derives Content-Length from the body, so the body has to be in place by now. send_half relies
  // on this length to announce more than it sends.
  response.prepare_payload();
  return response;
}

void reset_connection(TlsStream& stream) {
  auto& socket = beast::get_lowest_layer(stream).socket();
  boost::system::error_code ignored;
  // Zero linger makes close() send a TCP reset instead of an orderly FIN, so it must be set before
  // the socket is closed.
  socket.set_option(asio::socket_base::linger(true, 0), ignored);
  socket.close(ignored);
}

asio::awaitable<void> close_cleanly(TlsStream& stream) {
  // A client that stops answering must not hold the shutdown open.
  beast::get_lowest_layer(stream).expires_after(std::chrono::milliseconds(500));
  // Sends the TLS close_notify and waits for the client's. The result is ignored because the
  // socket is closed either way.
  co_await stream.async_shutdown(tuple_awaitable);
  beast::get_lowest_layer(stream).close();
}

// Announces the whole body but sends only its first half.
asio::awaitable<void> send_half(TlsStream& stream, const HttpRequest& request,
                                const std::string& normal_body) {
  std::string body = normal_body.size() < 64 ? huge_json(256) : normal_body;
  auto response = make_response(request, 200, std::move(body), "application/json");
  http::response_serializer<http::string_body> serializer{response};
  auto [head_error, head_bytes] =
      co_await http::async_write_header(stream, serializer, tuple_awaitable);
  if (head_error) co_return;
  const auto& full = response.body();
  // Bypasses the serializer, which would send the whole body. For a 1000-byte body the head has
  // promised 1000 bytes and 500 follow; the client waits for the rest until the caller resets or
  // closes the connection.
  co_await asio::async_write(stream, asio::buffer(full.data(), full.size() / 2), tuple_awaitable);
}

}  // namespace

asio::awaitable<bool> write_response(TlsStream& stream, const HttpRequest& request,
                                     const Response& response) {
  auto message = make_response(request, response.status, response.body, response.content_type);
  auto [error, bytes] = co_await http::async_write(stream, message, tuple_awaitable);
  if (error) co_return false;
  // The answer copies the request's keep-alive setting, so a client that asked to close gets its
  // full answer first and then the TLS shutdown.
  if (!message.keep_alive()) {
    co_await close_cleanly(stream);
    co_return false;
  }
  co_return true;
}

asio::awaitable<bool> act_out_fault(TlsStream& stream, const HttpRequest& request,
                                    const Fault& fault, const std::string& normal_body) {
  // Each response is a named local before it is awaited: GCC 12 destroys a temporary that
  // stands in a co_await expression twice.
  Response answer{200, normal_body, "application/json"};
  switch (fault.kind) {
    case FaultKind::status:
      answer = Response{fault.code, fault.body.empty() ? error_body(fault.code) : fault.body,
                        "application/json"};
      break;
    case FaultKind::stall: {
      asio::steady_timer timer(co_await asio::this_coro::executor, fault.delay);
      co_await timer.async_wait(tuple_awaitable);
      // Closes the socket without a TLS shutdown, so the client sees the connection end with
      // neither an answer nor a close_notify.
      beast::get_lowest_layer(stream).close();
      co_return false;
    }
    case FaultKind::reset:
      reset_connection(stream);
      co_return false;
    case FaultKind::reset_mid_body:
      co_await send_half(stream, request, normal_body);
      reset_connection(stream);
      co_return false;
    case FaultKind::truncated_body:
      co_await send_half(stream, request, normal_body);
      co_await close_cleanly(stream);
      co_return false;
    case FaultKind::non_json_body:
      answer = Response{200,
                        "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                        "<body><h1>Bad Gateway</h1></body></html>",
                        "text/html; charset=utf-8"};
      break;
    case FaultKind::empty_ok:
      answer = Response{200, "", "application/json"};
      break;
    case FaultKind::no_content:
      answer = Response{204, "", "application/json"};
      break;
    case FaultKind::huge_body:
      answer = Response{200, huge_json(fault.amount), "application/json"};
      break;
    case FaultKind::deep_json:
      answer = Response{200, deep_json(fault.amount), "application/json"};
      break;
    // The delay is not applied here: the normal body goes out at once as a 200.
    case FaultKind::latency:
      break;
  }
  const bool keep_alive = co_await write_response(stream, request, answer);
  co_return keep_alive;
}

}  // namespace qm::peers
