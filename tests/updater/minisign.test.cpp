// minisign files made by the real minisign tool, read and verified by ours.
#include "updater/minisign_format.hpp"
#include "updater/minisign_verify.hpp"
#include "updater/release_comment.hpp"

#include "cli_tools.hpp"
#include "peers/test_support.hpp"

#include <gtest/gtest.h>

namespace qm::updater {
namespace {

namespace fs = std::filesystem;
using testing::KeyPair;
using testing::SignMode;

// Lines count from 0 and the newline after the replaced line stays, so the line count does not
// change unless the new text holds a newline. The line must exist: when the search runs out of
// newlines, npos + 1 is 0 and the count starts again at the first line.
std::string replace_line(std::string text, std::size_t index, std::string_view line) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  const std::size_t end = text.find('\n', start);
  return text.replace(start, end - start, line);
}

// Finds the line as replace_line does, with the same need for a valid index, and returns it
// without its newline.
std::string line_of(const std::string& text, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// Each test gets a fresh folder with two key pairs and one file to sign. Verification runs against
// key_, the parsed public half of keys_, so a signature made with other_ has to fail.
class Minisign : public ::testing::Test {
 protected:
  void SetUp() override {
    auto keys = testing::make_key_pair(dir_.path() / "keys");
    auto other = testing::make_key_pair(dir_.path() / "other");
    // Both pairs are dereferenced next; a fatal failure here also keeps the test body from
    // running.
    ASSERT_TRUE(keys && other);
    keys_ = *keys;
    other_ = *other;
    file_ = dir_.path() / "app.tar.gz";
    testing::write_file(file_, std::string(100000, 'q') + "payload");
    auto key = parse_minisign_public_key(testing::read_file(keys_.public_file));
    ASSERT_TRUE(key) << key.error();
    key_ = *key;
  }

  // Signs file_ as it is on disk at the moment of the call, so a test that wants a mismatch signs
  // first and changes the file afterwards. A null `keys` means keys_. If signing fails, the
  // failure is recorded and the test goes on with an empty text.
  std::string sign(SignMode mode = SignMode::prehashed, const KeyPair* keys = nullptr) {
    auto text = testing::sign_file(keys ? *keys : keys_, file_, "release 1.2.3", mode);
    EXPECT_TRUE(text) << text.error();
    return text.value_or("");
  }

  // Parse errors and verification errors come back through the same string, so a test that
  // compares the exact message also pins which of the two steps refused.
  std::expected<void, std::string> verify(const std::string& signature_text) {
    auto signature = parse_minisign_signature(signature_text);
    if (!signature) return std::unexpected(signature.error());
    return verify_minisign(key_, *signature, file_);
  }

  peers::testing::TempFolder dir_;
  KeyPair keys_;
  KeyPair other_;
  fs::path file_;
  MinisignPublicKey key_;
};

TEST_F(Minisign, VerifiesPrehashedAndLegacySignatures) {
  for (const auto mode : {SignMode::prehashed, SignMode::legacy}) {
    const std::string text = sign(mode);
    auto signature = parse_minisign_signature(text);
    ASSERT_TRUE(signature) << signature.error();
    EXPECT_EQ(signature->algorithm, mode == SignMode::legacy
                                        ? MinisignSignature::Algorithm::legacy
                                        : MinisignSignature::Algorithm::prehashed);
    EXPECT_EQ(signature->trusted_comment, "release 1.2.3");
    EXPECT_TRUE(verify_minisign(key_, *signature, file_));
  }
}

// The signature is made before the file changes, and the changed file keeps its length of 100007
// bytes, so only the content can give it away.
TEST_F(Minisign, RefusesAChangedFileForBothKinds) {
  for (const auto mode : {SignMode::prehashed, SignMode::legacy}) {
    const std::string text = sign(mode);
    testing::write_file(file_, std::string(100000, 'q') + "pAyload");
    const auto result = verify(text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "the downloaded update does not match its signature");
    // Restores the content for the next mode. Otherwise the second round would sign "pAyload",
    // write the same bytes again and verify successfully.
    testing::write_file(file_, std::string(100000, 'q') + "payload");
  }
}

TEST_F(Minisign, RefusesALegacySignatureOverALargeFileUnreadButVerifiesItPrehashed) {
  // A legacy signature can only be checked with the whole file in memory.
  testing::write_file(file_, std::string(kMaxLegacySignedBytes + 1, 'q'));
  // The file is one byte over the limit here, 16777217 bytes. The expected message spells the
  // limit out, so changing kMaxLegacySignedBytes means changing this text too.
  const auto refused = verify(sign(SignMode::legacy));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(),
            "the update is signed in the legacy form, which is refused for files over 16777216 "
            "bytes; sign it prehashed (minisign's default)");
  // Same oversized file: a prehashed signature covers a fixed-size hash of the content, so the
  // limit does not apply to it.
  EXPECT_TRUE(verify(sign(SignMode::prehashed)));
  // At the limit the legacy form still verifies.
  testing::write_file(file_, std::string(kMaxLegacySignedBytes, 'q'));
  EXPECT_TRUE(verify(sign(SignMode::legacy)));
}

TEST(ReleaseComment, NamesTheVersionAndPlatformAsWordsOnce) {
  struct Case {
    const char* comment;
    const char* error;  // nullptr: accepted
  };
  // Words may come in any order, split by spaces or tabs, among unrelated ones. A match must be
  // the whole word, so 1.2.30, "myversion:" and "-musl" all fail. A second version word is refused
  // even when it repeats the right one, as the comment would no longer name a single version.
  const Case cases[] = {
      {"version:1.2.3 platform:linux-x86_64", nullptr},
      {"timestamp:1700000000 file:app.tar.gz  platform:linux-x86_64\tversion:1.2.3 hashed",
       nullptr},
      {"version:1.2.3", "does not name platform linux-x86_64"},
      {"platform:linux-x86_64", "does not name version 1.2.3"},
      {"version:1.2.30 platform:linux-x86_64", "does not name version 1.2.3"},
      {"version:1.2.3 version:1.2.3 platform:linux-x86_64", "does not name version 1.2.3"},
      {"version:0.9.0 version:1.2.3 platform:linux-x86_64", "does not name version 1.2.3"},
      {"myversion:1.2.3 platform:linux-x86_64", "does not name version 1.2.3"},
      {"version:1.2.3 platform:linux-x86_64-musl", "does not name platform linux-x86_64"},
      {"", "does not name version 1.2.3"},
  };
  for (const auto& c : cases) {
    const auto checked = check_release_comment(c.comment, "1.2.3", "linux-x86_64");
    if (c.error == nullptr) {
      EXPECT_TRUE(checked) << c.comment << ": " << checked.error();
    } else {
      ASSERT_FALSE(checked) << c.comment;
      // Only this part of the message is compared, so the wording around it may change freely.
      EXPECT_NE(checked.error().find(c.error), std::string::npos)
          << c.comment << ": " << checked.error();
    }
  }
}

TEST_F(Minisign, RefusesAChangedTrustedComment) {
  // Index 2 is the trusted comment. The file and its own signature still match, so the refusal has
  // to come from the global signature, which covers the comment.
  const auto result = verify(replace_line(sign(), 2, "trusted comment: release 9.9.9"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "the trusted comment of the update's signature does not verify");
}

TEST_F(Minisign, RefusesASignatureOfAnotherKeyNamingBothKeyIds) {
  const auto result = verify(sign(SignMode::prehashed, &other_));
  ASSERT_FALSE(result);
  const auto other_key = parse_minisign_public_key(testing::read_file(other_.public_file));
  ASSERT_TRUE(other_key);
  EXPECT_EQ(result.error(), "the update was signed with key " + key_id_text(other_key->key_id) +
                                ", not with the update key " + key_id_text(key_.key_id));
}

// A forged signature that claims our key id still fails on the signature itself.
TEST_F(Minisign, RefusesAnotherKeysSignatureUnderOurKeyId) {
  auto forged = parse_minisign_signature(sign(SignMode::prehashed, &other_));
  ASSERT_TRUE(forged);
  // With the ids equal, the check for another key no longer stops this signature, and the one over
  // the file has to.
  forged->key_id = key_.key_id;
  const auto result = verify_minisign(key_, *forged, file_);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "the downloaded update does not match its signature");
}

TEST_F(Minisign, KeyIdReadsAsMinisignPrintsIt) {
  // minisign writes the key id into the first line of the public-key file, which gives a reference
  // not computed by our code.
  const std::string comment = line_of(testing::read_file(keys_.public_file), 0);
  EXPECT_EQ(comment, "untrusted comment: minisign public key " + key_id_text(key_.key_id));
}

// A random key has a leading zero digit one time in sixteen: these are fixed.
TEST(MinisignKeyId, DropsLeadingZerosAsMinisignDoes) {
  // The id's bytes are printed last to first: the first case ends in 0x52, 0x0D, so its text
  // starts 0D52 and, without the leading zero, D52. Zeros further in stay, as in the 03 of C24C03.
  const std::pair<MinisignKeyId, const char*> cases[] = {
      {{0xCE, 0x63, 0x20, 0xE6, 0x17, 0x9B, 0x52, 0x0D}, "D529B17E62063CE"},
      {{0xFC, 0x5F, 0x1F, 0xF6, 0x93, 0x03, 0x4C, 0xC2}, "C24C0393F61F5FFC"},
      {{0x01, 0, 0, 0, 0, 0, 0, 0}, "1"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "0"},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(key_id_text(id), text);
}

TEST_F(Minisign, RefusesSignatureFilesOfTheWrongShape) {
  const std::string good = sign();
  const std::string sig_line = line_of(good, 1);
  auto raw = testing::read_file(file_);  // any bytes will do for wrong lengths
  struct Case {
    std::string text;
    std::string why;
  };
  // Each text spoils one part of a good file. The first cuts after the third newline, leaving
  // three whole lines. The 73 bytes start with "qq", which is no algorithm either, so the expected
  // message also requires the length to be checked first; "Xx" plus 72 bytes has the right length
  // and reaches the algorithm check.
  const Case cases[] = {
      {good.substr(0, good.rfind('\n', good.size() - 2) + 1), "it has 3 lines, not 4"},
      {good + "extra\n", "it has 5 lines, not 4"},
      {replace_line(good, 0, "comment: x"), "its first line is not an untrusted comment"},
      {replace_line(good, 1, "not*base64"), "its signature line is not Base64"},
      {replace_line(good, 1, testing::base64(raw.substr(0, 73))),
       "its signature line holds 73 bytes, not 74"},
      {replace_line(good, 1, testing::base64("Xx" + raw.substr(0, 72))),
       "its algorithm is not Ed or ED"},
      {replace_line(good, 2, "trusted: release 1.2.3"), "its third line is not a trusted comment"},
      {replace_line(good, 3, sig_line.substr(0, 10) + "%"),
       "its global signature line is not Base64"},
      {replace_line(good, 3, testing::base64(raw.substr(0, 63))),
       "its global signature line holds 63 bytes, not 64"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_minisign_signature(c.text);
    ASSERT_FALSE(parsed) << c.why;
    EXPECT_EQ(parsed.error(), "the update signature is not a minisign signature: " + c.why);
  }
  // Windows line breaks are read like plain ones.
  std::string crlf;
  // The carriage return has to go from the trusted comment as well, since the global signature
  // covers that text and one extra byte would break it.
  for (const char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(verify(crlf));
}

TEST_F(Minisign, RefusesPublicKeysOfTheWrongShape) {
  const std::string good = testing::read_file(keys_.public_file);
  const std::string key_line = line_of(good, 1);
  struct Case {
    std::string text;
    std::string why;
  };
  // Dropping one character of the key line leaves a length that is not a multiple of four, hence
  // not Base64. 41 bytes fail on length before the algorithm is looked at, while "ED" plus 40
  // bytes makes the full 42 and fails because a key is marked "Ed", even where signatures may say
  // "ED".
  const Case cases[] = {
      {key_line + "\n", "it has 1 line, not 2"},
      {replace_line(good, 0, "minisign public key"), "its first line is not an untrusted comment"},
      {replace_line(good, 1, key_line.substr(1)), "its key line is not Base64"},
      {replace_line(good, 1, testing::base64(std::string(41, 'E'))),
       "its key line holds 41 bytes, not 42"},
      {replace_line(good, 1, testing::base64("ED" + std::string(40, '\1'))),
       "it is not an Ed25519 key"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_minisign_public_key(c.text);
    ASSERT_FALSE(parsed) << c.why;
    EXPECT_EQ(parsed.error(), "the update key is not a minisign public key: " + c.why);
  }
}

}  // namespace
}  // namespace qm::updater
