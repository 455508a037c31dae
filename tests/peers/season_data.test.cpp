// Properties of the simulated seasons over many accounts and many "now"s: each account tells
// its own story, records agree with the games, and the games spread like a player's.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <ranges>
#include <set>
#include <string>

#include "peers/gen/match_gen.hpp"
#include "peers/gen/season_json.hpp"
#include "peers/roster.hpp"
#include "peers/season_traits.hpp"

namespace qm::peers {
namespace {

using nlohmann::json;
using testing::num;

// 16 December 2026, 21:00 UTC: deep in the third split.
constexpr std::int64_t kNow = 1'797'454'800'000;
// Around the year and its boundaries: a day into split 1, a day into split 2, the last
// evening of split 2, the last days of split 3 seen from January.
constexpr std::array<std::int64_t, 5> kNows{1'767'960'000'000, 1'777'442'400'000, 1'787'612'400'000,
                                            kNow, 1'799'316'000'000};
constexpr std::int64_t kDay = 86'400'000;

// The two parts belong together: the profile's win-loss record is settled from these very matches,
// so replacing one without the other breaks their agreement.
struct Season {
  gen::Profile profile;
  std::vector<gen::Match> matches;
};

// The order matters: the matches are generated from the profile, and only then can settle_record
// bring the profile's record in line with them. Both calls need the same now, since it decides
// which split is running.
Season season_of(const SearchableAccount& account, std::int64_t now, int games = 60) {
  Season s{gen::profile_for(account.game_name, account.tag_line), {}};
  s.matches = gen::season_matches(s.profile, "LA1", now, games);
  gen::settle_record(s.profile, s.matches, now);
  return s;
}

// The analytics answer the pages ask for by default: the running split, every game.
json analytics_of(const Season& s, std::int64_t now) {
  // Zero for year and split selects the running split at now. The filter yields pointers to
  // matches, so the season has to outlive their use; here they are consumed before the function
  // returns.
  return gen::dashboard_json(s.profile, gen::season_filter(s.matches, 0, 0, now), true);
}

// Finds the nth account with a profile, counting from 0. An unknown profile fails the test without
// stopping it and still returns a valid reference.
const SearchableAccount& account(std::string_view profile, std::size_t nth = 0) {
  for (const auto& a : searchable_accounts()) {
    // nth is lowered only on a matching profile, because && skips the right side otherwise. With
    // nth 2 and "scripted", the first two matches count it down to 0 and the third is returned.
    if (a.profile == profile && nth-- == 0) return a;
  }
  ADD_FAILURE() << "no account " << profile;
  return searchable_accounts().front();
}

std::int64_t hour_of_day(std::int64_t ms) {
  // The hour is in UTC. For kNow the remainder is 75,600,000 ms, which gives 21.
  return (ms % kDay) / 3'600'000;
}

TEST(SeasonData, SearchableAccountsHaveDistinctProfilesAndAwkwardNames) {
  std::set<std::string> profiles;
  bool markup = false, ampersand = false, quotes = false, right_to_left = false, long_name = false;
  for (const auto& a : searchable_accounts()) {
    if (a.profile != "scripted") {
      // The scripted players share one profile and are left out; among the rest, insert reports a
      // repeated profile as false.
      EXPECT_TRUE(profiles.insert(a.profile).second) << a.profile;
    }
    markup |= a.game_name.find('<') != std::string::npos;
    ampersand |= a.game_name.find('&') != std::string::npos;
    quotes |= a.game_name.find_first_of("\"'") != std::string::npos;
    // Arabic letters open with the lead bytes 0xD8-0xDB in UTF-8.
    right_to_left |=
        std::ranges::any_of(a.game_name, [](unsigned char c) { return c >= 0xD8 && c <= 0xDB; });
    // size() counts UTF-8 bytes, not characters: the seven full-width letters of one roster name
    // already take 21.
    long_name |= a.game_name.size() >= 40;
    // Comparing addresses proves more than equal text: no earlier account may match the same name
    // and tag once case is folded.
    EXPECT_EQ(find_searchable(a.game_name, a.tag_line), &a);
    EXPECT_FALSE(a.region.empty());
  }
  EXPECT_EQ(profiles,
            (std::set<std::string>{"one-trick", "smurf", "struggling", "vision-support",
                                   "farming-marksman", "five-games", "no-games", "flex-only"}));
  EXPECT_TRUE(markup && ampersand && quotes && right_to_left && long_name);
  // Other tests here index searchable_accounts() by roster position, so the scripted players must
  // come first and in the same order.
  for (std::size_t i = 0; i < roster().size(); ++i) {
    EXPECT_EQ(searchable_accounts()[i].game_name, roster()[i].game_name);
  }
  // ASCII case is ignored in both name and tag, but the right name under another tag must find
  // nothing.
  EXPECT_EQ(find_searchable("vantrel", "lan"), &searchable_accounts()[2]);
  EXPECT_EQ(find_searchable("Vantrel", "EUW"), nullptr);
}

// What each account is for, as the simulators' README lists it.
TEST(SeasonData, EachAccountReachesTheBadgesInsightsAndBranchesItIsFor) {
  // The sets list what an account must show at least; extras are allowed here and caught by the
  // totals after the loop. An empty grade means that none is demanded.
  struct Case {
    std::string profile;
    std::set<std::string> badges, insights, branches;
    std::string grade;
  };
  const std::vector<Case> cases{
      {"one-trick", {}, {"specialist", "nemesis"}, {"personal-neutral"}, "A"},
      {"smurf",
       {"kda-pro", "streak-win", "obj-pro", "farm-pro"},
       {"objectiveArchitect"},
       {"win-rate-capped-high", "band-p75"},
       "S"},
      {"struggling",
       {"death-high", "streak-loss", "vision-bad", "farm-bad", "obj-bad"},
       {"tilt", "csDeficit", "roleDispersion"},
       {"band-below"},
       "C"},
      {"vision-support", {"vision-pro", "damage-high", "obj-pro"}, {"objectiveArchitect"}, {}, ""},
      {"farming-marksman", {"farm-pro"}, {}, {"band-p60", "band-p40"}, "A+"},
      {"five-games", {}, {}, {"few-games"}, ""},
      {"no-games", {}, {}, {"win-rate-capped-low"}, ""},
      {"flex-only", {}, {}, {"benchmark-from-combat", "personal-from-baseline"}, ""},
      {"scripted", {}, {"roleDispersion"}, {"win-rate"}, "B"},
  };
  std::set<std::string> badges, insights, branches, grades;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    const auto& who = account(c.profile);  // of the scripted ten, the first
    const auto answer = analytics_of(season_of(who, kNow), kNow);
    const auto got_badges = testing::badges(answer);
    const auto got_insights = testing::insights(answer);
    const auto got_branches = testing::promotion_branches(answer["ranked_summary"]);
    for (const auto& b : c.badges) EXPECT_TRUE(got_badges.contains(b)) << b;
    for (const auto& i : c.insights) EXPECT_TRUE(got_insights.contains(i)) << i;
    for (const auto& b : c.branches) EXPECT_TRUE(got_branches.contains(b)) << b;
    const std::string grade = testing::combat_grade(num(answer["ranked_summary"], "combat_rating"));
    if (!c.grade.empty()) {
      EXPECT_EQ(grade, c.grade);
    }
    // An account built around one champion should not be told that its roles are scattered, so
    // this insight must be absent as well as the others present.
    if (c.profile == "one-trick") {
      EXPECT_FALSE(got_insights.contains("roleDispersion"));
    }
    badges.insert(got_badges.begin(), got_badges.end());
    insights.insert(got_insights.begin(), got_insights.end());
    branches.insert(got_branches.begin(), got_branches.end());
    // Grades of rows without an expected one are collected too, so they must also fall within the
    // five listed at the end.
    grades.insert(grade);
  }
  // The rows above name 11 different badges and 6 different insights. As each was found, these
  // totals also prove that no unlisted one turned up. A new badge needs both a row and a higher
  // count.
  EXPECT_EQ(badges.size(), 11u);
  EXPECT_EQ(insights.size(), 6u);
  EXPECT_EQ(branches, (std::set<std::string>{
                          "win-rate", "win-rate-capped-high", "win-rate-capped-low", "band-p75",
                          "band-p60", "band-p40", "band-below", "benchmark-from-combat",
                          "personal-neutral", "personal-from-baseline", "few-games"}));
  EXPECT_EQ(grades, (std::set<std::string>{"S", "A+", "A", "B", "C"}));
}

TEST(SeasonData, CombatRatingsAndBaselinesSpread) {
  // The starting values are the wrong way round on purpose, so that the first rating from 0 to 100
  // replaces both.
  double lowest = 100, highest = 0;
  bool baseline_above = false, baseline_below = false;
  for (const auto& a : searchable_accounts()) {
    const auto answer = analytics_of(season_of(a, kNow), kNow);
    const auto& s = answer["ranked_summary"];
    // An account without ranked games has no meaningful rating and must not pass for the lowest
    // one.
    if (num(s, "total_ranked_games") == 0) continue;
    lowest = std::min(lowest, num(s, "combat_rating"));
    highest = std::max(highest, num(s, "combat_rating"));
    // Some answers carry no personal baseline. Reading a missing key from a const json with
    // operator[] is undefined, so the check has to come first.
    if (!s.contains("baseline_personal")) continue;
    const auto& b = s["baseline_personal"];
    // The two flags may come from different accounts: one needs a baseline KDA above its average,
    // one a baseline CS below it.
    baseline_above |= num(b, "kda") > num(s, "avg_kda");
    baseline_below |= num(b, "cs") < num(s, "avg_cs_per_min");
  }
  EXPECT_LT(lowest, 50);
  EXPECT_GE(highest, 90);
  EXPECT_TRUE(baseline_above && baseline_below);
}

// Collects the solo tiers of all accounts and counts the unusual league and history shapes, each
// of which exactly one account has to provide.
TEST(SeasonData, LeaguesCoverEveryTierAndTheMissingShapes) {
  std::set<std::string> tiers;
  int flex_only = 0, unranked = 0, without_history = 0, without_leagues = 0;
  for (const auto& a : searchable_accounts()) {
    const Season s = season_of(a, kNow, 12);
    const auto leagues = gen::ranked_leagues_json(s.profile);
    const auto history =
        gen::history_json(s.profile, gen::season_filter(s.matches, 0, 0, kNow), 0, 10);
    bool solo = false;
    for (const auto& league : leagues) {
      if (league["queue_type"] == "RANKED_SOLO_5x5") {
        solo = true;
        tiers.insert(league["tier"].get<std::string>());
        // The comparison adds 1 or 0. "UNRANKED" also lands in tiers, which does no harm because
        // the ranks are looked up by name below.
        unranked += league["tier"] == "UNRANKED";
      }
    }
    // leagues[0] is read only once the size is known to be 1. An account with both solo and flex
    // leagues does not count.
    flex_only += !solo && leagues.size() == 1 && leagues[0]["queue_type"] == "RANKED_FLEX_SR";
    without_leagues += leagues.empty();
    // The key itself must be missing; an empty history would not count.
    without_history += !history.contains("rank_history");
  }
  for (const char* tier : {"IRON", "BRONZE", "SILVER", "GOLD", "PLATINUM", "EMERALD", "DIAMOND",
                           "MASTER", "GRANDMASTER", "CHALLENGER"}) {
    EXPECT_TRUE(tiers.contains(tier)) << tier;
  }
  // Exact counts, so another account with one of these shapes means changing the number here.
  EXPECT_EQ(unranked, 1);
  EXPECT_EQ(flex_only, 1);
  EXPECT_EQ(without_leagues, 1);
  EXPECT_EQ(without_history, 1);
}

// Recounts wins and losses from the games of the running split and expects the same figures in the
// profile and in the solo league. Doing this at several dates covers splits that have barely
// begun, where most games belong to the previous one.
TEST(SeasonData, SoloRecordAgreesWithTheRunningSplit) {
  for (const auto now : kNows) {
    for (const auto& a : searchable_accounts()) {
      SCOPED_TRACE(a.game_name + " at " + std::to_string(now));
      const Season s = season_of(a, now, 30);
      int wins = 0, losses = 0;
      for (const auto* m : gen::season_filter(s.matches, 0, 0, now)) {
        // A remake counts neither as a win nor as a loss.
        if (m->remake) continue;
        ++(m->local_won() ? wins : losses);
      }
      EXPECT_EQ(s.profile.wins, wins);
      EXPECT_EQ(s.profile.losses, losses);
      for (const auto& league : gen::ranked_leagues_json(s.profile)) {
        // Flex and other queues keep records of their own; an account without a solo league is
        // checked through its profile alone.
        if (league["queue_type"] != "RANKED_SOLO_5x5") continue;
        EXPECT_EQ(league["wins"], wins);
        EXPECT_EQ(league["losses"], losses);
      }
    }
  }
}

TEST(SeasonData, GamesFallInSessionsOverTwoSplits) {
  int late_games = 0;
  for (const auto now : kNows) {
    const auto current = gen::season_range(0, 0, now);
    // One millisecond before the running split began, the previous split was the running one, so
    // asking as of that moment gives its range.
    const auto previous = gen::season_range(0, 0, current.first - 1);
    for (std::size_t i = 0; i < 4; ++i) {
      // Picks indices 0, 4, 8 and 12: three scripted players and one of the accounts with a story
      // of its own.
      const Season s = season_of(searchable_accounts()[i * 4], now, 80);
      SCOPED_TRACE(s.profile.game_name + " at " + std::to_string(now));
      // Fatal on purpose, since front() and back() below need a non-empty list.
      ASSERT_EQ(s.matches.size(), 80u);
      std::map<std::int64_t, int> per_day;
      int in_current = 0, in_previous = 0;
      for (std::size_t k = 0; k < s.matches.size(); ++k) {
        const auto& m = s.matches[k];
        EXPECT_LT(m.start_ms + m.duration_s * 1000LL, now);
        // Matches run from newest to oldest, so the next entry must have ended by the time this
        // one started. The last has no older neighbour.
        if (k + 1 < s.matches.size()) {
          const auto& older = s.matches[k + 1];
          EXPECT_LE(older.start_ms + older.duration_s * 1000LL, m.start_ms) << "overlap";
        }
        ++per_day[m.start_ms / kDay];
        // Counts starts from 00:00 to 02:59 UTC. The sum runs over all accounts and dates, so a
        // single player need not have any.
        late_games += hour_of_day(m.start_ms) < 3;
        in_current += m.start_ms >= current.first;
        in_previous += m.start_ms >= previous.first && m.start_ms < current.first;
      }
      // A split a day old holds a few games; otherwise most games are this split's.
      EXPECT_GT(in_current, 0);
      EXPECT_GT(in_previous, 0);
      // Leaves room for at most 2 of the 80 games to be older than the previous split.
      EXPECT_GE(in_current + in_previous, 78);
      const auto busiest = std::ranges::max(per_day | std::views::values);
      EXPECT_GE(busiest, 3) << "no session";
      // Counts the days spanned, both ends included. Games on days 10, 11 and 13 at the same hour
      // span 4 days but fill only 3 entries, so the check below finds a quiet day.
      const auto days = (s.matches.front().start_ms - s.matches.back().start_ms) / kDay + 1;
      EXPECT_LT(static_cast<std::int64_t>(per_day.size()), days) << "no quiet day";
    }
  }
  EXPECT_GT(late_games, 0);
}

TEST(SeasonData, SplitSelectionsFollowTheBoundaries) {
  auto at = [](int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    return duration_cast<milliseconds>(
               sys_days{std::chrono::year{year} / month / day}.time_since_epoch())
        .count();
  };
  // 5 January 2027 at 01:00 UTC still belongs to the 2026 season, which runs until 8 January.
  const std::int64_t january_fifth = at(2027, 1, 5) + 3'600'000;
  struct Case {
    int year, split;
    std::int64_t now, from, to;
  };
  // Year 0 means the running season, split 0 the running split, and split 4 the whole year. Ranges
  // include their start and exclude their end: midnight on 28 April already opens the second
  // split, while one millisecond earlier still gives the first.
  const std::vector<Case> cases{
      {0, 0, kNow, at(2026, 8, 25), at(2027, 1, 8)},
      {2026, 0, kNow, at(2026, 8, 25), at(2027, 1, 8)},
      {0, 1, kNow, at(2026, 1, 8), at(2026, 4, 28)},
      {2026, 2, kNow, at(2026, 4, 28), at(2026, 8, 25)},
      {2025, 3, kNow, at(2025, 8, 25), at(2026, 1, 8)},
      {0, 4, kNow, at(2026, 1, 8), at(2027, 1, 8)},
      {0, 0, january_fifth, at(2026, 8, 25), at(2027, 1, 8)},
      {0, 0, at(2026, 4, 28), at(2026, 4, 28), at(2026, 8, 25)},
      {0, 0, at(2026, 4, 28) - 1, at(2026, 1, 8), at(2026, 4, 28)},
  };
  const Season s = season_of(account("scripted", 2), kNow, 120);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.split));
    EXPECT_EQ(gen::season_range(c.year, c.split, c.now), std::pair(c.from, c.to));
    const auto kept = gen::season_filter(s.matches, c.year, c.split, c.now);
    // Counts the games in the expected range independently of the filter, so a wrong boundary in
    // season_filter shows even when season_range is right.
    const auto expected = std::ranges::count_if(
        s.matches, [&](const gen::Match& m) { return m.start_ms >= c.from && m.start_ms < c.to; });
    EXPECT_EQ(static_cast<std::int64_t>(kept.size()), expected);
  }
}

// Looks for each irregular kind of record across the ten scripted players. The counters only have
// to be above zero, because no single player is bound to have every kind.
TEST(SeasonData, RecordsVaryLikeRealGames) {
  int remakes = 0, surrenders = 0, long_games = 0, absent = 0, invalid = 0, bare = 0;
  for (std::size_t i = 0; i < roster().size(); ++i) {
    const Season s = season_of(searchable_accounts()[i], kNow);
    // Split 4 takes the whole year, which gives the rarer kinds more games to appear in.
    for (const auto* m : gen::season_filter(s.matches, 0, 4, kNow)) {
      // Each match is rendered alone, so entry 0 is surely this one. The record is copied, as the
      // answer it comes from is gone after this statement.
      const auto record = gen::dashboard_json(s.profile, {m}, false)["recent_games"][0];
      if (m->remake) {
        ++remakes;
        EXPECT_LT(record["duration"].get<int>(), 300);
        for (const char* side : {"allies", "enemies"}) {
          for (const auto& p : record["participants"][side]) {
            EXPECT_EQ(p["performance_rank"], "N/A");
          }
        }
      } else {
        // Remakes are short too, so only other games under 1000 seconds count as surrenders.
        surrenders += record["duration"].get<int>() < 1000;
      }
      long_games += record["duration"].get<int>() > 2200;
      absent += !record.contains("role");
      // value() gives an empty string for a missing role, so absent and "Invalid" roles are
      // counted apart.
      invalid += record.value("role", "") == "Invalid";
      bare += !record.contains("spells") && !record.contains("runes");
    }
  }
  EXPECT_GT(remakes, 0);
  EXPECT_GT(surrenders, 0);
  EXPECT_GT(long_games, 0);
  EXPECT_GT(absent, 0);
  EXPECT_GT(invalid, 0);
  EXPECT_GT(bare, 0);
}

// Gathers the block types and odd shapes over the builds of all champions; one champion showing a
// shape is enough.
TEST(SeasonData, BuildsUseEveryBlockShapeThePagesMeet) {
  std::set<std::string> types;
  bool empty_block = false, unknown_item = false, aram_first = false, nothing = false,
       set_without_blocks = false;
  for (const auto& champ : gen::champions()) {
    const auto sets = gen::builds_json(champ.asset_id, "es_MX");
    nothing |= sets.empty();
    // The first set may only be read when there is one; a champion without builds is a case of its
    // own, noted above.
    if (!sets.empty()) aram_first |= sets[0]["mode"] == "ARAM";
    for (const auto& set : sets) {
      set_without_blocks |= set["blocks"].empty();
      for (const auto& block : set["blocks"]) {
        types.insert(block["type"].get<std::string>());
        empty_block |= block["items"].empty();
        for (const auto& item : block["items"]) unknown_item |= item["id"] == "999999";
      }
    }
  }
  // The set compares exactly, so the mixed upper and lower case is part of what must appear.
  for (const char* type : {"starting", "Early", "Essential", "SITUATIONAL", "consumables",
                           "Offensive", "defensive", "Standard", "Boots"}) {
    EXPECT_TRUE(types.contains(type)) << type;
  }
  EXPECT_TRUE(empty_block && unknown_item && aram_first && nothing && set_without_blocks);
  // An unknown champion has to give an empty list.
  EXPECT_TRUE(gen::builds_json("NoSuchChampion", "en_US").empty());
}

}  // namespace
}  // namespace qm::peers
