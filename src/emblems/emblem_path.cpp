/*
 * Answers where a tier's emblem lies on disk, as text for the page. The command handler reads the
 * argument, get_emblem_path checks it against the fixed tier list, joins the file name to the
 * place's folder and looks for an entry there, and the handler writes the path as a JSON string.
 * Each failure comes back as a message, and nothing is downloaded here.
 */
#include "emblems/emblem_path.hpp"

#include "json/writer.hpp"

#include "text/text.hpp"

#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <system_error>

namespace qm::emblems {

namespace {

// The path as UTF-8 text for the page, ill-formed parts replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path) {
  // The bytes as they are on POSIX systems, converted from UTF-16 on Windows.
  const std::u8string bytes = path.u8string();
  auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(
      reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size())));
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

std::string missing_text(std::string_view tier) {
  return "El emblema para " + std::string(tier) + " no existe localmente";
}

}  // namespace

std::expected<std::string, std::string> get_emblem_path(std::string_view tier,
                                                        const EmblemPlace& place) {
  const std::string lowered = text::to_lower_full(tier);
  // Checked before a path is built: "Gold" passes as "gold", while "../x" is answered like a
  // missing emblem.
  if (std::find(kRankedTiers.begin(), kRankedTiers.end(), lowered) == kRankedTiers.end()) {
    return std::unexpected(missing_text(tier));
  }
  auto folder = place.folder();
  if (!folder) return std::unexpected(folder.error());
  const auto path = *folder / emblem_file_name(lowered);
  std::error_code error;
  // Looks at the entry itself without following it, so a symbolic link counts as existing whatever
  // it points to.
  const auto status = std::filesystem::symlink_status(path, error);
  if (error || status.type() == std::filesystem::file_type::not_found) {
    return std::unexpected(missing_text(tier));
  }
  return path_text(path);
}

void add_emblem_commands(app::CommandTable& table, EmblemPlace place) {
  table.add_sync(
      "get_emblem_path",
      [place = std::move(place)](const app::CommandArgs& args, app::AppHandle&) -> app::Reply {
        auto tier = args.get<std::string>("tier");
        if (!tier) return std::unexpected(tier.error());
        auto path = get_emblem_path(*tier, place);
        if (!path) return std::unexpected(path.error());
        std::string reply;
        json::write_string(reply, *path);
        return reply;
      },
      {"tier"});
}

}  // namespace qm::emblems
