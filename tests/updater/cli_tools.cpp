/*
 * Makes test keys, signatures and archives by running the minisign and tar programs through the
 * system shell, with small file and base64 helpers around them. The programs leave their results
 * in files, which are read back here where the caller wants the content. Their output is
 * discarded, so a failure is known only by the exit status and comes back as an error text.
 */
#include "cli_tools.hpp"

#include <sodium.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qm::updater::testing {

namespace fs = std::filesystem;

namespace {

// Single quotes keep spaces and shell signs in a path literal; the path itself must hold no single
// quote.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace

// Zero means success; another value is the raw status of std::system, not the plain exit code.
int run_quietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

std::expected<KeyPair, std::string> make_key_pair(const fs::path& folder) {
  fs::create_directories(folder);
  KeyPair keys{folder / "update.pub", folder / "update.key", ""};
  // -W makes a key without a password, so that nothing prompts, and -f replaces an existing pair.
  if (run_quietly("minisign -G -W -f -p " + quoted(keys.public_file) + " -s " +
                  quoted(keys.secret_file)) != 0) {
    return std::unexpected(std::string("minisign -G failed"));
  }
  // Encodes the whole public key file, its comment line included, and not just the key line.
  keys.public_key_base64 = base64(read_file(keys.public_file));
  return keys;
}

std::string release_comment(std::string_view version, std::string_view platform) {
  return "quillmere release version:" + std::string(version) + " platform:" + std::string(platform);
}

std::expected<std::string, std::string> sign_file(const KeyPair& keys, const fs::path& file,
                                                  std::string_view trusted_comment, SignMode mode) {
  const fs::path signature = file.string() + ".minisig";
  // Clears an earlier signature, so the text read at the end can only come from this run.
  fs::remove(signature);
  const std::string command = "minisign -S" + std::string(mode == SignMode::legacy ? " -l" : "") +
                              " -s " + quoted(keys.secret_file) + " -m " + quoted(file) + " -x " +
                              quoted(signature) + " -t '" + std::string(trusted_comment) + "'";
  if (run_quietly(command) != 0) return std::unexpected("minisign -S failed: " + command);
  return read_file(signature);
}

std::expected<void, std::string> tar_folder(const fs::path& folder, const fs::path& archive,
                                            std::string_view format) {
  // With -C and "." the entries are named relative to the folder, and its own path stays out of
  // the archive.
  const std::string command = "tar -czf " + quoted(archive) + " --format=" + std::string(format) +
                              " -C " + quoted(folder) + " .";
  if (run_quietly(command) != 0) return std::unexpected("tar failed: " + command);
  return {};
}

std::string base64(std::string_view bytes) {
  // The length includes a NUL: 3 bytes need 4 characters and the NUL, so 5, cut back to 4 below.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string read_file(const fs::path& file) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qm::updater::testing
