/*
 * Runs the command that reads the rune pages against a simulated game client and checks three
 * results: the answer, the lines logged on the way and the requests the client received. A test
 * first shapes the client by setting its pages, giving a route a fault or stopping it, then makes
 * the call. The API description is fetched before the pages and serves the log alone, so its
 * failures must leave the answer unchanged, while a failure of the pages request becomes the
 * answer.
 */
#include "rune_fixture.hpp"

#include "peers/fault.hpp"

namespace qm::runes {
namespace {

using peers::Fault;
using peers::GameClientSim;

class GetChampionRunes : public test::RuneCommands {
 protected:
  // Keeps the order in which the lines were logged, so comparing the whole list also checks
  // sorting and finds extra lines.
  std::vector<std::string> swagger_lines() const {
    std::vector<std::string> lines;
    for (const auto& line : logs_.lines()) {
      if (line.starts_with("[swagger]")) lines.push_back(line);
    }
    return lines;
  }
  std::vector<std::string> body_lines() const {
    std::vector<std::string> lines;
    for (const auto& line : logs_.lines()) {
      if (line.starts_with("[lcu-runes]")) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(GetChampionRunes, AnswersTheClientsPagesAfterLoggingTheRunePathsOfItsApi) {
  const auto reply = get_runes();
  ASSERT_TRUE(reply) << reply.error();
  // Compared as parsed values, so the order of members does not matter here; the next check covers
  // the exact text.
  EXPECT_EQ(parse(*reply), parse(sim_->rune_pages().dump()));
  EXPECT_EQ(*reply, json::to_text(parse(*reply)));  // members in ascending key order

  EXPECT_EQ(paths_requested(),
            (std::vector<std::string>{"GET /swagger/v2/api-docs", "GET /lol-perks/v1/pages"}));
  // Ascending byte order, capitals logged as written, paths without the words left out.
  EXPECT_EQ(swagger_lines(),
            (std::vector<std::string>{
                "[swagger] /lol-perks/v1/RecommendedPagesPosition",
                "[swagger] /lol-perks/v1/currentpage",
                "[swagger] /lol-perks/v1/pages",
                "[swagger] /lol-perks/v1/pages/{id}",
                "[swagger] /lol-perks/v1/perks",
                "[swagger] /lol-perks/v1/recommended-pages/champion/{championId}/position/"
                "{position}/map/{mapId}",
                "[swagger] /lol-perks/v1/styles",
                "[swagger] /lol-rune-book/v1/Rune-Pages",
            }));
  const auto body = body_lines();
  ASSERT_EQ(body.size(), 1u);
  const std::string dumped = sim_->rune_pages().dump();
  EXPECT_EQ(body[0], "[lcu-runes] pages body[..300]: " + dumped.substr(0, 300));
}

TEST_F(GetChampionRunes, ApiDescriptionNotFoundIsOneLineAndTheAnswerStands) {
  // A queued fault meets the description request only, and the pages request that follows is
  // served normally.
  sim_->faults().push(std::string(GameClientSim::kApiDescriptionPath), Fault::http_status(404));
  const auto reply = get_runes();
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(parse(*reply), parse(sim_->rune_pages().dump()));
  EXPECT_EQ(swagger_lines(), std::vector<std::string>{"[swagger] HTTP 404 Not Found"});
}

class SilentApiDescriptionFault : public GetChampionRunes,
                                  public testing::WithParamInterface<Fault> {};

TEST_P(SilentApiDescriptionFault, LeavesNoLineAndTheAnswerStands) {
  sim_->faults().push(std::string(GameClientSim::kApiDescriptionPath), GetParam());
  const auto reply = get_runes();
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(parse(*reply), parse(sim_->rune_pages().dump()));
  EXPECT_TRUE(swagger_lines().empty());
  // The pages body is still logged, which shows that the command went on past the failed
  // description.
  EXPECT_EQ(body_lines().size(), 1u);
}

// The last two are valid JSON with status 200 but no usable paths: one has a list where an object
// of paths belongs, the other has no "paths" member. Neither may log a line or fail the command.
INSTANTIATE_TEST_SUITE_P(Faults, SilentApiDescriptionFault,
                         testing::Values(Fault::reset(), Fault::truncated_body(),
                                         Fault::non_json_body(), Fault::empty_ok(),
                                         Fault::http_status(200, R"({"paths":["/lol-perks"]})"),
                                         Fault::http_status(200, R"({"swagger":"2.0"})")));

TEST_F(GetChampionRunes, LogsAtMost300BytesWithoutSplittingACharacter) {
  // `[{"name":"` is 10 bytes: with 289 more, "ñ" takes the 300th and 301st bytes.
  sim_->set_rune_pages(json::Value::array({{{"name", std::string(289, 'a') + "ñ" + "tail"}}}));
  ASSERT_TRUE(get_runes());
  const std::string dumped = sim_->rune_pages().dump();
  ASSERT_EQ(dumped.substr(299, 2), "ñ");
  // A cut at 300 would keep the first byte of "ñ" alone, so the log stops one byte earlier, at
  // 299.
  EXPECT_EQ(body_lines(),
            std::vector<std::string>{"[lcu-runes] pages body[..300]: " + dumped.substr(0, 299)});
}

TEST_F(GetChampionRunes, ShortBodyIsLoggedWhole) {
  // The body is 190 bytes long: 17 before the name's text, 170 of text and 3 to close. Its members
  // are already in ascending key order, which is why the reply can be compared with the dump byte
  // for byte below.
  sim_->set_rune_pages(json::Value::array({{{"id", 1}, {"name", std::string(170, 'b')}}}));
  const auto reply = get_runes();
  ASSERT_TRUE(reply) << reply.error();
  const std::string dumped = sim_->rune_pages().dump();
  ASSERT_LT(dumped.size(), 300u);
  EXPECT_EQ(body_lines(), std::vector<std::string>{"[lcu-runes] pages body[..300]: " + dumped});
  EXPECT_EQ(*reply, dumped);
}

TEST_F(GetChampionRunes, EmptyListIsTheAnswer) {
  sim_->set_rune_pages(json::Value::array());
  EXPECT_EQ(get_runes(), app::Reply("[]"));
}

TEST_F(GetChampionRunes, NoClientAnswersTheFindersTextWithoutARequest) {
  sim_->stop();  // removes the lockfile, as the client does on exit
  EXPECT_EQ(get_runes(), app::Reply(std::unexpected(std::string(lcu::kClientNotFoundText))));
  // Without a lockfile there is no address to call, so the failure must come before any HTTP
  // traffic.
  EXPECT_EQ(sim_->requests().size(), 0u);
}

TEST_F(GetChampionRunes, ArgumentsAreReadBeforeAnyRequest) {
  const auto reply = call("get_champion_runes", R"({"championId":-1,"position":"MID"})");
  ASSERT_FALSE(reply);
  // Only the field's name is looked for, which leaves the rest of the wording free to change.
  EXPECT_NE(reply.error().find("championId"), std::string::npos);
  EXPECT_EQ(sim_->requests().size(), 0u);
}

// One way for the pages request to fail; `name` becomes the suffix of the test's name.
struct PagesFaultCase {
  std::string name;
  Fault fault;
  std::string error_prefix;  // the answer begins with it
};

class PagesFault : public GetChampionRunes, public testing::WithParamInterface<PagesFaultCase> {};

TEST_P(PagesFault, AnswersItsText) {
  // Standing, not queued: the HTTP client retries once on a fresh connection when a pooled one
  // turns out to be dead.
  sim_->faults().always(std::string(GameClientSim::kRunePagesPath), GetParam().fault);
  const auto reply = get_runes();
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().starts_with(GetParam().error_prefix)) << reply.error();
}

// The connection errors are cut off just before the port, which differs between runs. A body cut
// short is answered with the bare transport error, whereas the import command puts its own parsing
// text before the same failure.
INSTANTIATE_TEST_SUITE_P(
    Faults, PagesFault,
    testing::Values(
        PagesFaultCase{"Reset", Fault::reset(),
                       "Error obteniendo páginas de runas: error sending request for url "
                       "(https://127.0.0.1:"},
        PagesFaultCase{"ServerError", Fault::http_status(500),
                       "LCU devolvió HTTP 500 Internal Server Error al pedir páginas de runas"},
        PagesFaultCase{"NotFound", Fault::http_status(404),
                       "LCU devolvió HTTP 404 Not Found al pedir páginas de runas"},
        PagesFaultCase{"BodyCutShort", Fault::truncated_body(),
                       "error reading response body for url (https://127.0.0.1:"},
        PagesFaultCase{"NotJson", Fault::non_json_body(), "Error parseando páginas de runas: "},
        PagesFaultCase{"EmptyBody", Fault::empty_ok(), "Error parseando páginas de runas: "}),
    [](const auto& test_case) { return test_case.param.name; });

}  // namespace
}  // namespace qm::runes
