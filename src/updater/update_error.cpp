/*
 * Turns an update error's kind into a fixed text spelled like its enumerator.
 */
#include "updater/update_error.hpp"

namespace qm::updater {

std::string_view to_string(UpdateErrorKind kind) {
  switch (kind) {
    case UpdateErrorKind::config:
      return "config";
    case UpdateErrorKind::network:
      return "network";
    case UpdateErrorKind::manifest:
      return "manifest";
    case UpdateErrorKind::too_large:
      return "too_large";
    case UpdateErrorKind::signature:
      return "signature";
    case UpdateErrorKind::archive:
      return "archive";
    case UpdateErrorKind::install:
      return "install";
    case UpdateErrorKind::restart:
      return "restart";
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // about a kind left out above.
  return "unknown";
}

}  // namespace qm::updater
