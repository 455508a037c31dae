#pragma once

#include <cstdint>
#include <span>

namespace qm::platform {

// The Windows virtual-key code of an X key symbol, for the keys a shortcut can name (letters,
// digits, the named keys, F1-F12, "+" and "-" of the main block), or 0.
std::uint32_t virtual_key_of_keysym(std::uint32_t keysym);

// The code of one key from its row of the keyboard mapping: the first of its plain and shifted
// symbols that has one (the digit row of some layouts gives its digits only when shifted).
std::uint32_t virtual_key_of_key(std::span<const std::uint32_t> keysyms);

}  // namespace qm::platform
