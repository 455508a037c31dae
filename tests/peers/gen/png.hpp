#pragma once

#include <cstdint>
#include <string>

namespace qm::peers::gen {

struct Rgb {
  std::uint8_t r, g, b;
};

// A small valid PNG (RGBA, uncompressed deflate blocks): a diamond of `colour` on a
// transparent square, with a lighter core. Enough for an image decoder to accept.
std::string make_emblem_png(int size, Rgb colour);

}  // namespace qm::peers::gen
