#include "context_thread.hpp"

#include "platform/stack_thread.hpp"

#include <exception>
#include <optional>
#include <stdexcept>

namespace qm {
namespace {

shell::AppContext context_thread_body(const shell::EmbeddedAssetTable& table) {
#ifdef QM_TEST_FAIL_CONTEXT
  // Test build: proves the fatal path of start-up with the real program.
  (void)table;
  throw std::runtime_error("context build forced to fail by the test build");
#elif defined(QM_TEST_VERSION)
  // Test build: the same program under a newer version, the build the update test installs.
  shell::AppContext context = shell::build_app_context(table);
  auto version = shell::parse_semantic_version(QM_TEST_VERSION);
  if (!version) throw std::runtime_error(version.error());
  context.version = std::move(*version);
  return context;
#else
  return shell::build_app_context(table);
#endif
}

}  // namespace

std::expected<shell::AppContext, std::string> build_context_on_startup_thread(
    shell::EmbeddedAssetTable table) {
  std::optional<shell::AppContext> context;
  std::string failure;
  auto started = platform::run_on_thread_with_stack(context_stack_bytes, [&] {
    try {
      context.emplace(context_thread_body(table));
    } catch (const std::exception& error) {
      failure = error.what();
    } catch (...) {
      failure = "unknown error";
    }
  });
  if (!started) {
    return std::unexpected("unable to create thread with 8MiB stack: " + started.error());
  }
  if (!context) {
    return std::unexpected("the application context failed fatally while it was being created: " +
                           failure);
  }
  return std::move(*context);
}

}  // namespace qm
