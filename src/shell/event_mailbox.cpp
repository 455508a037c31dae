#include "shell/event_mailbox.hpp"

#include <algorithm>
#include <array>

namespace qm::shell {

bool EventMailbox::newest_only(std::string_view event) {
  // Each of these carries a whole state, so an older one waiting is of no use once a newer one
  // came. A phase names a step the pages act on; a connection change resets them.
  static constexpr std::array<std::string_view, 3> kNewestOnly = {
      "lcu:champ-select-session", "window:resized", "overlay:edit-mode"};
  return std::ranges::find(kNewestOnly, event) != kNewestOnly.end();
}

void EventMailbox::put(std::string event, std::string envelope) {
  if (newest_only(event)) {
    // At most one of its name waits, so the search is short: the rest are ordered events.
    const auto waiting = std::ranges::find(entries_, event, &Entry::event);
    if (waiting != entries_.end()) entries_.erase(waiting);
  } else if (ordered_ == kMaxOrdered) {
    const auto oldest =
        std::ranges::find_if(entries_, [](const Entry& e) { return !newest_only(e.event); });
    entries_.erase(oldest);
    ++dropped_;
  } else {
    ++ordered_;
  }
  entries_.push_back(Entry{std::move(event), std::move(envelope)});
}

EventMailbox::Batch EventMailbox::take() {
  Batch batch{{std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end())},
              dropped_};
  clear();
  return batch;
}

void EventMailbox::clear() {
  entries_.clear();
  ordered_ = 0;
  dropped_ = 0;
}

}  // namespace qm::shell
