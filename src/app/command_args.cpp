/*
 * Turns a command call's payload into named arguments and reads them by key as typed values.
 * Parsing settles whether the payload is a JSON object or raw bytes; a read checks that first,
 * then absence, then type, and returns the error text of the first check that fails. Those texts
 * quote the stored command name, so set_command has to run before the first read.
 */
#include "app/command_args.hpp"

#include "json/value.hpp"

#include <type_traits>

namespace qm::app {

namespace {

// Lets get decide at compile time whether an absent key is a valid answer or an error.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

std::string missing_text(std::string_view command, std::string_view key) {
  return "command `" + std::string(command) + "` is missing the required argument `" +
         std::string(key) + "`";
}

std::string invalid_text(std::string_view command, std::string_view key, std::string_view reason) {
  return "invalid argument `" + std::string(key) + "` for command `" + std::string(command) +
         "`: " + std::string(reason);
}

std::string raw_text(std::string_view command, std::string_view key) {
  return "command `" + std::string(command) +
         "` was called with raw bytes instead of named arguments, so `" + std::string(key) +
         "` cannot be read";
}

}  // namespace

CommandArgs CommandArgs::parse(std::string_view payload) {
  auto v = json::parse_value_body(payload);
  // Valid JSON that is not an object, such as [1], is also kept as its original text, not as the
  // parsed value.
  if (v && v->is_object()) return from_object(std::move(*v));
  return from_bytes(std::string(payload));
}

CommandArgs CommandArgs::from_object(nlohmann::json object) {
  CommandArgs a;
  a.value_ = std::move(object);
  return a;
}

CommandArgs CommandArgs::from_bytes(std::string bytes) {
  CommandArgs a;
  // The bytes sit in value_ as a JSON string, so raw_ is what tells get that there are no keys.
  a.value_ = std::move(bytes);
  a.raw_ = true;
  return a;
}

template <class T>
std::expected<T, std::string> CommandArgs::get(std::string_view key) const {
  if (raw_) return std::unexpected(raw_text(command_, key));
  const auto it = value_.find(key);
  // The end test must come first, since end() cannot be dereferenced. With {"n":null}, an optional
  // "n" reads as nullopt and a plain one as missing.
  const bool absent = it == value_.end() || it->is_null();
  if constexpr (IsOptional<T>::value) {
    if (absent) return T{};
    // A present value of the wrong type is still an error here, not nullopt.
    auto v = json::from_value<typename T::value_type>(*it);
    if (!v) return std::unexpected(invalid_text(command_, key, v.error()));
    return T{std::move(*v)};
  } else {
    if (absent) return std::unexpected(missing_text(command_, key));
    auto v = json::from_value<T>(*it);
    if (!v) return std::unexpected(invalid_text(command_, key, v.error()));
    return std::move(*v);
  }
}

// The body of get is visible only in this file, so other files can link only against the types
// instantiated here.
template std::expected<std::string, std::string> CommandArgs::get(std::string_view) const;
template std::expected<std::int32_t, std::string> CommandArgs::get(std::string_view) const;
template std::expected<std::uint32_t, std::string> CommandArgs::get(std::string_view) const;
template std::expected<std::int64_t, std::string> CommandArgs::get(std::string_view) const;
template std::expected<bool, std::string> CommandArgs::get(std::string_view) const;
template std::expected<std::vector<std::int64_t>, std::string> CommandArgs::get(
    std::string_view) const;
template std::expected<std::optional<std::string>, std::string> CommandArgs::get(
    std::string_view) const;
template std::expected<std::optional<std::int32_t>, std::string> CommandArgs::get(
    std::string_view) const;
template std::expected<std::optional<std::uint32_t>, std::string> CommandArgs::get(
    std::string_view) const;
template std::expected<std::optional<std::int64_t>, std::string> CommandArgs::get(
    std::string_view) const;
template std::expected<std::optional<bool>, std::string> CommandArgs::get(std::string_view) const;

}  // namespace qm::app
