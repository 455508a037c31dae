/*
 * Converts response bodies to UTF-8 and shortens UTF-8 text without splitting a character. A body
 * goes from the charset named in its header, through a UTF-16 ICU string, to UTF-8 output.
 * Missing, empty or unusable charset names all end in the UTF-8 path, so decoding has no error
 * result.
 */
#include "runes/body_text.hpp"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace qm::runes {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The "charset" parameter of a media type such as `application/json; charset="utf-8"`.
std::optional<std::string> charset_of(std::string_view content_type) {
  std::size_t start = content_type.find(';');
  while (start != std::string_view::npos) {
    const std::size_t end = content_type.find(';', start + 1);
    // For the last parameter `end` is npos; the count is then larger than what remains and substr
    // stops at the end of the text.
    const std::string_view parameter = trim(content_type.substr(start + 1, end - start - 1));
    const std::size_t equals = parameter.find('=');
    if (equals != std::string_view::npos && iequals(trim(parameter.substr(0, equals)), "charset")) {
      std::string_view value = trim(parameter.substr(equals + 1));
      // The size check keeps a lone quote from counting as both the opening and the closing one.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      return std::string(value);
    }
    start = end;
  }
  return std::nullopt;
}

icu::UnicodeString decode(std::string_view bytes, const std::optional<std::string>& charset) {
  if (charset && !charset->empty() && !iequals(*charset, "utf-8") && !iequals(*charset, "utf8")) {
    UErrorCode status = U_ZERO_ERROR;
    // Opened only to learn whether ICU knows the name; the conversion below takes the name itself.
    UConverter* converter = ucnv_open(charset->c_str(), &status);
    if (U_SUCCESS(status)) {
      ucnv_close(converter);
      icu::UnicodeString decoded(bytes.data(), static_cast<int32_t>(bytes.size()),
                                 charset->c_str());
      if (!decoded.isBogus()) return decoded;
    }
  }
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())));
}

}  // namespace

std::string body_text(const net::HttpResponse& response) {
  std::optional<std::string> charset;
  if (auto content_type = response.header("Content-Type")) charset = charset_of(*content_type);
  std::string out;
  decode(response.body, charset).toUTF8String(out);
  return out;
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // text[cut] is the first byte left out. While it is a continuation byte the cut would split a
  // character, so it moves back: for "aé" (61 C3 A9) and a limit of 2, A9 moves the cut to 1,
  // where C3 stops it, leaving "a".
  std::size_t cut = max_bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

}  // namespace qm::runes
