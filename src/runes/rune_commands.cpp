/*
 * Connects the rune page functions to the command table. Each handler reads its named arguments,
 * stops at the first one that cannot be read, and only then awaits the function that talks to the
 * game client. The reply is either JSON text or the error passed through unchanged.
 */
#include "runes/rune_commands.hpp"

#include "runes/rune_pages.hpp"

namespace qm::runes {

namespace {

using Finder = std::shared_ptr<lcu::GameClientFinder>;
using Client = std::shared_ptr<lcu::LocalClient>;

// Finder and client are taken by value so the coroutine's frame shares ownership of them;
// get_champion_runes receives plain references that must stay valid while it is suspended.
boost::asio::awaitable<app::Reply> run_get_champion_runes(Finder finder, Client client,
                                                          app::CommandArgs args) {
  // The value is dropped after the check, but a missing or mistyped argument still fails the
  // command before any request is sent.
  if (auto champion = args.get<std::uint32_t>("championId"); !champion) {
    co_return std::unexpected(champion.error());
  }
  if (auto position = args.get<std::string>("position"); !position) {
    co_return std::unexpected(position.error());
  }
  auto pages = co_await get_champion_runes(*finder, *client);
  if (!pages) co_return std::unexpected(pages.error());
  co_return json::to_text(*pages);
}

boost::asio::awaitable<app::Reply> run_import_rune_page(Finder finder, Client client,
                                                        app::CommandArgs args) {
  auto primary = args.get<std::int64_t>("primaryStyleId");
  if (!primary) co_return std::unexpected(primary.error());
  auto sub = args.get<std::int64_t>("subStyleId");
  if (!sub) co_return std::unexpected(sub.error());
  auto perks = args.get<std::vector<std::int64_t>>("selectedPerkIds");
  if (!perks) co_return std::unexpected(perks.error());
  auto name = args.get<std::string>("name");
  if (!name) co_return std::unexpected(name.error());
  // Two layers: the outer result says whether the argument could be read, the inner optional
  // whether a page was named. Only the inner one is passed on.
  auto page = args.get<std::optional<std::int64_t>>("pageId");
  if (!page) co_return std::unexpected(page.error());
  // A named value, not a braced temporary inside the co_await: GCC 12 destroys such a temporary
  // twice when it is a coroutine's argument.
  RunePageUpdate update{*primary, *sub, std::move(*perks), std::move(*name)};
  auto imported = co_await import_rune_page(*finder, *client, std::move(update), *page);
  if (!imported) co_return std::unexpected(imported.error());
  // Success carries no value, so the reply is the JSON text for null.
  co_return std::string("null");
}

}  // namespace

void add_rune_commands(app::CommandTable& table, const Finder& finder, const Client& client) {
  // The handler captures its own shared pointers, so it does not depend on the references passed
  // to this function, and each call hands copies to a new coroutine.
  table.add_async("get_champion_runes",
                  [finder, client](app::CommandArgs args, app::AppHandle&) {
                    return run_get_champion_runes(finder, client, std::move(args));
                  },
                  {"championId", "position"});
  table.add_async("import_rune_page",
                  [finder, client](app::CommandArgs args, app::AppHandle&) {
                    return run_import_rune_page(finder, client, std::move(args));
                  },
                  {"primaryStyleId", "subStyleId", "selectedPerkIds", "name", "pageId"});
}

}  // namespace qm::runes
