/*
 * Tests how the command table finds a command by name, reads its arguments, runs its body and
 * delivers the answer. A Harness owns a runtime and a table, and its call method turns the answer
 * callback into a blocking wait. The Dispatch fixture registers commands that count their runs,
 * which lets a test tell a rejected argument from a body that ran. The concurrency and exception
 * tests register bodies of their own instead.
 */
#include "app/command_table.hpp"
#include "app/runtime.hpp"

#include <gtest/gtest.h>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <atomic>
#include <chrono>
#include <future>

namespace qm::app {
namespace {

// Drops emitted events and runs posted work at once on the calling thread, so no main loop is
// needed.
class NullApp : public AppHandle {
 public:
  void emit(std::string_view, std::string) override {}
  void post_to_main(std::function<void()> fn) override { fn(); }
};

// Dispatches one call and waits for its answer (sync or async).
struct Harness {
  // Must be declared before the table, whose initializer takes the runtime's executor.
  Runtime runtime{2};
  CommandTable table{runtime.executor()};
  NullApp app;
  std::atomic<int> bodies_run{0};

  // An empty result means that no command has this name; a command that fails gives a Reply
  // holding an error instead.
  std::optional<Reply> call(std::string name, std::string_view payload) {
    // A promise can be moved but not copied. Sharing it lets the callback be copied and keeps the
    // promise alive until the answer arrives.
    auto promise = std::make_shared<std::promise<Reply>>();
    auto future = promise->get_future();
    const bool handled =
        table.dispatch(CommandCall{std::move(name), CommandArgs::parse(payload), "main",
                                   [promise](Reply r) { promise->set_value(std::move(r)); }},
                       app);
    // Returns before the wait, since nothing would ever fulfil the future of an unknown command.
    if (!handled) return std::nullopt;
    // Waits without a time limit, so a command that never answers hangs the test rather than
    // failing it.
    return future.get();
  }
};

// A history-like async command: reads its arguments inside the task, in table order.
AsyncBody history_like(std::atomic<int>& runs) {
  return [&runs](CommandArgs args, AppHandle&) -> boost::asio::awaitable<Reply> {
    auto region = args.get<std::string>("region");
    if (!region) co_return std::unexpected(region.error());
    auto start = args.get<std::int32_t>("start");
    if (!start) co_return std::unexpected(start.error());
    // Two layers: the outer one holds a read error, the inner one says whether a year was given. A
    // missing year and a null year both end as "absent".
    auto year = args.get<std::optional<std::int32_t>>("year");
    if (!year) co_return std::unexpected(year.error());
    // Counted only after all arguments were read, so the counter stays at zero when one is
    // rejected.
    ++runs;
    co_return *region + "|" + std::to_string(*start) + "|" +
        (*year ? std::to_string(**year) : std::string("absent"));
  };
}

class Dispatch : public testing::Test {
 protected:
  void SetUp() override {
    h.table.add_async("get_history", history_like(h.bodies_run));
    h.table.add_async("get_champion_runes",
                      [this](CommandArgs args, AppHandle&) -> boost::asio::awaitable<Reply> {
                        auto id = args.get<std::uint32_t>("championId");
                        if (!id) co_return std::unexpected(id.error());
                        auto position = args.get<std::string>("position");
                        if (!position) co_return std::unexpected(position.error());
                        ++h.bodies_run;
                        co_return "[]";
                      });
    // The one synchronous command here: it returns its Reply directly, yet goes through the same
    // call path as the others.
    h.table.add_sync("set_overlay_edit_mode", [this](const CommandArgs& args, AppHandle&) -> Reply {
      auto enabled = args.get<bool>("enabled");
      if (!enabled) return std::unexpected(enabled.error());
      ++h.bodies_run;
      return "null";
    });
    h.table.add_async("import_rune_page",
                      [this](CommandArgs args, AppHandle&) -> boost::asio::awaitable<Reply> {
                        auto perks = args.get<std::vector<std::int64_t>>("selectedPerkIds");
                        if (!perks) co_return std::unexpected(perks.error());
                        ++h.bodies_run;
                        // Answers with the number of elements, which shows that the whole list was
                        // read: three ids give "3".
                        co_return std::to_string(perks->size());
                      });
  }
  // Each test gets a new fixture, so bodies_run starts from zero every time.
  Harness h;
};

TEST_F(Dispatch, NamesMatchExactly) {
  // Covers a changed capital, a space before or after, all capitals and the empty name. The
  // payload is valid, so only the name can be the reason for refusal.
  for (const char* name : {"Get_history", " get_history", "get_history ", "GET_HISTORY", ""}) {
    EXPECT_FALSE(h.call(name, R"({"region":"la1","start":0})").has_value()) << name;
  }
  EXPECT_EQ(CommandTable::not_found_text("nope"), "command `nope` not found");
  // The same payload under the exact name is handled, which rules out the payload as the cause
  // above.
  EXPECT_TRUE(h.call("get_history", R"({"region":"la1","start":0})").has_value());
}

// One call and the Reply it must give: want holds either the answer's text or the full error
// message.
struct ArgCase {
  const char* command;
  const char* payload;
  Reply want;
};

class DispatchArgs : public Dispatch, public testing::WithParamInterface<ArgCase> {};

TEST_P(DispatchArgs, ReadsOrRejectsBeforeTheBodyRuns) {
  const auto& c = GetParam();
  auto reply = h.call(c.command, c.payload);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, c.want) << c.payload;
  // An expected answer means that the body ran exactly once, an expected error that it did not get
  // past its arguments.
  EXPECT_EQ(h.bodies_run.load(), c.want.has_value() ? 1 : 0);
}

// The numbers sit at the edges of their types. 2147483648 is one more than an i32 can hold and is
// refused, while 4294967295 and 9223372036854775807 are the largest u32 and i64 and pass. A whole
// number out of range is an "invalid value"; 2.5 or a string is an "invalid type". Null counts as
// missing for a required argument, but inside a list it is a type error. A payload that is not a
// JSON object is reported as raw bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchArgs,
    testing::Values(
        ArgCase{"get_history", R"({"region":"la1","start":3})", "la1|3|absent"},
        ArgCase{"get_history", R"({"region":"la1","start":3,"year":null})", "la1|3|absent"},
        ArgCase{"get_history", R"({"region":"la1","start":3,"year":2025,"extra":[1]})",
                "la1|3|2025"},
        ArgCase{"get_history", R"({"region":"la1","start":3,"year":2.5})",
                std::unexpected(std::string("invalid argument `year` for command `get_history`: "
                                            "invalid type: floating point `2.5`, expected i32"))},
        ArgCase{"get_history", R"({"start":3})",
                std::unexpected(std::string(
                    "command `get_history` is missing the required argument `region`"))},
        ArgCase{"get_history", R"({"region":null,"start":3})",
                std::unexpected(std::string(
                    "command `get_history` is missing the required argument `region`"))},
        // The first argument in table order is the one reported.
        ArgCase{"get_history", R"({"start":"x","region":5})",
                std::unexpected(std::string("invalid argument `region` for command "
                                            "`get_history`: invalid type: integer `5`, expected "
                                            "a string"))},
        ArgCase{"get_history", R"({"region":"la1","start":2147483648})",
                std::unexpected(std::string("invalid argument `start` for command `get_history`: "
                                            "invalid value: integer `2147483648`, expected i32"))},
        ArgCase{"get_champion_runes", R"({"championId":-1,"position":"top"})",
                std::unexpected(std::string("invalid argument `championId` for command "
                                            "`get_champion_runes`: invalid value: integer `-1`, "
                                            "expected u32"))},
        ArgCase{"get_champion_runes", R"({"championId":4294967295,"position":"top"})", "[]"},
        ArgCase{"set_overlay_edit_mode", R"({"enabled":true})", "null"},
        ArgCase{"set_overlay_edit_mode", R"({"enabled":"true"})",
                std::unexpected(std::string("invalid argument `enabled` for command "
                                            "`set_overlay_edit_mode`: invalid type: string "
                                            "\"true\", expected a boolean"))},
        ArgCase{"import_rune_page", R"({"selectedPerkIds":[8005,-1,9223372036854775807]})", "3"},
        ArgCase{"import_rune_page", R"({"selectedPerkIds":[8005,null]})",
                std::unexpected(std::string("invalid argument `selectedPerkIds` for command "
                                            "`import_rune_page`: invalid type: null, expected "
                                            "i64"))},
        ArgCase{"set_overlay_edit_mode", "not json at all",
                std::unexpected(std::string("command `set_overlay_edit_mode` was called with raw "
                                            "bytes instead of named arguments, so `enabled` "
                                            "cannot be read"))},
        ArgCase{"get_history", "[1,2]",
                std::unexpected(std::string("command `get_history` was called with raw bytes "
                                            "instead of named arguments, so `region` cannot be "
                                            "read"))}));

// Each of the 300 bodies stays in flight for at least 200 ms, so the peak reaches 300 only if the
// table starts them all without making any wait for another to finish. The calls must all start
// before the first timer ends.
TEST(DispatchConcurrency, NoLimitOnCallsInFlight) {
  Harness h;
  std::atomic<int> in_flight{0}, peak{0};
  h.table.add_async("slow", [&](CommandArgs, AppHandle&) -> boost::asio::awaitable<Reply> {
    const int now = ++in_flight;
    int seen = peak.load();
    // Raises peak to now unless another body has already stored more. A failed exchange reloads
    // seen: with now at 5 and seen at 3, a peak of 7 written meanwhile makes seen 7 and ends the
    // loop.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor,
                                    std::chrono::milliseconds(200));
    // Awaiting the timer frees the thread for other bodies. A blocking sleep would hold it and
    // limit the peak to the number of threads.
    co_await timer.async_wait(boost::asio::use_awaitable);
    --in_flight;
    co_return "null";
  });
  constexpr int kCalls = 300;
  std::vector<std::future<Reply>> answers;
  for (int i = 0; i < kCalls; ++i) {
    // Every call needs its own promise, because a promise can be fulfilled only once.
    auto promise = std::make_shared<std::promise<Reply>>();
    answers.push_back(promise->get_future());
    ASSERT_TRUE(
        h.table.dispatch(CommandCall{"slow", CommandArgs{}, "main",
                                     [promise](Reply r) { promise->set_value(std::move(r)); }},
                         h.app));
  }
  // Collecting all answers first means that every body has updated the counters before peak is
  // read.
  for (auto& a : answers) EXPECT_EQ(a.get(), Reply("null"));
  EXPECT_EQ(peak.load(), kCalls);
}

TEST(DispatchErrors, ABodyThatThrowsStillAnswers) {
  Harness h;
  h.table.add_async("boom", [](CommandArgs, AppHandle&) -> boost::asio::awaitable<Reply> {
    // Thrown inside the running coroutine, so it surfaces when the table awaits the body, not when
    // the body is called.
    throw std::runtime_error("kaput");
    // Never reached, but the co_return is what makes this lambda a coroutine; without it the throw
    // would happen during the plain call.
    co_return "null";
  });
  auto reply = h.call("boom", "{}");
  ASSERT_TRUE(reply.has_value());
  // The exception's own text follows a fixed prefix, and the caller receives it as an error Reply
  // instead of waiting forever.
  EXPECT_EQ(*reply, Reply(std::unexpected(std::string("internal error: kaput"))));
}

}  // namespace
}  // namespace qm::app
