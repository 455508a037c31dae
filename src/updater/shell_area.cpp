/*
 * Connects page requests to the updater and turns its results into JSON or error texts. A check
 * starts a coroutine and stores the update it finds under its version; a later install looks that
 * version up and starts a second coroutine. The stored updates are shared between callers and
 * completion handlers, so access to them goes through one mutex.
 */
#include "updater/shell_area.hpp"

#include <nlohmann/json.hpp>

#include <boost/asio/co_spawn.hpp>

#include <exception>

namespace qm::updater {

namespace {

using Json = nlohmann::json;

// The default handler throws on invalid UTF-8. Replacing such bytes lets odd release notes still
// reach the page.
std::string dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A coroutine of the updater that ends by an exception (memory) still answers the page.
std::string failure_text(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return std::string("the update failed: ") + e.what();
  } catch (...) {
    return "the update failed";
  }
}

}  // namespace

// An empty date or empty notes become null, so the page sees an absent value and not an empty
// string.
std::string update_record_json(const Update& update) {
  const auto text_or_null = [](const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
  };
  return dump(Json{{"version", update.version},
                   {"date", text_or_null(update.date)},
                   {"notes", text_or_null(update.notes)}});
}

std::string progress_message_json(const DownloadEvent& event) {
  if (const auto* started = std::get_if<DownloadStarted>(&event)) {
    // An unknown length is sent as null, which keeps it distinct from a length of 0.
    const Json length = started->content_length ? Json(*started->content_length) : Json(nullptr);
    return dump(Json{{"event", "Started"}, {"data", Json{{"content_length", length}}}});
  }
  if (const auto* progress = std::get_if<DownloadProgress>(&event)) {
    return dump(
        Json{{"event", "Progress"}, {"data", Json{{"chunk_length", progress->chunk_length}}}});
  }
  return dump(Json{{"event", "Finished"}, {"data", nullptr}});
}

UpdaterShellArea::UpdaterShellArea(Updater updater, boost::asio::any_io_executor executor)
    : updater_(std::move(updater)), executor_(std::move(executor)) {}

void UpdaterShellArea::check(Respond respond) {
  // The handler holds its own reference to the shared record instead of `this`, so the map and its
  // mutex stay alive until it has run.
  boost::asio::co_spawn(executor_, updater_.check(),
                        [found = found_, respond = std::move(respond)](
                            const std::exception_ptr& error,
                            std::expected<std::optional<Update>, UpdateError> result) {
                          // An exception leaves no usable result, so it is looked at first.
                          // Finding no update is a success and answers null.
                          if (error) return respond(std::unexpected(failure_text(error)));
                          if (!result)
                            return respond(std::unexpected(std::move(result.error().message)));
                          if (!*result) return respond(app::Reply("null"));
                          // The text must be made before the update is moved into the map below.
                          std::string record = update_record_json(**result);
                          {
                            // The inner scope releases the lock before respond runs; a respond
                            // that called download_and_install directly would otherwise lock the
                            // same mutex twice. A repeated find of one version replaces the
                            // earlier entry.
                            std::lock_guard lock(found->mutex);
                            found->updates.insert_or_assign((*result)->version,
                                                            std::move(**result));
                          }
                          respond(std::move(record));
                        });
}

void UpdaterShellArea::download_and_install(std::string version, Progress progress,
                                            Respond respond) {
  std::optional<Update> update;
  {
    std::lock_guard lock(found_->mutex);
    // The entry is copied, not taken out, so the same version can be installed again after a
    // failure without a new check, and nothing refers into the map once the lock is gone.
    if (auto it = found_->updates.find(version); it != found_->updates.end()) update = it->second;
  }
  if (!update) {
    respond(std::unexpected("no update to version " + version +
                            " has been found by a check; check for updates first"));
    return;
  }
  ProgressCallback on_event;
  // The wrapper is built only for a progress callback that is set, so it never calls an empty one.
  if (progress) {
    on_event = [progress = std::move(progress)](const DownloadEvent& event) {
      progress(progress_message_json(event));
    };
  }
  auto done = [respond = std::move(respond)](const std::exception_ptr& error,
                                             std::expected<void, UpdateError> result) {
    if (error) return respond(std::unexpected(failure_text(error)));
    if (!result) return respond(std::unexpected(std::move(result.error().message)));
    respond(app::Reply("null"));
  };
  boost::asio::co_spawn(executor_,
                        updater_.download_and_install(std::move(*update), std::move(on_event)),
                        std::move(done));
}

// Runs directly on the caller's thread, unlike the two operations above, and passes on only the
// message of an error.
std::expected<void, std::string> UpdaterShellArea::restart() {
  auto restarted = updater_.restart();
  if (!restarted) return std::unexpected(std::move(restarted.error().message));
  return {};
}

}  // namespace qm::updater
