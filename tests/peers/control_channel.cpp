/*
 * Runs a small request-and-reply service on a Unix socket and offers a blocking client for it.
 * open() prepares the socket file, spawns the accept loop on a private io_context and starts the
 * one thread that runs it; the loop then starts a serve() coroutine for each connection. Since a
 * single thread runs them all, handler calls never overlap, and a slow handler holds up every
 * connection. control_request() drives a context of its own on the caller's thread and speaks the
 * same newline-ended format.
 */
#include "peers/control_channel.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <istream>
#include <thread>

namespace qm::peers {
namespace {

namespace asio = boost::asio;
using local = asio::local::stream_protocol;

// Requests are short commands; a longer line is a client gone wrong.
constexpr std::size_t kMaxLine = 64 * 1024;

// Answers one connection until a read or write fails. The handler is held by reference, so the
// State that owns it must outlive this coroutine. If kMaxLine bytes hold no newline the read
// fails, and the connection ends without a reply.
asio::awaitable<void> serve(local::socket socket, const ControlChannel::Handler& handler) {
  // Lives outside the loop because one read may bring in several lines; what follows the first
  // newline waits here for the next round.
  asio::streambuf buffer(kMaxLine);
  for (;;) {
    auto read = asio::async_read_until(socket, buffer, '\n', asio::as_tuple(asio::use_awaitable));
    auto [error, length] = co_await std::move(read);
    if (error) co_return;
    // length counts the newline: "ping\r\n" gives 6, and the two pops below leave "ping".
    std::string line(length, '\0');
    std::istream(&buffer).read(line.data(), static_cast<std::streamsize>(length));
    line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // reply stays in the coroutine frame, so its bytes remain valid while the write is pending.
    std::string reply = handler(line) + "\n";
    auto write =
        asio::async_write(socket, asio::buffer(reply), asio::as_tuple(asio::use_awaitable));
    auto [write_error, written] = co_await std::move(write);
    if (write_error) co_return;
  }
}

asio::awaitable<void> accept_loop(local::acceptor& acceptor,
                                  const ControlChannel::Handler& handler) {
  for (;;) {
    auto accept = acceptor.async_accept(asio::as_tuple(asio::use_awaitable));
    auto [error, socket] = co_await std::move(accept);
    // An accept error ends the loop, while connections already handed to serve() go on.
    if (error) co_return;
    asio::co_spawn(acceptor.get_executor(), serve(std::move(socket), handler), asio::detached);
  }
}

}  // namespace

// The member order matters: acceptor is built from io and must follow it, and handler precedes io
// so that it outlives coroutines still suspended when io is destroyed.
struct ControlChannel::State {
  std::filesystem::path path;
  Handler handler;
  asio::io_context io;
  local::acceptor acceptor{io};
  std::thread thread;
};

ControlChannel::ControlChannel(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::expected<std::unique_ptr<ControlChannel>, std::string> ControlChannel::open(
    const std::filesystem::path& path, Handler handler) {
  auto state = std::make_unique<State>();
  state->path = path;
  state->handler = std::move(handler);
  std::error_code ignored;
  // bind() fails on a path that exists, so the old file has to go first; its absence is no error.
  std::filesystem::remove(path, ignored);  // a socket left by an earlier run
  boost::system::error_code error;
  const local::endpoint endpoint(path.string());
  state->acceptor.open(endpoint.protocol(), error);
  if (!error) state->acceptor.bind(endpoint, error);
  // Owner-only: whoever can connect moves the simulators.
  if (!error) {
    std::error_code mode_error;
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, mode_error);
    if (mode_error) error = boost::system::error_code(mode_error);
  }
  // Listening comes last: until then a connect is refused, so nobody gets in before the mode is
  // set.
  if (!error) state->acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) return std::unexpected("control socket " + path.string() + ": " + error.message());
  asio::co_spawn(state->io, accept_loop(state->acceptor, state->handler), asio::detached);
  // The thread takes the address of io inside the heap-allocated State, which stays put when the
  // unique_ptr is moved below. The pending accept keeps run() from returning for lack of work.
  state->thread = std::thread([io = &state->io] { io->run(); });
  return std::unique_ptr<ControlChannel>(new ControlChannel(std::move(state)));
}

ControlChannel::~ControlChannel() {
  // A handler call in progress finishes before the join returns; only after that may the State it
  // uses be destroyed.
  state_->io.stop();
  if (state_->thread.joinable()) state_->thread.join();
  std::error_code ignored;
  std::filesystem::remove(state_->path, ignored);
}

std::expected<std::string, std::string> control_request(const std::filesystem::path& path,
                                                        std::string_view line,
                                                        std::chrono::milliseconds timeout) {
  asio::io_context io;
  local::socket socket(io);
  std::string reply;
  std::string failure;
  const std::string request = std::string(line) + "\n";
  asio::co_spawn(
      io,
      [&]() -> asio::awaitable<void> {
        const local::endpoint endpoint(path.string());
        auto connect = socket.async_connect(endpoint, asio::as_tuple(asio::use_awaitable));
        auto [error] = co_await std::move(connect);
        if (error) {
          failure = "connect " + path.string() + ": " + error.message();
          co_return;
        }
        auto write =
            asio::async_write(socket, asio::buffer(request), asio::as_tuple(asio::use_awaitable));
        auto [write_error, written] = co_await std::move(write);
        if (write_error) {
          failure = "send: " + write_error.message();
          co_return;
        }
        // Room for a reply of 64 * 64 KiB = 4 MiB; a longer one fails the read.
        asio::streambuf buffer(kMaxLine * 64);
        auto read =
            asio::async_read_until(socket, buffer, '\n', asio::as_tuple(asio::use_awaitable));
        auto [read_error, length] = co_await std::move(read);
        if (read_error) {
          failure = "no answer: " + read_error.message();
          co_return;
        }
        reply.resize(length);
        std::istream(&buffer).read(reply.data(), static_cast<std::streamsize>(length));
        reply.pop_back();
      },
      asio::detached);
  // run_for() returns early once the coroutine has ended, which leaves the context stopped. A
  // context that is not stopped means the time ran out; the limit covers connect, send and reply
  // together.
  io.run_for(timeout);
  if (!io.stopped() && failure.empty()) failure = "no answer in time";
  if (!failure.empty()) return std::unexpected(failure);
  return reply;
}

}  // namespace qm::peers
