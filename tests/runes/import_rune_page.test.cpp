/*
 * Runs the command that imports a rune page against a simulated game client and checks which page
 * it overwrites and what it sends. An import reads the client's page list, chooses a target and
 * sends one PUT to that page's address; success is answered with "null". The target is the page
 * named by the "pageId" argument, else an editable page whose name begins with the program's
 * prefix, else the first editable page. Tests set the list or a fault before the call, then judge
 * the recorded PUT requests and the reply.
 */
#include "rune_fixture.hpp"

#include "peers/fault.hpp"
#include "runes/rune_pages.hpp"

#include <fstream>

namespace qm::runes {
namespace {

using peers::Fault;
using peers::GameClientSim;

class ImportRunePage : public test::RuneCommands {
 protected:
  // Leaves out the request that reads the list, so the size of the result is the number of writes
  // and an empty result means no page was touched.
  std::vector<peers::Request> puts() const {
    std::vector<peers::Request> out;
    for (const auto& request : sim_->requests().all()) {
      if (request.method == "PUT") out.push_back(request);
    }
    return out;
  }
};

TEST_F(ImportRunePage, WritesThePageOverTheFirstEditableOne) {
  // Taken before the import, because the import changes the list that the simulated client holds.
  const auto pages = sim_->rune_pages();
  std::int64_t first_editable = 0;
  for (const auto& page : pages) {
    if (page["isEditable"] == true) {
      first_editable = page["id"].get<std::int64_t>();
      break;
    }
  }
  // Zero stands for "none found", so a default list without an editable page stops the test here
  // instead of giving a misleading path below.
  ASSERT_NE(first_editable, 0);

  EXPECT_EQ(import(), app::Reply("null"));
  const auto sent = puts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].path, "/lol-perks/v1/pages/" + std::to_string(first_editable));
  // Compared as exact text, which fixes the ascending order of the members too. "isEditable" is
  // added by the command and keeps the written page editable for the next import.
  EXPECT_EQ(sent[0].body, R"({"isEditable":true,"name":"Mi página","primaryStyleId":8100,)"
                          R"("selectedPerkIds":[8112,8139],"subStyleId":8300})");
  EXPECT_EQ(sent[0].header("content-type"), std::string("application/json"));
  // The list has to be read first, since the PUT address is built from an id found in it.
  EXPECT_EQ(paths_requested().front(), "GET /lol-perks/v1/pages");
  // The client took it.
  for (const auto& page : sim_->rune_pages()) {
    if (page["id"] == first_editable) {
      EXPECT_EQ(page["name"], "Mi página");
    }
  }
}

TEST_F(ImportRunePage, EmptyPerksAndNameAreSentAsGiven) {
  // Style ids are passed on without a range check: -1 and the largest signed 64-bit number both
  // arrive unchanged. An empty perk list and an empty name are no errors either.
  EXPECT_EQ(import(R"({"primaryStyleId":-1,"subStyleId":9223372036854775807,)"
                   R"("selectedPerkIds":[],"name":""})"),
            app::Reply("null"));
  const auto sent = puts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"isEditable":true,"name":"","primaryStyleId":-1,)"
                          R"("selectedPerkIds":[],"subStyleId":9223372036854775807})");
}

TEST_F(ImportRunePage, NameIsWrittenAsAJsonText) {
  EXPECT_EQ(import(R"({"primaryStyleId":1,"subStyleId":2,"selectedPerkIds":[3],)"
                   R"("name":"a\"b\\c\nd"})"),
            app::Reply("null"));
  const auto sent = puts();
  ASSERT_EQ(sent.size(), 1u);
  // The body is parsed before the comparison, so the test asks for the same characters (a quote, a
  // backslash and a line break) and not for one particular way of escaping them.
  EXPECT_EQ(parse(sent[0].body)["name"], "a\"b\\c\nd");
}

// One page list and the page an import without "pageId" must pick from it.
struct ChoiceCase {
  std::string name;
  std::string pages;                      // JSON text the client answers
  std::optional<std::string> put_target;  // nullopt: no page is usable
};

class PageChoice : public ImportRunePage, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(PageChoice, FirstEditablePageDecides) {
  sim_->set_rune_pages(parse(GetParam().pages));
  const auto reply = import();
  const auto sent = puts();
  if (GetParam().put_target) {
    EXPECT_EQ(reply, app::Reply("null"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/lol-perks/v1/pages/" + *GetParam().put_target);
  } else {
    EXPECT_EQ(reply, app::Reply(std::unexpected(std::string("No hay páginas de runas editables"))));
    // Having no usable page is an error for the user, and nothing may be written in that case.
    EXPECT_TRUE(sent.empty());
  }
}

// Only the JSON value true makes a page editable, so "true", 1, null and a missing member are
// passed over until id 5. The first editable page then decides alone: with the ids 12.5 and 7 the
// search ends at 12.5 and finds nothing, although 7 would be usable. The largest id accepted is
// 9223372036854775807; one more no longer fits a signed 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageChoice,
    testing::Values(
        ChoiceCase{"SecondIsTheFirstEditable",
                   R"([{"isEditable":false,"id":1},{"isEditable":true,"id":42}])", "42"},
        ChoiceCase{"OnlyTheJsonTrueCounts",
                   R"([{"isEditable":"true","id":1},{"isEditable":1,"id":2},{"id":3},)"
                   R"({"isEditable":null,"id":4},{"isEditable":true,"id":5}])",
                   "5"},
        ChoiceCase{"NegativeIdIsAccepted", R"([{"isEditable":true,"id":-3}])", "-3"},
        ChoiceCase{"LargestId", R"([{"isEditable":true,"id":9223372036854775807}])",
                   "9223372036854775807"},
        ChoiceCase{"Empty", "[]", std::nullopt},
        ChoiceCase{"NoneEditable", R"([{"isEditable":false,"id":1}])", std::nullopt},
        ChoiceCase{"FractionalIdStopsTheSearch",
                   R"([{"isEditable":true,"id":12.5},{"isEditable":true,"id":7}])", std::nullopt},
        ChoiceCase{"TextIdStopsTheSearch",
                   R"([{"isEditable":true,"id":"7"},{"isEditable":true,"id":7}])", std::nullopt},
        ChoiceCase{"MissingIdStopsTheSearch", R"([{"isEditable":true},{"isEditable":true,"id":7}])",
                   std::nullopt},
        ChoiceCase{"IdBeyondTheRange", R"([{"isEditable":true,"id":9223372036854775808}])",
                   std::nullopt},
        ChoiceCase{"NotAList", R"({"isEditable":true,"id":7})", std::nullopt}),
    [](const auto& test_case) { return test_case.param.name; });

// The simulated client cannot hold such a list, so this one is asked of the choice alone.
TEST(FirstEditablePageId, ElementsThatAreNotObjectsAreSkipped) {
  // A number, a null, a text and a nested list come before the only object, and none of them may
  // end the search or throw.
  EXPECT_EQ(
      first_editable_page_id(
          json::parse_value_body(R"([5,null,"page",[true],{"isEditable":true,"id":8}])").value()),
      8);
}

// A page this program wrote before, or the page the player was shown, is replaced rather than
// the first editable page, which may be one the player made.
struct TargetCase {
  std::string name;
  std::string pages;                      // JSON text the client answers
  // Inserted into the payload as it stands, so "null" sends an explicit JSON null while "" leaves
  // the member out.
  std::string page_id;                    // the "pageId" argument as JSON, "" for none
  std::optional<std::string> put_target;  // nullopt: nothing is written
};

class PageTarget : public ImportRunePage, public testing::WithParamInterface<TargetCase> {};

TEST_P(PageTarget, ChoosesTheOwnOrTheNamedPage) {
  sim_->set_rune_pages(parse(GetParam().pages));
  // Left without its closing brace so that "pageId" can be added before the object is closed. The
  // imported name carries the program's prefix but matches no listed page in full, so a match
  // rests on the prefix alone.
  std::string payload = R"({"primaryStyleId":8100,"subStyleId":8300,"selectedPerkIds":[1],)"
                        R"("name":"Quillmere — Ahri")";
  if (!GetParam().page_id.empty()) payload += R"(,"pageId":)" + GetParam().page_id;
  payload += "}";
  const auto reply = import(payload);
  const auto sent = puts();
  if (GetParam().put_target) {
    EXPECT_EQ(reply, app::Reply("null"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/lol-perks/v1/pages/" + *GetParam().put_target);
  } else {
    EXPECT_EQ(reply, app::Reply(std::unexpected(std::string("No hay páginas de runas editables"))));
    EXPECT_TRUE(sent.empty());
  }
}

// Each page rules out a simpler choice: 1 has the prefix but is not editable, 2 is editable but
// lacks the prefix, 3 is the first with both, and 4 shows that the earlier of two matches wins.
const std::string kMixedPages = R"([{"isEditable":false,"id":1,"name":"Quillmere — Zed"},)"
                                R"({"isEditable":true,"id":2,"name":"Mine"},)"
                                R"({"isEditable":true,"id":3,"name":"Quillmere — Garen"},)"
                                R"({"isEditable":true,"id":4,"name":"Quillmere — Lux"}])";

// A page with the prefix but an unusable id is skipped, so "x" gives way to 9, unlike the search
// for the first editable page, which stops at a bad id. The prefix counts only at the start of a
// name. A named page is binding: when 1 is not editable or 77 is absent, the import fails and does
// not fall back to page 3, which would overwrite a page nobody asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageTarget,
    testing::Values(TargetCase{"OwnEditablePageBeforeTheFirstEditable", kMixedPages, "", "3"},
                    TargetCase{
                        "NoOwnPageTakesTheFirstEditable",
                        R"([{"isEditable":true,"id":2,"name":"Mine"},{"isEditable":true,"id":5}])",
                        "", "2"},
                    TargetCase{"PrefixMustBeginTheName",
                               R"([{"isEditable":true,"id":2,"name":"Mine"},)"
                               R"({"isEditable":true,"id":6,"name":"My Quillmere — page"}])",
                               "", "2"},
                    TargetCase{"OwnPageWithoutUsableIdIsPassedOver",
                               R"([{"isEditable":true,"id":2,"name":"Mine"},)"
                               R"({"isEditable":true,"id":"x","name":"Quillmere — A"},)"
                               R"({"isEditable":true,"id":9,"name":"Quillmere — B"}])",
                               "", "9"},
                    TargetCase{"NullPageIdIsNoPageId", kMixedPages, "null", "3"},
                    TargetCase{"NamedEditablePage", kMixedPages, "2", "2"},
                    TargetCase{"NamedPageNoLongerEditable", kMixedPages, "1", std::nullopt},
                    TargetCase{"NamedPageGone", kMixedPages, "77", std::nullopt}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(ImportRunePage, IllTypedPageIdIsRejectedBeforeAnyRequest) {
  const auto reply = import(R"({"primaryStyleId":1,"subStyleId":2,"selectedPerkIds":[3],)"
                            R"("name":"n","pageId":"2"})");
  ASSERT_FALSE(reply);
  EXPECT_NE(reply.error().find("pageId"), std::string::npos) << reply.error();
  // The payload is checked in full before the client is contacted, so a wrong type cannot leave a
  // half-done import.
  EXPECT_EQ(sim_->requests().size(), 0u);
}

TEST_F(ImportRunePage, NoClientAnswersTheFindersTextWithoutARequest) {
  sim_->stop();
  EXPECT_EQ(import(), app::Reply(std::unexpected(std::string(lcu::kClientNotFoundText))));
  EXPECT_EQ(sim_->requests().size(), 0u);
}

// A fault on one of the two requests an import makes, with the answer it must lead to.
struct FaultCase {
  std::string name;
  std::string route;
  Fault fault;
  std::string error_prefix;  // empty: the import succeeds
};

class ImportFault : public ImportRunePage, public testing::WithParamInterface<FaultCase> {};

TEST_P(ImportFault, AnswersItsText) {
  // Standing, not queued: the HTTP client retries once on a fresh connection when a pooled one
  // turns out to be dead.
  sim_->faults().always(GetParam().route, GetParam().fault);
  const auto reply = import();
  if (GetParam().error_prefix.empty()) {
    EXPECT_EQ(reply, app::Reply("null"));
    return;
  }
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().starts_with(GetParam().error_prefix)) << reply.error();
}

const std::string kPages(GameClientSim::kRunePagesPath);
const std::string kPage(GameClientSim::kRunePageRoute);

// The wording tells which step failed: reading the list, parsing it or writing the page. A list
// cut short counts as a parsing failure, like one that is not JSON. Status 499 has no standard
// reason phrase, hence the placeholder in its text. For the PUT an accepting status is enough, so
// an empty or broken response body still means success.
INSTANTIATE_TEST_SUITE_P(
    Faults, ImportFault,
    testing::Values(FaultCase{"PagesReset", kPages, Fault::reset(),
                              "Error obteniendo páginas de runas: error sending request for url"},
                    FaultCase{"PagesServerError", kPages, Fault::http_status(503),
                              "LCU HTTP 503 Service Unavailable al obtener páginas de runas"},
                    FaultCase{"PagesNotJson", kPages, Fault::non_json_body(),
                              "Error parseando páginas de runas: error decoding response body: "},
                    FaultCase{
                        "PagesBodyCutShort", kPages, Fault::truncated_body(),
                        "Error parseando páginas de runas: error reading response body for url"},
                    FaultCase{"PutRefused", kPage, Fault::http_status(400),
                              "LCU HTTP 400 Bad Request al importar runas"},
                    FaultCase{"PutUnknownStatus", kPage, Fault::http_status(499),
                              "LCU HTTP 499 <unknown status code> al importar runas"},
                    FaultCase{"PutReset", kPage, Fault::reset(),
                              "Error importando página de runas: error sending request for url"},
                    FaultCase{"PutNoContent", kPage, Fault::no_content(), ""},
                    // The response body of an accepted PUT is not read.
                    FaultCase{"PutBodyCutShort", kPage, Fault::truncated_body(), ""}),
    [](const auto& test_case) { return test_case.param.name; });

// Nothing the commands write to the logs, on success or failure, holds the client's password or
// the Authorization header made from it.
TEST_F(ImportRunePage, PasswordNeverReachesALogOrAnAnswer) {
  // Both commands run in three situations: with a healthy client, with faults on their requests
  // and with a client that no longer answers.
  std::vector<app::Reply> replies;
  replies.push_back(get_runes());
  replies.push_back(import());
  sim_->faults().push(kPages, Fault::http_status(401));
  replies.push_back(get_runes());
  sim_->faults().push(kPage, Fault::reset());
  replies.push_back(import());
  // Read while the client still runs, because the lockfile written below needs it. Stopping
  // removes the real lockfile; the replacement holds the same password, so the commands load it
  // again and then fail to connect, which puts connection errors among the texts searched.
  const std::uint16_t port = sim_->port();
  sim_->stop();
  // The client is gone but its lockfile is still there, as after a crash.
  std::ofstream(tmp_.path() / "client" / "lockfile")
      << "LeagueClient:1:" << port << ":" << test::kPassword << ":https";
  replies.push_back(get_runes());
  replies.push_back(import());

  // Both log streams and the replies, whether answers or errors, go into one list, so the same
  // search covers every text collected.
  std::vector<std::string> texts = logs_.lines(app::LogStream::kErr);
  for (const auto& line : logs_.lines(app::LogStream::kOut)) texts.push_back(line);
  for (const auto& reply : replies) texts.push_back(reply ? *reply : reply.error());
  // The six replies alone would give exactly 6, so a larger number proves that log lines were
  // captured and the search below is not limited to the replies.
  ASSERT_GT(texts.size(), 6u);
  for (const auto& text : texts) {
    EXPECT_EQ(text.find(test::kPassword), std::string::npos) << text;
    EXPECT_EQ(text.find(test::kAuthorization), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace qm::runes
