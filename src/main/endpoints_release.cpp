/*
 * Forwards to the application's release endpoints; nothing is read or computed here.
 */
#include "program_endpoints.hpp"

#include "app/release_endpoints.hpp"

namespace qm {

std::expected<app::Endpoints, std::string> program_endpoints() {
  return app::release_endpoints();
}

}  // namespace qm
