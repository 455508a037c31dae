#pragma once

#include "shell/shell.hpp"

#include <expected>
#include <filesystem>
#include <string>

namespace qm::shell::gtk {

// Test builds only: lets a check read and drive the real pages. Listens on a Unix socket at
// `socket_path` (owner-only) on the main loop; each line in is one JSON request, each line out
// the answer to it, tagged with the request's "id":
//   {"id":1,"op":"eval","window":"main","script":"return document.title"}
//     -> {"id":1,"ok":true,"value":"Quillmere"}   (the script is an async function's body)
//   {"id":2,"op":"snapshot","window":"main","path":"/tmp/shot.png"} -> {"id":2,"ok":true}
//   anything wrong -> {"id":..,"ok":false,"error":"..."}
// `shell` must be the GTK shell and outlive the channel, which lasts as long as the process.
std::expected<void, std::string> start_automation(Shell& shell,
                                                  const std::filesystem::path& socket_path);

}  // namespace qm::shell::gtk
