/*
 * Turns the welcome game's JSON into a bots::MatchScript and refuses one that could not be played.
 * ParseWelcomeScript reads the deck, the bids and the plays in that order, checking form only, and
 * then hands the whole script to the rules. Every check fails through Refuse, which throws, so a
 * script that is returned has passed them all. LoadWelcomeScript adds the file's path to the
 * message.
 */
#include "lobby/welcome_script.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "rules/names.h"

namespace devserver::lobby {
namespace {

using cloud::Json;

[[noreturn]] void Refuse(const std::string& why) {
  throw std::runtime_error("welcome game script: " + why);
}

rules::Card CardOf(const Json& name, const std::string& where) {
  if (!name.is_string()) Refuse(where + " is not a card name");
  const std::optional<rules::Card> card = rules::Card::Parse(name.get<std::string>());
  if (!card) Refuse(where + ": \"" + name.get<std::string>() + "\" is not a card");
  return *card;
}

}  // namespace

bots::MatchScript ParseWelcomeScript(const Json& data) {
  if (!data.is_object()) Refuse("not an object");
  bots::MatchScript script;

  const auto deck = data.find("deck");
  if (deck == data.end() || !deck->is_array() || deck->size() != rules::kDeckSize)
    Refuse("\"deck\" must list the 32 cards");
  // Messages count cards, bids and tricks from 1 but seats from 0, as the file itself numbers its
  // seats.
  for (size_t i = 0; i < deck->size(); ++i)
    script.deck[i] = CardOf((*deck)[i], "deck card " + std::to_string(i + 1));

  const auto bids = data.find("bids");
  if (bids == data.end() || !bids->is_array()) Refuse("\"bids\" must be a list");
  for (size_t i = 0; i < bids->size(); ++i) {
    const Json& b = (*bids)[i];
    const std::string where = "bid " + std::to_string(i + 1);
    if (!b.is_object()) Refuse(where + " is not an object");
    bots::MatchScript::Bid bid;
    const auto seat = b.find("seat");
    // The range is checked on the 64-bit value before it is narrowed to int: 4294967296 is refused
    // here instead of wrapping round to seat 0.
    if (seat == b.end() || !seat->is_number_integer() || seat->get<int64_t>() < 0 ||
        seat->get<int64_t>() >= rules::kSeats)
      Refuse(where + ": \"seat\" must be 0 to 3");
    bid.seat = static_cast<int>(seat->get<int64_t>());
    const auto type = b.find("bid");
    const std::optional<rules::BiddingType> parsed =
        type != b.end() && type->is_string() ? rules::BiddingTypeFromName(type->get<std::string>())
                                             : std::nullopt;
    if (!parsed) Refuse(where + ": \"bid\" is not a bid");
    bid.bid = *parsed;
    // The colour is optional: without the key the bid keeps the default colour of
    // MatchScript::Bid, but a key that is present must name a colour.
    if (const auto colour = b.find("hukumColor"); colour != b.end()) {
      const std::optional<rules::CardColor> c =
          colour->is_string() ? rules::CardColorFromName(colour->get<std::string>()) : std::nullopt;
      if (!c) Refuse(where + ": \"hukumColor\" is not a colour");
      bid.colour = *c;
    }
    script.bids.push_back(bid);
  }

  const auto plays = data.find("plays");
  if (plays == data.end() || !plays->is_array() || plays->size() != rules::kSeats)
    Refuse("\"plays\" must hold the cards of the four seats");
  for (int s = 0; s < rules::kSeats; ++s) {
    const Json& cards = (*plays)[s];
    // A list shorter than 8 passes here; a seat without a scripted card for a trick is left to the
    // computer player's own choice in BotAct.
    if (!cards.is_array() || cards.size() > 8)
      Refuse("seat " + std::to_string(s) + "'s plays must be a list of at most 8 cards");
    for (size_t t = 0; t < cards.size(); ++t)
      script.plays[s].push_back(CardOf(
          cards[t], "seat " + std::to_string(s) + "'s card of trick " + std::to_string(t + 1)));
  }

  // The welcome room's match: the rules it is played by, its first dealer.
  const std::string misfit = bots::CheckMatchScript(script, rules::MatchOptions{});
  if (!misfit.empty()) Refuse(misfit);
  return script;
}

std::shared_ptr<const bots::MatchScript> LoadWelcomeScript(const std::string& path) {
  // A null script is a valid result: the room then leaves the deck and the bidding alone. A file
  // that exists but is broken throws instead.
  if (path.empty() || !std::filesystem::exists(path)) return nullptr;
  try {
    return std::make_shared<const bots::MatchScript>(ParseWelcomeScript(cloud::ReadJsonFile(path)));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace devserver::lobby
