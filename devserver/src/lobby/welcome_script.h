#pragma once

#include <memory>
#include <string>

#include "bots/match_script.h"
#include "cloud/json.h"

namespace devserver::lobby {

// The welcome game's script, as devserver/data/welcome_game.json writes it:
//   {"deck": [32 card names in dealing order], "bids": [{"seat", "bid", "hukumColor"}...]
//    in the order they are made, "plays": [[seat 0's 8 cards], ... [seat 3's]]}
// Card names as players write them ("JH", "10S"), bids by their names ("Pass", "Hukum",
// "Double", "Opened", "Three", "Four", "Kahwa"...). The script is played through the rules
// from the welcome room's deal; throws std::runtime_error saying what does not fit (a name
// that is not a card or bid, a bid or card the rules refuse at its turn).
bots::MatchScript ParseWelcomeScript(const cloud::Json& data);

// The file's script; none when the file is not there. Throws std::runtime_error naming the
// file when it is broken or does not fit the rules.
std::shared_ptr<const bots::MatchScript> LoadWelcomeScript(const std::string& path);

}  // namespace devserver::lobby
