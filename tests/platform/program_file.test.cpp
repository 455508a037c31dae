// The program file as Windows sees it: its subsystem and resources read back through the
// system's own resource calls, and its start-up run to where the window shell would take over.
#include "command_harness.hpp"
#include "support/time_scale.hpp"
#include "windows_support.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Inspects the built program in two ways. Most checks read it as data: the headers from its raw
// bytes, and the icons, version and manifest through the system's resource calls, none of which
// runs its code. The last test starts it as a child process and judges its exit code and output.
// The helpers return copies or empty values on failure, so the tests can assert on them directly.
const fs::path kProgram{QM_PROGRAM_FILE};

// A file that can't be opened gives an empty string, which the size check of the header test
// catches.
std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

template <typename T>
T read_at(const std::string& bytes, std::size_t offset) {
  T value{};
  // Copies the whole value or nothing, so data that ends too early reads as zeros. memcpy is used
  // because the offset may not be aligned for T.
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

struct ModuleCloser {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleCloser>;

// Maps the file for its resources without running its entry point or loading the modules it
// depends on.
Module load_as_data(const fs::path& path) {
  return Module(LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// The bytes of resource `id` of type `type`, or nothing.
std::optional<std::string> resource(HMODULE module, WORD id, LPCWSTR type) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) return std::nullopt;
  // The pointer belongs to the module and needs no release, but it dies with the module, so the
  // bytes are copied out.
  const auto* data = static_cast<const char*>(LockResource(loaded));
  return std::string(data, SizeofResource(module, found));
}

TEST(ProgramFile, IsBuiltForTheWindowedSubsystem) {
  const std::string bytes = file_bytes(kProgram);
  ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER));
  const auto dos = read_at<IMAGE_DOS_HEADER>(bytes, 0);
  ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
  // e_lfanew holds the offset of the NT headers, which is why the DOS signature is checked first.
  const auto nt = read_at<IMAGE_NT_HEADERS64>(bytes, static_cast<std::size_t>(dos.e_lfanew));
  ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
  EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// The icon group's directory entry as resources store it (packed, the image named by its id).
#pragma pack(push, 2)
struct GroupIconEntry {
  // With a packing of 2 the fields take 14 bytes. By default the DWORD would align the struct to 4
  // and pad it to 16, and each entry after the first would be read from the wrong place.
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits_per_pixel;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// PNG stores numbers with the highest byte first: 00 00 01 00 gives 256. at() throws if the text
// is too short.
std::uint32_t big_endian_at(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
  }
  return value;
}

TEST(ProgramFile, HoldsAnIconGroupOfSixPngImages) {
  const Module module = load_as_data(kProgram);
  ASSERT_TRUE(module) << GetLastError();
  const auto group = resource(module.get(), 1, MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_TRUE(group);
  ASSERT_GE(group->size(), 6U);
  // The count is the third WORD of the 6-byte header, hence offset 4.
  const auto count = read_at<WORD>(*group, 4);
  ASSERT_EQ(count, 6);
  // Six entries give 6 + 6 * 14 = 90 bytes; any other size means the entries don't have the layout
  // assumed here.
  ASSERT_EQ(group->size(), 6 + count * sizeof(GroupIconEntry));

  // The entries must come in this order, as each is compared with the size at its own index.
  const std::vector<std::uint32_t> sizes{16, 24, 32, 48, 64, 256};
  for (std::size_t i = 0; i < count; ++i) {
    const auto entry = read_at<GroupIconEntry>(*group, 6 + i * sizeof(GroupIconEntry));
    const std::uint32_t size = sizes[i];
    SCOPED_TRACE(size);
    EXPECT_EQ(entry.width, size % 256);  // 0 stands for 256
    EXPECT_EQ(entry.height, size % 256);
    EXPECT_EQ(entry.bits_per_pixel, 32);
    const auto image = resource(module.get(), entry.id, MAKEINTRESOURCEW(3));  // RT_ICON
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), entry.bytes);
    // The reads below go up to offset 25: 8 bytes of signature, 4 of length, 4 of chunk name, then
    // width at 16, height at 20, bit depth at 24 and colour type at 25.
    ASSERT_GE(image->size(), 26U);
    EXPECT_EQ(image->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(image->substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian_at(*image, 16), size);
    EXPECT_EQ(big_endian_at(*image, 20), size);
    EXPECT_EQ(image->at(24), 8);  // bits per channel
    EXPECT_EQ(image->at(25), 6);  // RGBA: 32 bits a pixel
  }
}

std::wstring version_text(const std::vector<char>& block, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  // The key names the language and the code page in hex: 0000 is neutral and 04b0 is 1200, the
  // pair the test below finds in the translation table.
  const std::wstring key = L"\\StringFileInfo\\000004b0\\" + name;
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(ProgramFile, CarriesLanguageNeutralVersionInformation) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(kProgram.c_str(), &ignored);
  ASSERT_GT(size, 0U) << GetLastError();
  // The values queried later point into this block, so it must outlive them.
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(kProgram.c_str(), 0, size, block.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
  // A translation is two WORDs, so 4 bytes mean there is exactly one.
  ASSERT_EQ(length, 4U);
  const auto* translation = static_cast<const WORD*>(value);
  EXPECT_EQ(translation[0], 0x0000);  // language-neutral
  EXPECT_EQ(translation[1], 1200);    // UTF-16

  const struct {
    const wchar_t* name;
    const wchar_t* text;
  } texts[] = {{L"CompanyName", L"velmarra"},
               {L"FileDescription", L"quillmere"},
               {L"ProductName", L"quillmere"},
               {L"FileVersion", L"0.1.3"},
               {L"ProductVersion", L"0.1.3"}};
  for (const auto& [name, text] : texts) {
    // The wide name goes through a path to become narrow text that the failure message can print.
    EXPECT_EQ(version_text(block, name), text) << fs::path(name).string();
  }

  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  // MAKELONG takes the low word first, so (1, 0) is major 0 and minor 1. With (0, 3) below it
  // makes 0.1.3.0.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(1, 0));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 3));
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(1, 0));
  EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(0, 3));
}

TEST(ProgramFile, ManifestNamesOnlyTheCommonControlsSix) {
  const Module module = load_as_data(kProgram);
  ASSERT_TRUE(module);
  const auto manifest = resource(module.get(), 1, MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_TRUE(manifest);
  EXPECT_NE(manifest->find(R"(name="Microsoft.Windows.Common-Controls")"), std::string::npos);
  EXPECT_NE(manifest->find(R"(version="6.0.0.0")"), std::string::npos);
  EXPECT_NE(manifest->find(R"(processorArchitecture="*")"), std::string::npos);
  EXPECT_NE(manifest->find(R"(publicKeyToken="6595b64144ccf1df")"), std::string::npos);
  // Nothing else: no execution level, compatibility or settings sections.
  EXPECT_EQ(manifest->find("<dependency>"), manifest->rfind("<dependency>"));
  for (const char* other : {"trustInfo", "compatibility", "application", "windowsSettings"}) {
    EXPECT_EQ(manifest->find(other), std::string::npos) << other;
  }
}

TEST(ProgramFile, StartsItsBackendAndEndsWithoutAWindowShell) {
  const testing_support::TempDir dir;
  const fs::path output = dir.path() / "output.txt";
  testing_support::ChildProcess program(kProgram, {}, output);
  ASSERT_TRUE(program.started());
  // The output file is read only after the exit, when the program has finished writing it.
  ASSERT_TRUE(program.wait_for_exit(testing_support::scaled(120s)));
  EXPECT_EQ(program.exit_code(), 101UL);
  const std::string said = file_bytes(output);
  // Each line shows how far the start-up came: the backend running, the data folder resolved, and
  // the stop where the window would open. The whole output is printed if one is absent.
  EXPECT_NE(said.find("quillmere 0.1.3: the backend started"), std::string::npos) << said;
  EXPECT_NE(said.find("\\AppData\\Roaming\\com.velmarra.quillmere"), std::string::npos) << said;
  EXPECT_NE(said.find("this build has no window shell"), std::string::npos) << said;
}

}  // namespace
}  // namespace qm::platform
