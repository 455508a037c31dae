/*
 * Finds, fetches and installs a newer version of the running program, then restarts into it.
 * create checks the configuration once and puts it into a State that copies of the handle share.
 * check turns the manifest into an offer, and download_and_install takes such an offer through
 * download, verification and installation. A successful install sets a flag in the shared state,
 * and restart reads it to choose between the new program and the running one. Failures come back
 * as an UpdateError whose kind names the stage that failed.
 */
#include "updater/updater.hpp"

#include "net/http_client.hpp"
#include "net/status_text.hpp"
#include "platform/process_restart.hpp"
#include "platform/program_exec.hpp"
#include "updater/base64.hpp"
#include "updater/download.hpp"
#include "updater/https_address.hpp"
#include "updater/install_area.hpp"
#include "updater/install_update.hpp"
#include "updater/run_blocking.hpp"

#include <boost/asio/this_coro.hpp>

#include <atomic>
#include <mutex>
#include <system_error>

namespace qm::updater {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Shared by the handle's copies and by installs in progress. create assigns the configuration,
// version, key and area before a handle exists, and they are not assigned again, so they are read
// without a lock. The area starts with an empty path only until create replaces it.
struct Updater::State {
  boost::asio::any_io_executor executor;
  UpdaterConfig config;
  SemVer running;
  MinisignPublicKey key;
  InstallArea area{fs::path()};
  // Installs of the same area run one at a time (the manual and the background update may both
  // go for the same version).
  std::mutex install_mutex;
  // Set after a successful install and not cleared again. It is atomic because restart_target
  // reads it without taking install_mutex.
  std::atomic<bool> installed{false};
};

namespace {

UpdateError config_error(std::string message) {
  return UpdateError{UpdateErrorKind::config, std::move(message)};
}

// Removes a work folder whatever way the update ends, then lets go of its lock.
class WorkFolderGuard {
 public:
  explicit WorkFolderGuard(InstallArea::WorkFolder folder) : folder_(std::move(folder)) {}
  ~WorkFolderGuard() {
    std::error_code ignored;
    // The destructor's body runs before folder_ is destroyed, so the files are gone before the
    // lock is released. An error is dropped, since a destructor has no way to return it.
    fs::remove_all(folder_.path, ignored);
  }
  // A copy would remove the same folder a second time, possibly while the other guard still uses
  // it.
  WorkFolderGuard(const WorkFolderGuard&) = delete;
  WorkFolderGuard& operator=(const WorkFolderGuard&) = delete;

  const fs::path& path() const { return folder_.path; }

 private:
  InstallArea::WorkFolder folder_;
};

net::HttpClientOptions manifest_client_options(const UpdaterConfig& config) {
  net::HttpClientOptions options;
  options.trust = net::SystemTrust{config.extra_ca_pem};
  options.connect_timeout = 10s;
  options.total_timeout = 30s;
  options.reuse_connections = false;
  // A longer body fails the request with body_too_large, which check reports as too_large. The
  // default cap is 1 << 20, or 1048576 bytes.
  options.max_body_bytes = config.max_manifest_bytes;
  options.proxy_from_environment = true;
  return options;
}

}  // namespace

std::expected<Updater, UpdateError> Updater::create(boost::asio::any_io_executor executor,
                                                    UpdaterConfig config) {
  if (!is_https_address(config.endpoint)) {
    return std::unexpected(
        config_error("the update manifest address is not https: " + config.endpoint));
  }
  // The key is wrapped twice: the Base64 text decodes to a minisign key file, which is then
  // parsed. Each step has its own error message.
  const auto key_file = decode_base64(config.public_key);
  if (!key_file) return std::unexpected(config_error("the update key is not Base64"));
  auto key = parse_minisign_public_key(*key_file);
  if (!key) return std::unexpected(config_error(key.error()));
  auto running = parse_semver(config.current_version);
  if (!running) {
    return std::unexpected(config_error("the running version is not usable: " + running.error()));
  }
  if (!config.install_root.is_absolute()) {
    return std::unexpected(config_error("the install folder is not an absolute path"));
  }
  auto state = std::make_shared<State>();
  state->executor = std::move(executor);
  state->running = std::move(*running);
  state->key = *key;
  // Must come before config is moved from on the next line, because it still reads install_root.
  state->area = InstallArea(config.install_root);
  state->config = std::move(config);
  return Updater(std::move(state));
}

const std::string& Updater::version() const {
  return state_->config.current_version;
}

// The handle must outlive this coroutine: config refers into the shared state, and state_ is read
// again after the request has been awaited.
boost::asio::awaitable<std::expected<std::optional<Update>, UpdateError>> Updater::check() const {
  const UpdaterConfig& config = state_->config;
  auto client = net::HttpClient::create(state_->executor, manifest_client_options(config));
  if (!client) {
    co_return std::unexpected(UpdateError{
        UpdateErrorKind::network, "the update manifest could not be fetched: " + client.error()});
  }
  net::HttpRequest request;
  request.url = config.endpoint;
  auto response = co_await client->send(std::move(request));
  if (!response) {
    if (response.error().kind == net::HttpErrorKind::body_too_large) {
      co_return std::unexpected(UpdateError{
          UpdateErrorKind::too_large, "the update manifest is larger than the limit of " +
                                          std::to_string(config.max_manifest_bytes) + " bytes"});
    }
    co_return std::unexpected(
        UpdateError{UpdateErrorKind::network,
                    "the update manifest could not be fetched: " + response.error().text()});
  }
  // An HTTP error status still arrives as a response, so it needs a check apart from the transport
  // failures above.
  if (!response->success()) {
    co_return std::unexpected(
        UpdateError{UpdateErrorKind::network,
                    "the update manifest answered " + net::status_text(response->status)});
  }
  auto update = read_update_manifest(response->body, config.platform);
  if (!update) co_return std::unexpected(std::move(update.error()));
  // An equal or older version is no error but an empty answer: with 1.2.0 running, an offer of
  // 1.2.0 yields nothing and 1.3.0 yields the update.
  if (precedence(update->semver, state_->running) <= 0) co_return std::optional<Update>{};
  co_return std::optional<Update>(std::move(*update));
}

boost::asio::awaitable<std::expected<void, UpdateError>> Updater::download_and_install(
    Update update, ProgressCallback progress) const {
  // A copy in the coroutine's own frame keeps the state alive through the awaits below, even if
  // the handle is destroyed meanwhile.
  const std::shared_ptr<State> state = state_;
  // The record may not come straight from check(): hold it to the same rules.
  if (update.version.size() > kMaxVersionLength) {
    co_return std::unexpected(UpdateError{UpdateErrorKind::manifest,
                                          "the update names a version longer than " +
                                              std::to_string(kMaxVersionLength) + " characters"});
  }
  auto semver = parse_semver(update.version);
  if (!semver) co_return std::unexpected(UpdateError{UpdateErrorKind::manifest, semver.error()});
  // Here a version that is not newer is an error, unlike in check, because the caller asked for
  // this very update.
  if (precedence(*semver, state->running) <= 0) {
    co_return std::unexpected(
        UpdateError{UpdateErrorKind::manifest, "version " + update.version +
                                                   " is not newer than the running version " +
                                                   state->config.current_version});
  }
  if (!is_https_address(update.url)) {
    co_return std::unexpected(
        UpdateError{UpdateErrorKind::manifest,
                    "the update is offered at an address that is not https: " + update.url});
  }
  // Only the form is checked and the parsed result is dropped. A malformed signature thus fails
  // before a large download; the match against the key is tested in verify_and_install.
  if (auto shape = parse_minisign_signature(update.signature); !shape) {
    co_return std::unexpected(UpdateError{UpdateErrorKind::signature, shape.error()});
  }

  // A download killed half-way leaves its archive (up to the download cap) behind.
  state->area.remove_stale_work();
  auto work_folder = state->area.new_work_folder();
  if (!work_folder) {
    co_return std::unexpected(UpdateError{UpdateErrorKind::install, work_folder.error()});
  }
  // Lives in the coroutine's frame until the end, so each return below removes the work folder,
  // after success as well as failure.
  const WorkFolderGuard cleanup(std::move(*work_folder));

  DownloadedUpdate downloaded{cleanup.path() / "download.tar.gz.part", cleanup.path(),
                              update.version, update.signature, state->config.platform};
  // GCC 12 destroys temporaries inside a co_await expression twice: only named values go in.
  DownloadTarget target{update.url, downloaded.archive, state->config.max_download_bytes,
                        state->config.extra_ca_pem};
  auto fetched = co_await download_to_file(std::move(target), std::move(progress));
  if (!fetched) co_return std::unexpected(std::move(fetched.error()));

  // Captures by value, so the job owns what it needs while it runs. The lock is taken inside the
  // job and not across an await: two downloads may overlap, but their installs take turns.
  auto install = [state, downloaded]() -> std::expected<void, UpdateError> {
    std::lock_guard lock(state->install_mutex);
    auto installed =
        verify_and_install(state->area, state->key, downloaded, state->config.executable_name);
    // Set while the lock is held and only on success; a failed install leaves the result of an
    // earlier one standing.
    if (installed) state->installed = true;
    return installed;
  };
  auto installed = co_await run_blocking(std::move(install));
  co_return installed;
}

// The path goes through the area's current link rather than a version's own folder, so it leads to
// whichever version was switched to last.
std::optional<fs::path> Updater::restart_target() const {
  if (!state_->installed) return std::nullopt;
  return state_->area.current_link() / state_->config.executable_name;
}

std::expected<void, UpdateError> Updater::restart() const {
  const auto target = restart_target();
  if (!target) platform::close_descriptors_on_exec();
  // With an install behind it, the process starts the program under the current link with its
  // present arguments; otherwise it starts itself again.
  auto started = target ? platform::exec_program_with_current_arguments(*target)
                        : platform::restart_current_process();
  if (!started) return std::unexpected(UpdateError{UpdateErrorKind::restart, started.error()});
  return {};
}

}  // namespace qm::updater
