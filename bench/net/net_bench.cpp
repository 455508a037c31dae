// Request latency on loopback, p50/p99 per configuration, and the wall time of many stalled
// requests on a two-thread runtime (it must stay close to one stall, not their sum, since no
// runtime worker ever blocks).

#include "net/http_client.hpp"

#include "support/test_certs.hpp"
#include "support/tls_test_server.hpp"

#include <benchmark/benchmark.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
using namespace qm::net;
using Clock = std::chrono::steady_clock;

// Member order matters: the root signs the leaf, the leaf's certificate goes to the server, and io
// must exist before the guard and the threads that use it.
struct Fixture {
  test::CertificateAuthority root = test::make_authority("Bench Root");
  test::Leaf leaf =
      test::make_leaf(root, {.dns_names = {"localhost"}, .ip_addresses = {"127.0.0.1"}});
  // "/big" answers with 256 KiB and other paths with 512 bytes; "/stall" sends the small body
  // after a 300 ms delay.
  test::TlsTestServer server{
      {leaf.cert_pem, leaf.key_pem, true}, [](const test::RecordedRequest& r) {
        test::Reply reply;
        reply.body = r.target == "/big" ? std::string(256 * 1024, 'x') : std::string(512, 'x');
        if (r.target == "/stall") reply.delay = std::chrono::milliseconds(300);
        return reply;
      }};
  asio::io_context io;
  // Keeps io.run() from returning while no request is pending. Without it both workers could
  // finish before the first request is sent.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard{
      io.get_executor()};
  std::vector<std::thread> workers;

  Fixture() {
    for (int i = 0; i < 2; ++i) workers.emplace_back([this] { io.run(); });
  }
  // The guard has to go before the joins, or run() would not return and join() would wait for
  // good.
  ~Fixture() {
    guard.reset();
    for (auto& worker : workers) worker.join();
  }

  HttpClient client(HttpClientOptions options) {
    auto made = HttpClient::create(io.get_executor(), std::move(options));
    if (!made) throw std::runtime_error(made.error());
    return *made;
  }
  HttpRequest get(const std::string& path) {
    HttpRequest request;
    request.url = server.base_url() + path;
    return request;
  }
};

// Built on first use and shared by the benchmarks. They call it before their timed loops, so
// making certificates and starting the server is not measured.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Sorts the caller's samples in place and reads the value at index q * n, held to the last one.
// With 2000 samples p50 is index 1000 and p99 is index 1980.
void report_percentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  const auto at = [&](double q) {
    return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}

void run_requests(benchmark::State& state, const HttpClientOptions& options, const char* path,
                  bool client_per_request) {
  Fixture& f = fixture();
  std::optional<HttpClient> shared;
  if (!client_per_request) shared = f.client(options);
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    // With client_per_request the cost of creating the client falls inside the sample; otherwise
    // this copies the one made before the loop.
    const HttpClient client = client_per_request ? f.client(options) : *shared;
    const HttpResult result = client.async_send(f.get(path), asio::use_future).get();
    // Taken before the result is checked and before the client is destroyed, so neither is part of
    // the sample.
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (!result) {
      state.SkipWithError(result.error().text().c_str());
      // SkipWithError does not leave the loop by itself.
      break;
    }
    benchmark::DoNotOptimize(result->body.data());
  }
  report_percentiles(state, micros);
}

void BM_LocalPooledGet(benchmark::State& state) {
  run_requests(state, local_client_options(fixture().root.cert_pem), "/small", false);
}

void BM_LocalPooledGet256KiB(benchmark::State& state) {
  run_requests(state, local_client_options(fixture().root.cert_pem), "/big", false);
}

void BM_BackendFreshClientGet(benchmark::State& state) {
  // A new client, TCP connection and TLS handshake per request, as the backend rule demands.
  run_requests(state, backend_client_options(fixture().root.cert_pem), "/small", true);
}

void BM_LocalFreshConnectionGet(benchmark::State& state) {
  // New TCP connection and TLS handshake per request, but no system store to load.
  HttpClientOptions options = local_client_options(fixture().root.cert_pem);
  // The client is still shared, so what repeats is the connection and not the client's set-up.
  options.reuse_connections = false;
  run_requests(state, options, "/small", false);
}

// The 50 requests are started before the first is waited for, so their stalls overlap: near 300 ms
// if no worker blocks, against 15000 ms one after another.
void BM_FiftyStalledRequestsOnTwoThreads(benchmark::State& state) {
  Fixture& f = fixture();
  const HttpClient client = f.client(local_client_options(f.root.cert_pem));
  for (auto _ : state) {
    const auto start = Clock::now();
    std::vector<std::future<HttpResult>> futures;
    for (int i = 0; i < 50; ++i)
      futures.push_back(client.async_send(f.get("/stall"), asio::use_future));
    for (auto& future : futures) {
      if (!future.get()) state.SkipWithError("request failed");
    }
    state.counters["wall_ms"] =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Follows the loop count above and the fixture's stall delay; change them together.
    state.counters["serial_ms"] = 50 * 300;
  }
}

// Fixed counts make the sample size behind the percentiles known. At 300 requests p99 is index
// 297, the third slowest.
BENCHMARK(BM_LocalPooledGet)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_LocalPooledGet256KiB)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_LocalFreshConnectionGet)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_BackendFreshClientGet)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_FiftyStalledRequestsOnTwoThreads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
