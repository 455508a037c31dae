/*
 * Checks the queue that holds events until they are taken as a batch. Some kinds keep only their
 * newest value, while others keep every step in order up to a limit, and the batch reports how
 * many were dropped beyond it.
 */
#include "shell/event_mailbox.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qm::shell {
namespace {

using Sent = std::vector<std::pair<std::string, std::string>>;

// Puts everything before a single take, so the result shows what merging within one batch does. It
// also checks that take leaves the mailbox empty.
Sent deliver(const Sent& sent) {
  EventMailbox mailbox;
  for (const auto& [event, envelope] : sent) mailbox.put(event, envelope);
  Sent out;
  for (auto& entry : mailbox.take().entries) out.emplace_back(entry.event, entry.envelope);
  EXPECT_TRUE(mailbox.empty());
  return out;
}

TEST(EventMailbox, SessionsKeepOnlyTheNewestAfterWhatCameBeforeItPhasesKeepEveryStep) {
  struct Case {
    const char* name;
    Sent sent;
    Sent delivered;
  };
  const std::string session = "lcu:champ-select-session";
  const std::string phase = "lcu:gameflow-phase";
  const std::string ended = "lcu:champ-select-ended";
  // A replaced event moves to the place of its newest put rather than keeping the old one. For
  // session 1, ended, session 2, keeping the first place would deliver the end after the session
  // that followed it.
  const Case cases[] = {
      {"sessions: the newest", {{session, "1"}, {session, "2"}, {session, "3"}}, {{session, "3"}}},
      {"phases: every one, in order",
       {{phase, "Lobby"}, {phase, "ChampSelect"}, {phase, "Lobby"}},
       {{phase, "Lobby"}, {phase, "ChampSelect"}, {phase, "Lobby"}}},
      {"a newer session moves after an end sent before it",
       {{session, "1"}, {ended, "null"}, {session, "2"}},
       {{ended, "null"}, {session, "2"}}},
      {"an end after the sessions stays last",
       {{session, "1"}, {session, "2"}, {ended, "null"}},
       {{session, "2"}, {ended, "null"}}},
      {"sizes and sessions apart",
       {{"window:resized", "a"}, {session, "1"}, {"window:resized", "b"}},
       {{session, "1"}, {"window:resized", "b"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(deliver(c.sent), c.delivered) << c.name;
}

// A flood at any rate leaves a bounded queue: one session and the newest ordered events.
TEST(EventMailbox, AFloodStaysBounded) {
  EventMailbox mailbox;
  for (int i = 0; i < 100000; ++i) {
    mailbox.put("lcu:champ-select-session", std::to_string(i));
    mailbox.put("lcu:gameflow-phase", std::to_string(i));
  }
  const auto batch = mailbox.take();
  // The extra entry is the one surviving session. Only phases pushed out by the limit count as
  // dropped; the 99,999 replaced sessions do not, since a newer value took their place.
  ASSERT_EQ(batch.entries.size(), EventMailbox::kMaxOrdered + 1);
  EXPECT_EQ(batch.dropped, 100000 - EventMailbox::kMaxOrdered);
  // ... phase 99998, session 99999, phase 99999
  EXPECT_EQ(batch.entries.front().envelope, std::to_string(100000 - EventMailbox::kMaxOrdered));
  // Each round puts the session before the phase, so the last session sits just ahead of the last
  // phase.
  const auto& session = batch.entries[batch.entries.size() - 2];
  EXPECT_EQ(session.event, "lcu:champ-select-session");
  EXPECT_EQ(session.envelope, "99999");
  EXPECT_EQ(batch.entries.back().envelope, "99999");
  // Counting starts over with the next batch.
  mailbox.put("lcu:gameflow-phase", "\"Lobby\"");
  EXPECT_EQ(mailbox.take().dropped, 0u);
}

}  // namespace
}  // namespace qm::shell
