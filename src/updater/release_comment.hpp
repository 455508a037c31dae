#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace qm::updater {

// The signed (trusted) comment of a release names what the signature vouches for, as words
// "version:<version>" and "platform:<platform>" among any others. Without it an older signed
// archive could be offered under a newer version and installed.
std::expected<void, std::string> check_release_comment(std::string_view trusted_comment,
                                                       std::string_view version,
                                                       std::string_view platform);

}  // namespace qm::updater
