#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::app {

// The named arguments of one command call: a JSON object, or raw bytes (which hold no keys, so
// the first argument read by key is rejected). Reading never throws; every failure is the text
// the page sees, naming the command and the key.
//
// Supported types: std::string, std::int32_t, std::uint32_t, std::int64_t, bool,
// std::vector<std::int64_t>, and std::optional of each (key absent or null -> std::nullopt).
class CommandArgs {
 public:
  CommandArgs() : value_(nlohmann::json::object()) {}

  // The call's payload as JSON text. Anything but a JSON object is kept as raw bytes.
  static CommandArgs parse(std::string_view payload);
  static CommandArgs from_object(nlohmann::json object);
  static CommandArgs from_bytes(std::string bytes);

  void set_command(std::string name) { command_ = std::move(name); }
  const std::string& command() const { return command_; }

  template <class T>
  std::expected<T, std::string> get(std::string_view key) const;

 private:
  std::string command_;
  nlohmann::json value_;
  bool raw_ = false;
};

}  // namespace qm::app
