// Concurrency, cancellation and lifetime: many requests at once, cancelled or abandoned
// requests, descriptors released, and the lazily built client.
#include "net/http_client.hpp"

#include "http_client_test_support.hpp"

#include "support/time_scale.hpp"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/use_future.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace qm::net {
namespace {

using namespace client_test;

// ---- concurrency, cancellation, lifetime --------------------------------------------------------

TEST(HttpClient, ManyStalledRequestsOnTwoThreadsAllComplete) {
  // Fifty transfers share two threads while the server holds each answer back for 300 ms, so
  // transfers have to wait without each keeping a thread to itself.
  TestRuntime runtime(2);
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    // The answer repeats the path that was asked for. If two transfers were mixed up, a future
    // would deliver the body of another request and the comparison below would show it.
    Reply reply = ok(r.target);
    reply.delay = 300ms;
    return reply;
  });
  const HttpClient client = local_client(runtime);
  constexpr int kRequests = 50;
  std::vector<std::future<HttpResult>> futures;
  for (int i = 0; i < kRequests; ++i) {
    // use_future returns at once, so all requests are started before the first result is awaited.
    // Waiting inside this loop would run them one after another.
    futures.push_back(client.async_send(get(server, "/r" + std::to_string(i)), asio::use_future));
  }
  for (int i = 0; i < kRequests; ++i) {
    // The wait is bounded so that a completion that never comes is reported with its index. A bare
    // get() would block the test run for good.
    ASSERT_EQ(futures[i].wait_for(testing_support::scaled(300s)), std::future_status::ready) << i;
    const HttpResult result = futures[i].get();
    ASSERT_TRUE(result.has_value()) << i << ": " << result.error().text();
    EXPECT_EQ(result->body, "/r" + std::to_string(i));
  }
  // Exactly fifty requests reached the server, so none was sent twice behind the caller's back.
  EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kRequests));
}

TEST(HttpClient, ManyBackendClientsAtOnce) {
  TestRuntime runtime(2);
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    Reply reply = ok(r.target);
    reply.delay = 100ms;
    return reply;
  });
  std::vector<std::future<HttpResult>> futures;
  for (int i = 0; i < 20; ++i) {
    const HttpClient client =
        make_client(runtime, patient(backend_client_options(TestPki::get().root.cert_pem)));
    futures.push_back(client.async_send(get(server, "/b" + std::to_string(i)), asio::use_future));
  }  // every handle dropped here: each request keeps its own client alive
  for (int i = 0; i < 20; ++i) {
    const HttpResult result = futures[i].get();
    ASSERT_TRUE(result.has_value()) << result.error().text();
    EXPECT_EQ(result->body, "/b" + std::to_string(i));
  }
  // Each client opened a connection of its own: twenty requests, twenty accepted connections.
  EXPECT_EQ(server.accepted(), 20u);
}

TEST(HttpClient, CancellingTheAwaitingOperationAbortsTheTransfer) {
  using namespace asio::experimental::awaitable_operators;
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    Reply reply = ok("late");
    // Only "/stall" hangs. Other paths are answered with "late", so the same server can show
    // afterwards that the client still works.
    if (r.target == "/stall") reply.fault = Reply::Fault::never_reply;
    return reply;
  });
  const HttpClient client = local_client(runtime);

  const auto raced =
      runtime.run([&]() -> asio::awaitable<std::variant<HttpResult, std::monostate>> {
        asio::steady_timer timer(co_await asio::this_coro::executor, 200ms);
        // The || operator cancels the loser once one side has finished, and then waits for that
        // side to end as well. The coroutine can only return if send() reacts to the cancellation.
        // Index 0 of the variant stands for the HTTP result, index 1 for the timer.
        co_return co_await (client.send(get(server, "/stall")) ||
                            timer.async_wait(asio::use_awaitable));
      }());
  EXPECT_EQ(raced.index(), 1u);  // the timer won
  // The abandoned transfer's connection is closed, not left hanging.
  EXPECT_TRUE(eventually([&] { return server.open_connections() == 0; }));

  // The client that lost a transfer is used again: cancelling one request must not spoil the
  // handle for the next.
  const HttpResult after = send(runtime, client, get(server, "/fine"));
  ASSERT_TRUE(after.has_value()) << after.error().text();
  EXPECT_EQ(after->body, "late");
}

TEST(HttpClient, CancellationSignalCompletesWithCancelled) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) {
    Reply reply;
    reply.fault = Reply::Fault::never_reply;
    return reply;
  });
  const HttpClient client = local_client(runtime);
  // The two waits aim at different moments: with 0 ms the signal follows right after the start,
  // possibly before a connection exists, and with 150 ms the request is normally waiting for its
  // answer. Both must end the same way.
  for (const auto wait : {0ms, 150ms}) {
    // The slot bound to the operation belongs to this signal, so the signal has to live until the
    // operation has completed. Each round makes a new one and collects the result before it goes
    // out of scope.
    asio::cancellation_signal signal;
    auto future = client.async_send(get(server, "/stall"),
                                    asio::bind_cancellation_slot(signal.slot(), asio::use_future));
    std::this_thread::sleep_for(wait);
    // Emitted from the io_context, as cancellation must not race the operation's own thread.
    asio::post(runtime.context(), [&] { signal.emit(asio::cancellation_type::terminal); });
    ASSERT_EQ(future.wait_for(qm::testing_support::scaled(10s)), std::future_status::ready);
    const HttpResult result = future.get();
    // Cancellation arrives as an ordinary error value with its own kind, not as an exception out
    // of get(), so callers can tell it from a timeout.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, HttpErrorKind::cancelled) << result.error().text();
  }
}

TEST(HttpClient, DroppingTheClientMidRequestLetsItFinish) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) {
    Reply reply = ok("done");
    reply.delay = 200ms;
    return reply;
  });
  // The future is declared outside the block so that it outlives the client handle.
  std::future<HttpResult> future;
  {
    const HttpClient client = local_client(runtime);
    // The server delays its answer by 200 ms, so the handle is destroyed while the request is
    // still under way. The operation itself must hold on to whatever it needs to finish.
    future = client.async_send(get(server, "/x"), asio::use_future);
  }
  const HttpResult result = future.get();
  ASSERT_TRUE(result.has_value()) << result.error().text();
  EXPECT_EQ(result->body, "done");
}

TEST(HttpClient, InvalidRequestsFailWithoutSending) {
  TestRuntime runtime;
  const HttpClient client = local_client(runtime);
  HttpRequest bad_scheme;
  // The scheme is refused as a protocol error. No server is started in this test, as neither
  // request is meant to get as far as the network.
  bad_scheme.url = "ftp://127.0.0.1/x";
  const HttpResult ftp = send(runtime, client, bad_scheme);
  ASSERT_FALSE(ftp.has_value());
  EXPECT_EQ(ftp.error().kind, HttpErrorKind::protocol) << ftp.error().text();

  HttpRequest bad_header;
  bad_header.url = "https://127.0.0.1:1/x";
  // A CR LF inside a value would end the header line and let the rest pass as a header of its own.
  // The whole request is refused; the value is not trimmed and sent.
  bad_header.headers = {{"X-Evil", "a\r\nInjected: yes"}};
  const HttpResult header = send(runtime, client, bad_header);
  ASSERT_FALSE(header.has_value());
  EXPECT_EQ(header.error().kind, HttpErrorKind::protocol);
}

#ifndef _WIN32
// Listing the directory takes a descriptor too, which shows up in the count. It is there on each
// call, so it cancels out when two counts are compared.
std::size_t open_descriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Runs a success, a reset, an oversized body, an abandoned stall and a refused connection. The
// runtime, server and clients are all local, so everything they opened should be closed on return
// and a higher descriptor count afterwards means a leak.
void exercise_every_path() {
  using namespace asio::experimental::awaitable_operators;
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    Reply reply = ok(std::string(2000, 'z'));
    if (r.target == "/reset") {
      reply.fault = Reply::Fault::reset_mid_body;
      reply.partial_bytes = 10;
    } else if (r.target == "/stall") {
      reply.fault = Reply::Fault::never_reply;
    } else if (r.target == "/big") {
      // 5000 bytes exceed the cap of 4096 set below, while the 2000 of the other answers stay
      // under it.
      reply.body.assign(5000, 'z');
    }
    return reply;
  });
  HttpClientOptions options = patient(local_client_options(TestPki::get().root.cert_pem));
  options.max_body_bytes = 4096;
  const HttpClient pooled = make_client(runtime, options);
  // make_client() takes its options by value, so this change reaches only the client built next.
  // The first one keeps reusing connections, and the loop puts both through the same requests.
  options.reuse_connections = false;
  const HttpClient fresh = make_client(runtime, options);
  for (const HttpClient& client : {pooled, fresh}) {
    EXPECT_TRUE(send(runtime, client, get(server, "/ok")).has_value());
    EXPECT_FALSE(send(runtime, client, get(server, "/reset")).has_value());
    EXPECT_FALSE(send(runtime, client, get(server, "/big")).has_value());
    runtime.run([&]() -> asio::awaitable<void> {
      asio::steady_timer timer(co_await asio::this_coro::executor, 100ms);
      // The outcome is dropped on purpose: what matters is that the timer cancels the transfer
      // after 100 ms, leaving a connection for the client to clean up.
      co_await (client.send(get(server, "/stall")) || timer.async_wait(asio::use_awaitable));
    }());
  }
  HttpRequest refused;
  refused.url = "https://127.0.0.1:" + std::to_string(closed_port()) + "/";
  EXPECT_FALSE(send(runtime, pooled, refused).has_value());
}
#endif

TEST(HttpClient, ReleasesEveryDescriptor) {
#ifdef _WIN32
  GTEST_SKIP()
      << "counts the open descriptors listed in /proc/self/fd, which Windows does not have";
#else
  exercise_every_path();  // first use sets up process-wide state (libcurl, OpenSSL)
  const std::size_t before = open_descriptors();
  // Three rounds make a leak add up: one descriptor lost per round gives a count of before + 3.
  for (int i = 0; i < 3; ++i) exercise_every_path();
  EXPECT_EQ(open_descriptors(), before);
#endif
}

TEST(LazyHttpClient, BuildsOnceForConcurrentCallers) {
  TestRuntime runtime;
  // Atomic because a builder that wrongly ran more than once could run on several threads at the
  // same time.
  std::atomic<int> builds{0};
  LazyHttpClient lazy(runtime.executor(), [&] {
    ++builds;
    std::this_thread::sleep_for(50ms);  // callers arriving meanwhile must wait
    return local_client_options(TestPki::get().root.cert_pem);
  });
  std::vector<const HttpClientOptions*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Each thread writes only the slot with its own index, and the vector is not resized
    // meanwhile, so no lock is needed. The joins below come before the slots are read.
    threads.emplace_back([&, i] {
      const auto& client = lazy.get();
      if (client) seen[i] = &client->options();
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(builds.load(), 1);
  for (const auto* options : seen) {
    ASSERT_NE(options, nullptr);
    // Addresses are compared, not contents. Separate clients with equal options would fail, so
    // this shows that all eight callers got the same one.
    EXPECT_EQ(options, seen[0]);
  }
}

TEST(LazyHttpClient, AFailedBuildStaysFailed) {
  TestRuntime runtime;
  int builds = 0;
  LazyHttpClient lazy(runtime.executor(), [&] {
    ++builds;
    // The builder itself succeeds and returns options; it is creating a client from this text that
    // fails.
    return local_client_options("garbage");
  });
  ASSERT_FALSE(lazy.get().has_value());
  // The second call must report the stored failure without running the builder again, which the
  // count of 1 confirms. A plain int will do, as both calls come from this thread.
  ASSERT_FALSE(lazy.get().has_value());
  EXPECT_EQ(builds, 1);
}

}  // namespace
}  // namespace qm::net
