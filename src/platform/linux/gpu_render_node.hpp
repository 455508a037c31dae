#pragma once

#include <filesystem>

namespace qm::platform::linux_impl {

// Whether the machine has a GPU the program can draw with: a DRM render node ("renderD<n>") in
// `dri_folder` that it may open for reading and writing. Without one, GL is rasterised in
// software, on the CPU.
bool has_gpu_render_node(const std::filesystem::path& dri_folder = "/dev/dri");

}  // namespace qm::platform::linux_impl
