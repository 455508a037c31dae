#pragma once

// Real minisign and GNU tar, run at test time: the signatures and archives the updater reads
// are made the way a release would make them.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm::updater::testing {

// Runs a shell command quietly; its exit status.
int run_quietly(const std::string& command);

// A passwordless minisign key pair made in `folder`.
struct KeyPair {
  std::filesystem::path public_file;
  std::filesystem::path secret_file;
  std::string public_key_base64;  // the public-key file, Base64-encoded (the build setting form)
};

std::expected<KeyPair, std::string> make_key_pair(const std::filesystem::path& folder);

enum class SignMode { prehashed, legacy };

// The trusted comment a release is signed with: the version and platform it installs, as the
// updater requires them, after minisign's usual words.
std::string release_comment(std::string_view version, std::string_view platform);

// The .minisig text for `file`.
std::expected<std::string, std::string> sign_file(const KeyPair& keys,
                                                  const std::filesystem::path& file,
                                                  std::string_view trusted_comment,
                                                  SignMode mode = SignMode::prehashed);

// `tar -czf archive --format=<format> -C folder .`
std::expected<void, std::string> tar_folder(const std::filesystem::path& folder,
                                            const std::filesystem::path& archive,
                                            std::string_view format = "gnu");

std::string base64(std::string_view bytes);
std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace qm::updater::testing
