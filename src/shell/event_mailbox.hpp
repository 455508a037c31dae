#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qm::shell {

// Backend events waiting for a page, bounded whatever their rate. An event whose newest payload
// is all a page needs (a champion-select session, a window size) replaces the one still
// waiting, and goes to the end so that it stays after the events sent before it. Other events
// (game phases, the connection) keep their order; of those, only the newest kMaxOrdered wait,
// and older ones are dropped and counted.
class EventMailbox {
 public:
  static constexpr std::size_t kMaxOrdered = 256;

  struct Entry {
    std::string event;
    std::string envelope;
  };
  struct Batch {
    std::vector<Entry> entries;
    std::size_t dropped = 0;  // ordered events dropped since the last batch
  };

  static bool newest_only(std::string_view event);

  void put(std::string event, std::string envelope);
  bool empty() const { return entries_.empty(); }
  // Everything waiting, in order; the mailbox is empty after.
  Batch take();
  void clear();

 private:
  std::deque<Entry> entries_;
  std::size_t ordered_ = 0;
  std::size_t dropped_ = 0;
};

}  // namespace qm::shell
