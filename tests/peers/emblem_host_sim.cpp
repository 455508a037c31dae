/*
 * Serves one generated PNG per ranked tier over HTTPS. The constructor draws each image once and
 * registers it under its own path, so the routes are in place before start() is called. path_for()
 * and png() are static and give a caller the same path and bytes that the routes use.
 */
#include "peers/emblem_host_sim.hpp"

#include <algorithm>
#include <array>

#include "peers/gen/png.hpp"
#include "peers/sim_common.hpp"

namespace qm::peers {
namespace {

// Finds the colour by the tier's place in kTiers, so kColours must keep the same order: "gold" is
// at index 3 and gets {205, 161, 70}. An unknown name gives index 10, past the table, and so
// black.
gen::Rgb tier_colour(std::string_view tier) {
  static constexpr std::array<gen::Rgb, 10> kColours{{{92, 78, 70},
                                                      {140, 82, 52},
                                                      {128, 152, 163},
                                                      {205, 161, 70},
                                                      {78, 161, 177},
                                                      {42, 170, 110},
                                                      {87, 111, 205},
                                                      {157, 72, 224},
                                                      {205, 66, 57},
                                                      {244, 200, 104}}};
  const auto* it = std::ranges::find(EmblemHostSim::kTiers, tier);
  const auto index = static_cast<std::size_t>(it - std::begin(EmblemHostSim::kTiers));
  return index < kColours.size() ? kColours[index] : gen::Rgb{0, 0, 0};
}

}  // namespace

EmblemHostSim::EmblemHostSim(const TestCa& ca, Options options)
    : ca_(ca), options_(std::move(options)) {
  server_ = make_sim_server(ca_, options_.leaf, options_.port, 1);
  for (std::string_view tier : kTiers) {
    // The image is captured by value, so a request copies finished bytes and draws nothing.
    server_->route("GET", path_for(tier), [body = png(tier)](const Request&) {
      return Response{200, body, "image/png"};
    });
  }
}

EmblemHostSim::EmblemHostSim(const TestCa& ca) : EmblemHostSim(ca, Options{}) {}

EmblemHostSim::~EmblemHostSim() {
  stop();
}

std::expected<void, std::string> EmblemHostSim::start() {
  return server_->start();
}
void EmblemHostSim::stop() {
  server_->stop();
}
std::uint16_t EmblemHostSim::port() const {
  return server_->port();
}

std::string EmblemHostSim::base_url() const {
  // Drops the final slash, so a caller can append "/emblem-gold.png" without doubling it.
  return server_->base_url() + std::string(kBasePath.substr(0, kBasePath.size() - 1));
}

std::string EmblemHostSim::path_for(std::string_view tier) {
  return std::string(kBasePath) + "emblem-" + std::string(tier) + ".png";
}

std::string EmblemHostSim::png(std::string_view tier) {
  return gen::make_emblem_png(64, tier_colour(tier));
}

FaultScript& EmblemHostSim::faults() {
  return server_->faults();
}
Meters& EmblemHostSim::meters() {
  return server_->meters();
}
RequestLog& EmblemHostSim::requests() {
  return server_->requests();
}

}  // namespace qm::peers
