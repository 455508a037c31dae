#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qm::shell {

// Decodes one whole Brotli stream (RFC 7932). A stream that is corrupt, ends early or carries
// bytes after its end answers nothing.
std::optional<std::string> brotli_decompress(std::span<const std::uint8_t> stream);

}  // namespace qm::shell
