#pragma once

#include <string>
#include <string_view>

namespace qm::updater {

enum class UpdateErrorKind {
  config,     // the build's endpoint or key is unusable
  network,    // the manifest or the download could not be fetched
  manifest,   // the manifest is not one we can act on
  too_large,  // the manifest or the download is over its cap
  signature,  // the signature is malformed or does not verify
  archive,    // the verified download is not an acceptable app folder
  install,    // the install area could not be changed
  restart,    // the new program could not be started
};

std::string_view to_string(UpdateErrorKind kind);

struct UpdateError {
  UpdateErrorKind kind = UpdateErrorKind::install;
  std::string message;  // a full sentence for the user, naming the cause
};

}  // namespace qm::updater
