/*
 * Turns seat numbers, server hands and time spans into the forms the table needs, and moves cards
 * between hands and table. The seat helpers build on one another: the seat map steps with
 * GetNextPlayerIndex, and the free-seat search reads the array from OrderPlayersDataToArray.
 * SetPlayersData binds the HandComp and UiComponent through which the other table actions reach
 * cards and seats; those actions skip a player without a hand. Server hands are checked in full
 * before they are returned, so a bad card throws instead of reaching a caller. Listening by name
 * works on one registry that RegisterClass fills.
 */
#include "foundation/game_helper.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "foundation/gs_constants.h"
#include "match/player.h"
#include "match/room_info.h"
#include "match/team.h"
#include "table/card.h"
#include "table/cards_helper.h"
#include "table/hand.h"
#include "table/scene_general_manager.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"

namespace {
// At least two digits, the sign before them: 5 gives 05, -1 gives -01.
std::string TwoDigits(long long v) {
  // The sign is printed apart because %02lld counts it in the width: -5 would come out as -5 and
  // not -05.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02lld", v < 0 ? "-" : "", std::llabs(v));
  return buf;
}

bool IsSeat(int32_t seat) {
  return seat >= 0 && seat < 4;
}

const std::array<Team, 2>& DefaultTeams() {
  // Built on the first call and shared afterwards. The order matters, since a team's position in
  // the array is its team index.
  static const std::array<Team, 2> teams{Team(std::string(GSConstants::TEAM_1_ID), 0, 2),
                                         Team(std::string(GSConstants::TEAM_2_ID), 1, 3)};
  return teams;
}

// One element of a server hand, read as its text form would read: a whole number.
std::optional<int32_t> HandElement(const BCGSValue& value) {
  if (const std::string* text = value.AsString()) {
    int32_t n = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, n);
    // The whole text has to be consumed: "12a" stops at the a and is refused, and so are an empty
    // text and one with a leading space or plus sign.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return n;
  }
  switch (value.kind()) {
    case BCGSValue::Kind::Double:
    case BCGSValue::Kind::Float: {
      // A value that gives no double becomes 0.5, whose fraction makes the next test refuse it, so
      // no separate check is needed. 7.0 passes and 7.5 does not.
      const double d = value.ToDouble().value_or(0.5);
      if (std::trunc(d) != d) return std::nullopt;
      return value.ToInt32();
    }
    case BCGSValue::Kind::Int32:
    case BCGSValue::Kind::Int64:
      return value.ToInt32();
    default:
      return std::nullopt;
  }
}

// Takes the list by value so a caller can move its own in, and returns the same list once every
// card has passed. The seat is used only for the error message.
std::vector<int32_t> CheckedHand(std::vector<int32_t> hand, size_t seat) {
  for (int32_t card : hand)
    if (!CardsHelper::IsValidCardIndex(card))
      throw DataError("the hand of seat " + std::to_string(seat) + " holds " +
                      std::to_string(card) + ", which is no card");
  return hand;
}

}  // namespace

// ---- seats and teams

int32_t GameHelper::GetNextPlayerIndex(int32_t index) {
  // Anything from 3 up wraps to 0, so an index past the table comes back onto it.
  return index >= 3 ? 0 : index + 1;
}

int32_t GameHelper::GetTeammateIndex(int32_t index) {
  switch (index) {
    case 0:
      return 2;
    case 1:
      return 3;
    case 2:
      return 0;
    default:
      return 1;
  }
}

int32_t GameHelper::GetOtherTeamIndex(int32_t teamIndex) {
  return teamIndex == 0 ? 1 : 0;
}

int32_t GameHelper::GetTeamIndexOfPlayerIndex(int32_t pIndex, std::span<const Team> teams) {
  // Looks at two teams at most, even in a longer span; an empty span falls through to -1.
  for (size_t i = 0; i < teams.size() && i < 2; ++i)
    if (teams[i].FirstPlayerIndex == pIndex || teams[i].SecondPlayerIndex == pIndex)
      return int32_t(i);
  return -1;
}

std::string GameHelper::GetTeamIdOfPlayerIndex(int32_t pIndex, std::span<const Team> teams) {
  const int32_t index = GetTeamIndexOfPlayerIndex(pIndex, teams);
  return index < 0 ? std::string() : teams[size_t(index)].ID;
}

std::string GameHelper::GetTeamIdOfPlayerIndex(int32_t pIndex) {
  return GetTeamIdOfPlayerIndex(pIndex, DefaultTeams());
}

GameHelper::PlayersPosMap GameHelper::FillPlayersMapByServerIndexes(int32_t localPlayerIndex) {
  PlayersPosMap map;
  // Unchecked, a local seat of 7 would yield a map with the keys 7, 0, 1 and 2, leaving seat 3
  // without a position.
  if (!IsSeat(localPlayerIndex)) {
    engine::Debug::LogWarning("No seat map for the local seat " + std::to_string(localPlayerIndex));
    return map;
  }
  int32_t seat = localPlayerIndex;
  // For local seat 2 the map becomes 2 SOUTH, 3 EAST, 0 NORTH, 1 WEST, which puts the partner
  // opposite.
  for (PlayerPos pos : {PlayerPos::SOUTH, PlayerPos::EAST, PlayerPos::NORTH, PlayerPos::WEST}) {
    map.insert_or_assign(seat, pos);
    seat = GetNextPlayerIndex(seat);
  }
  return map;
}

GameHelper::PlayerSeats GameHelper::OrderPlayersDataToArray(
    const std::vector<std::shared_ptr<Player>>& playersData) {
  PlayerSeats seats{};
  for (const auto& player : playersData) {
    // -1 is the ordinary mark of a player without a seat and passes silently; other values outside
    // 0 to 3 are logged below.
    if (!player || player->SeatIndex == -1) continue;
    if (!IsSeat(player->SeatIndex)) {
      engine::Debug::LogWarning("A player on seat " + std::to_string(player->SeatIndex) +
                                ", which is no seat, was left out");
      continue;
    }
    seats[size_t(player->SeatIndex)] = player;
  }
  return seats;
}

int32_t GameHelper::GetFirstEmptySeat(const RoomInfo& roomInfo) {
  const auto seats = OrderPlayersDataToArray(roomInfo.PlayersData);
  // Searches downwards: with seats 0 and 1 taken it returns 3, and with 3 taken as well it returns
  // 2. Players that OrderPlayersDataToArray left out hold no seat here.
  for (int32_t seat = 3; seat >= 0; --seat)
    if (!seats[size_t(seat)]) return seat;
  return -1;
}

// ---- hands

GameHelper::PlayersHandsArray GameHelper::CreatePlayerHandsFromChallenge(
    const BCGSList& currentHands) {
  // Has to come before the loop, which indexes four lists without a further check.
  if (currentHands.size() < 4)
    throw DataError("\"currentHands\" holds " + std::to_string(currentHands.size()) +
                    " hands instead of 4");
  PlayersHandsArray hands;
  for (size_t seat = 0; seat < 4; ++seat) {
    auto list = currentHands[seat].AsList();
    if (!list) throw DataError("the hand of seat " + std::to_string(seat) + " is not a list");
    std::vector<int32_t> hand;
    hand.reserve(list->size());
    for (const auto& element : *list) {
      auto card = HandElement(element);
      if (!card)
        throw DataError("the hand of seat " + std::to_string(seat) +
                        " holds an element that is not a whole number");
      hand.push_back(*card);
    }
    // Range checks start once the whole list has converted, so an element that is not a number is
    // reported ahead of an invalid card in the same hand.
    hands[seat] = CheckedHand(std::move(hand), seat);
  }
  return hands;
}

GameHelper::PlayersHandsArray GameHelper::CreatePlayerHandsFromChallenge(
    const std::vector<std::vector<int32_t>>& currentHands) {
  if (currentHands.size() < 4)
    throw DataError("\"currentHands\" holds " + std::to_string(currentHands.size()) +
                    " hands instead of 4");
  PlayersHandsArray hands;
  // Each list is copied into CheckedHand, so the caller's hands stay unchanged, and the same card
  // check applies as for the server form.
  for (size_t seat = 0; seat < 4; ++seat) hands[seat] = CheckedHand(currentHands[seat], seat);
  return hands;
}

// ---- table actions

void GameHelper::ResetCardsData(std::span<const std::shared_ptr<Player>> players) {
  // The lists are emptied before the card objects go, so no hand still lists a card that has been
  // removed.
  for (const auto& player : players)
    if (player)
      if (Hand* hand = player->HandComp.get()) hand->Reset();
  if (auto* cards = SceneGeneralManager::Instance()) cards->RemoveCardsChildren();
}

void GameHelper::ClearHandsAndGround(std::span<const std::shared_ptr<Player>> players) {
  for (const auto& player : players) {
    if (!player) continue;
    Hand* hand = player->HandComp.get();
    if (!hand) continue;
    hand->DestroyAllCards();
    // The card on the table is handled apart from the cards in the hand. Without a seat widget its
    // target is null, and no completion is passed because nothing here waits for the card to
    // arrive.
    if (hand->cardOnTable) {
      UI_Player* seat = player->UiComponent.get();
      hand->RemoveCardOnTable(seat ? seat->tPlayerHand.get() : nullptr, nullptr);
    }
  }
}

void GameHelper::SetPlayersData(const std::span<const std::shared_ptr<Player>>* players,
                                const PlayersPosMap* playersMap) {
  if (!players || !playersMap) return;
  UIGamePlayManager* ui = UIGamePlayManager::Instance();
  if (!ui) return;
  for (const auto& player : *players) {
    if (!player) continue;
    // A player whose seat is missing from the map, such as one on -1, keeps its earlier binding.
    auto pos = playersMap->find(player->SeatIndex);
    if (pos == playersMap->end()) continue;
    UI_Player* seat = ui->ScenePlayerAt(pos->second);
    if (!seat) continue;
    // Both references are set before SetPlayerInfo receives the player, so that call already sees
    // the new widget and hand.
    player->UiComponent = seat;
    player->HandComp = seat->cmpHand;
    seat->SetPlayerInfo(player);
    // FillPlayersMapByServerIndexes gives SOUTH to the local seat, so with its map the tag marks
    // the local player's hand.
    if (pos->second == PlayerPos::SOUTH)
      if (Hand* hand = seat->cmpHand.get())
        hand->gameObject().SetTag(std::string(Hand::kSouthHandTag));
  }
}

void GameHelper::GiveTrickToWinner(std::span<const std::shared_ptr<Player>> players, int32_t winner,
                                   bool sawaTaken, std::function<void()> del) {
  // On this path no card flies, so `del` runs before the function returns.
  if (sawaTaken) {
    for (const auto& player : players)
      if (player)
        if (Hand* hand = player->HandComp.get()) hand->DestroyAllCards();
    if (del) del();
    return;
  }
  // The hands are gathered before any card moves, because the countdown needs its full size first.
  // Counting while cards were being sent off could reach zero early if a completion ran at once.
  std::vector<Hand*> withTableCard;
  for (const auto& player : players)
    if (player)
      if (Hand* hand = player->HandComp.get(); hand && hand->cardOnTable)
        withTableCard.push_back(hand);

  engine::Transform* target = nullptr;
  // `winner` is a position in `players` and is not compared with SeatIndex, so the span has to be
  // in seat order, as OrderPlayersDataToArray returns it.
  if (winner >= 0 && size_t(winner) < players.size() && players[size_t(winner)])
    if (UI_Player* seat = players[size_t(winner)]->UiComponent.get())
      target = seat->tPlayerHand.get();
  if (!target && !withTableCard.empty())
    engine::Debug::LogWarning("The trick winner " + std::to_string(winner) +
                              " has no seat on the table; the trick's cards are removed");

  // With no card to send, no completion would ever count down, so `del` has to be called here or
  // it would be lost.
  if (withTableCard.empty()) {
    if (del) del();
    return;
  }
  // Every card carries the same countdown: the completion runs when the last has arrived,
  // whichever seats played, so the match never waits for a card that is not there.
  auto pending = std::make_shared<size_t>(withTableCard.size());
  // The callbacks outlive this call, so counter and `del` are shared between them. With three
  // cards the counter goes 3, 2, 1, 0 and only the third arrival calls `del`; an empty `del` is
  // skipped.
  auto done = std::make_shared<std::function<void()>>(std::move(del));
  for (Hand* hand : withTableCard)
    hand->RemoveCardOnTable(target, [pending, done] {
      if (--*pending == 0 && *done) (*done)();
    });
}

// ---- time-span texts

std::string GameHelper::GetTimeSpanInFormat_D_H_M(const TimeSpan& span) {
  // A span of 26 h 5 min 9 s gives "1d 2h 5m": once there are days, the seconds are dropped.
  if (span.Days() > 0)
    return std::to_string(span.Days()) + "d " + std::to_string(span.Hours()) + "h " +
           std::to_string(span.Minutes()) + "m";
  return std::to_string(span.Hours()) + "h " + std::to_string(span.Minutes()) + "m " +
         std::to_string(span.Seconds()) + "s";
}

std::string GameHelper::GetTimeSpanInFormat_DotsSeparated(const TimeSpan& span) {
  // Both forms have three parts and look alike: "01:02:03" is 1 day, 2 hours and 3 minutes here,
  // but 1 hour, 2 minutes and 3 seconds from the return below.
  if (span.Days() > 0)
    return TwoDigits(span.Days()) + ":" + TwoDigits(span.Hours()) + ":" + TwoDigits(span.Minutes());
  return TwoDigits(span.Hours()) + ":" + TwoDigits(span.Minutes()) + ":" +
         TwoDigits(span.Seconds());
}

std::string GameHelper::GetTimeSpanInFormat_OnlySeconds(const TimeSpan& span) {
  // Uses the total and not the seconds component: 2 min 5 s gives "125". The division drops the
  // fraction, so 1.9 s gives "01".
  return TwoDigits(static_cast<long long>(span.Ticks() / TimeSpan::TicksPerSecond));
}

// ---- other helpers

services::Hook<void(const std::string& msgKey, int32_t contentLines, float delay)>
    GameHelper::ShowMessagePopup{"GameHelper::ShowMessagePopup"};

bool GameHelper::CheckForEmptyText(const std::optional<std::string>& inputText,
                                   const std::string& failiureDisplayMsg) {
  // Only absence and zero length are refused; a text made of spaces passes.
  if (inputText && !inputText->empty()) return true;
  engine::Debug::LogWarning("An empty text was refused: " + failiureDisplayMsg);
  ShowMessagePopup(failiureDisplayMsg, -1, 0.0f);
  return false;
}

Currency_LEGACY GameHelper::GetVGoodItemCurrency(const VGoodItem_LEGACY& vGoodItem) {
  const std::string_view name = EnumToString(vGoodItem.Category);
  const auto mentions = [&](std::string_view word) {
    return name.find(word) != std::string_view::npos;
  };
  // The first match wins, so a category naming both Gems and Coins counts as gems. The search is
  // case-sensitive.
  if (mentions("Gems")) return Currency_LEGACY::gems;
  if (mentions("Coins")) return Currency_LEGACY::coins;
  if (mentions("Ducks")) return Currency_LEGACY::ducks;
  if (mentions("Dates")) return Currency_LEGACY::dates;
  if (mentions("Sheeps")) return Currency_LEGACY::sheeps;
  return Currency_LEGACY::none;
}

// ---- listening by name

namespace {
template <class Entry>
OrderedMap<std::string, Entry>& Registry() {
  // One registry exists per Entry type, built on first use, so registrations made during static
  // initialisation find it ready.
  static OrderedMap<std::string, Entry> registry;
  return registry;
}
}  // namespace

GameHelper::ReflectedClass& GameHelper::RegisterClass(const std::string& className,
                                                      bool isSingleton,
                                                      std::function<void*()> instance) {
  // Registering a class again reuses its entry: the flag and the getter are replaced, while fields
  // registered before stay.
  auto& entry = Registry<ReflectedClass>()[className];
  entry.isSingleton = isSingleton;
  entry.instance = std::move(instance);
  return entry;
}

// The pointer leads into the registry and must not be kept past ClearReflectedClasses.
// Reflected::Entry dereferences it unchecked, relying on Reflect having registered the class
// first.
GameHelper::ReflectedClass* GameHelper::FindClass(const std::string& className) {
  auto& registry = Registry<ReflectedClass>();
  auto it = registry.find(className);
  return it == registry.end() ? nullptr : &it->second;
}

void GameHelper::ClearReflectedClasses() {
  Registry<ReflectedClass>().clear();
}

// The checks run from class to instance to field, and the first that fails decides the message.
// The listener is added only after all have passed, so a failed call changes nothing.
std::optional<std::string> GameHelper::ListenToSinglton(const std::string& className,
                                                        const std::string& eventName,
                                                        std::function<void()> actionListening) {
  ReflectedClass* type = FindClass(className);
  if (!type) return "ListenToSinglton: there is no class named " + className;
  if (!type->isSingleton)
    return "ListenToSinglton: " + className + " is not a Singleton or SceneSingleton";
  if (!type->instance) return "ListenToSinglton: " + className + " has no public static Instance";
  void* instance = type->instance();
  if (!instance) return "ListenToSinglton: there is no instance of " + className;
  auto field = type->fields.find(eventName);
  if (field == type->fields.end())
    return "ListenToSinglton: " + className + " has no public field " + eventName;
  // The accessor casts the untyped pointer back to the registered class, so `instance` has to come
  // from the getter of this same entry.
  engine::Event<>* event = field->second(instance);
  if (!event)
    return "ListenToSinglton: " + className + "." + eventName +
           " is not an event without arguments";
  event->AddListener(std::move(actionListening), "actionListening");
  return std::nullopt;
}
