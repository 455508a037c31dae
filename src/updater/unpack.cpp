/*
 * Unpacks a gzipped tar into a folder, one member at a time in archive order. The loop in
 * unpack_app_archive takes the next member, turns its name into a relative path, refuses unwanted
 * types, then makes a folder or hands the member to write_file. That function draws the data from
 * the same reader, so it must run before the next member is requested. The first error ends the
 * run, and what was unpacked before it stays in the destination.
 */
#include "updater/unpack.hpp"

#include "updater/gzip_file.hpp"
#include "updater/member_path.hpp"
#include "updater/tar_reader.hpp"

#include <fstream>
#include <system_error>

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

std::string kind_refusal(char type) {
  switch (type) {
    case '1':
    case '2':
      return "is a link; an update holds only files and folders";
    case '3':
    case '4':
    case '6':
      return "is a device or a pipe; an update holds only files and folders";
    default:
      return std::string("has the unsupported type `") + type + "`";
  }
}

std::expected<void, std::string> write_file(TarReader& reader, const TarMember& member,
                                            const fs::path& target) {
  const auto failed = [&member](std::string_view why) {
    return std::unexpected("the update member `" + member.name +
                           "` could not be written: " + std::string(why));
  };
  std::error_code ec;
  // A file may come before the member for its folder, or without one, so its parents are made
  // here.
  fs::create_directories(target.parent_path(), ec);
  if (ec) return failed(ec.message());
  const auto status = fs::symlink_status(target, ec);
  // Not found is the ordinary answer for a new name. symlink_status looks at the entry itself and
  // does not follow a link.
  if (ec && ec != std::errc::no_such_file_or_directory) return failed(ec.message());
  ec.clear();
  if (fs::is_directory(status)) return failed("a folder has that name");
  // A second member with the same name overwrites the contents of the first.
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return failed("it cannot be created");
  bool write_failed = false;
  auto data = reader.read_data([&out, &write_failed](std::string_view chunk) {
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    write_failed = !out;
    return !write_failed;
  });
  // Closing flushes the last buffered bytes, so a full disk may show only here; the stream is
  // therefore checked afterwards.
  out.close();
  // Tested before the reader's result, so a stop requested by the callback is reported as a write
  // failure.
  if (write_failed || out.fail()) return failed("the disk refused the data");
  if (!data) return std::unexpected(data.error());
  // One execute bit of the three is enough: 0750 becomes 0755, while 0640 becomes 0644.
  const bool executable = (member.mode & 0111) != 0;
  fs::permissions(target, executable ? fs::perms(0755) : fs::perms(0644), fs::perm_options::replace,
                  ec);
  if (ec) return failed(ec.message());
  return {};
}

}  // namespace

std::expected<void, std::string> unpack_app_archive(const fs::path& archive,
                                                    const fs::path& destination) {
  auto gzip = GzipFile::open(archive);
  if (!gzip) return std::unexpected(gzip.error());
  TarReader reader(**gzip);
  bool any = false;
  while (true) {
    auto member = reader.next();
    if (!member) return std::unexpected(member.error());
    if (!*member) break;
    auto relative = member_path((*member)->name);
    if (!relative) return std::unexpected(relative.error());
    const char type = (*member)->type;
    if (type != '0' && type != '5') {
      return std::unexpected("the update archive member `" + (*member)->name + "` " +
                             kind_refusal(type));
    }
    if (!*relative) continue;  // the folder itself
    const fs::path target = destination / **relative;
    if (type == '5') {
      std::error_code ec;
      const auto status = fs::symlink_status(target, ec);
      if (ec && ec != std::errc::no_such_file_or_directory) {
        return std::unexpected("the update folder `" + (*member)->name +
                               "` could not be created: " + ec.message());
      }
      ec.clear();
      // A folder named twice is accepted; an existing entry of another kind is refused.
      if (fs::exists(status) && !fs::is_directory(status)) {
        return std::unexpected("the update archive member `" + (*member)->name +
                               "` is a folder where a file was unpacked");
      }
      fs::create_directories(target, ec);
      if (!ec) fs::permissions(target, fs::perms(0755), fs::perm_options::replace, ec);
      if (ec) {
        return std::unexpected("the update folder `" + (*member)->name +
                               "` could not be created: " + ec.message());
      }
    } else if (auto written = write_file(reader, **member, target); !written) {
      return written;
    }
    // Not reached for the folder's own entry, so an archive holding nothing else counts as empty.
    any = true;
  }
  if (!any) return std::unexpected(std::string("the update archive is empty"));
  return {};
}

}  // namespace qm::updater
