/*
 * Builds a trick from server data, strict about the trick itself and lenient about its turns: a
 * bad winner or colour throws, while a bad turn is skipped.
 */
#include "table/trick_record.h"

#include <string>

#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "engine/log.h"
#include "table/cards_helper.h"

TrickRecord::TrickRecord(int32_t trickIndex, const BCGSData& data) : TrickIndex(trickIndex) {
  auto winner = data.ContainsKey("winnerIndex") ? data.GetInt("winnerIndex") : std::nullopt;
  if (!winner) throw DataError("a trick record without a whole \"winnerIndex\"");
  WinnerIndex = *winner;
  if (auto colour = data.GetString("baseColor")) {
    auto parsed = EnumParse<CardColor>(*colour);
    if (!parsed) throw DataError("\"" + *colour + "\" is not a member of CardColor");
    AskedColor = *parsed;
  }
  auto turns = data.GetObjectList("playersCardsRecords");
  // Without the list the trick is still valid and simply has no turns.
  if (!turns) return;
  for (const auto& value : *turns) {
    auto map = value.AsMap();
    // Both stay empty when the entry is not a map, so that case fails the same check as a missing
    // key.
    std::optional<int32_t> seat, card;
    if (map) {
      const BCGSData turn(*map);
      if (turn.ContainsKey("playerIndex")) seat = turn.GetInt("playerIndex");
      if (turn.ContainsKey("cardIndex")) card = turn.GetInt("cardIndex");
    }
    // The empty checks come first because the range checks read the values. Seat 4, for example,
    // is skipped and the later turns are still read.
    if (!seat || !card || *seat < 0 || *seat > 3 || !CardsHelper::IsValidCardIndex(*card)) {
      engine::Debug::LogWarning("A turn of trick " + std::to_string(trickIndex) +
                                " without a valid seat and card was left out");
      continue;
    }
    TurnRecords.push_back(std::make_shared<TurnRecord>(*seat, *card));
  }
}
