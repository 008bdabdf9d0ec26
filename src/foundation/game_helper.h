#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/enum_names.h"
#include "data/match_enums.h"
#include "data/ordered_map.h"
#include "data/time_span.h"
#include "engine/event.h"
#include "foundation/singleton.h"
#include "services/hook.h"
#include "store/vgood_item_legacy.h"

class Player;
class RoomInfo;
struct Team;

// Shared helpers of the game: the seat and team arithmetic of the four-seat table (seats
// 0 to 3 in playing order; "team_1" is seats 0 and 2, team index 0; "team_2" seats 1 and
// 3, team index 1), hands from server data, the table actions at the end of a trick,
// time-span texts, enumeration parsing and a by-name way to listen to a manager's event.
// Days, hours, minutes and seconds of a span are its components, not its totals.
class GameHelper {
 public:
  using PlayersPosMap = OrderedMap<int32_t, PlayerPos>;
  using PlayersHandsArray = std::array<std::vector<int32_t>, 4>;
  using PlayerSeats = std::array<std::shared_ptr<Player>, 4>;

  // ---- seats and teams
  // 0 -> 1 -> 2 -> 3 -> 0.
  static int32_t GetNextPlayerIndex(int32_t index);
  // The partner seat: 0 -> 2, 1 -> 3, 2 -> 0, and 1 for any other value.
  static int32_t GetTeammateIndex(int32_t index);
  // 1 for 0, 0 for any other value.
  static int32_t GetOtherTeamIndex(int32_t teamIndex);
  // The position (0 or 1) of the first of the two teams holding the seat; -1 if neither.
  static int32_t GetTeamIndexOfPlayerIndex(int32_t pIndex, std::span<const Team> teams);
  // That team's id, or empty. Without teams the default ones are used ("team_1" with seats
  // 0 and 2, "team_2" with 1 and 3).
  static std::string GetTeamIdOfPlayerIndex(int32_t pIndex, std::span<const Team> teams);
  static std::string GetTeamIdOfPlayerIndex(int32_t pIndex);
  // Where each seat is drawn: the local seat SOUTH, then in playing order EAST, NORTH and
  // WEST, added in that order. Empty (logged) for a local seat outside 0 to 3.
  static PlayersPosMap FillPlayersMapByServerIndexes(int32_t localPlayerIndex);
  // Each player at its seat; seats without a player are null; a later player on a seat
  // replaces an earlier one. Players without a seat (or with one outside 0 to 3, logged)
  // are left out.
  static PlayerSeats OrderPlayersDataToArray(
      const std::vector<std::shared_ptr<Player>>& playersData);
  // The highest-numbered seat nobody holds; -1 when all four are taken.
  static int32_t GetFirstEmptySeat(const RoomInfo& roomInfo);

  // ---- hands from server data ("currentHands": four lists of card indexes, by seat)
  // Each element is read through its text form, so whole numbers that arrive as text or as
  // numbers without a fraction both convert. Throws DataError for fewer than four lists, an
  // element that is not a whole number, or a card index outside 0 to 31. Lists after the
  // fourth are ignored.
  static PlayersHandsArray CreatePlayerHandsFromChallenge(const BCGSList& currentHands);
  static PlayersHandsArray CreatePlayerHandsFromChallenge(
      const std::vector<std::vector<int32_t>>& currentHands);

  // ---- table actions (main thread; they act on the players' hands and seat widgets)
  // Empties each player's hand lists, then removes every card object of the table.
  static void ResetCardsData(std::span<const std::shared_ptr<Player>> players);
  // Destroys each hand's card objects and sends each table card back to its own seat.
  static void ClearHandsAndGround(std::span<const std::shared_ptr<Player>> players);
  // Binds each player to the seat widget the map gives its seat (and that widget's hand),
  // shows the player there and tags the SOUTH hand. Does nothing without players, a map,
  // the table's UI manager or its seat widgets.
  static void SetPlayersData(const std::span<const std::shared_ptr<Player>>* players,
                             const PlayersPosMap* playersMap);
  static void SetPlayersData(std::span<const std::shared_ptr<Player>> players,
                             const PlayersPosMap& playersMap) {
    SetPlayersData(&players, &playersMap);
  }
  // Ends a trick. With sawaTaken every hand's cards are destroyed; otherwise every table
  // card flies to the hand position of the winner's seat (players[winner]). `del` runs once,
  // when the last card has arrived, whichever seats have cards on the table; at once when
  // no card is on the table, the winner has no seat widget, or after the Sawa clean-up.
  static void GiveTrickToWinner(std::span<const std::shared_ptr<Player>> players, int32_t winner,
                                bool sawaTaken, std::function<void()> del);

  // ---- time-span texts
  // "2d 3h 5m" when the span has days, else "4h 0m 9s"; no padding.
  static std::string GetTimeSpanInFormat_D_H_M(const TimeSpan& span);
  // "01:02:03" (days:hours:minutes) when the span has days, else "00:05:07"
  // (hours:minutes:seconds); each part at least two digits.
  static std::string GetTimeSpanInFormat_DotsSeparated(const TimeSpan& span);
  // The whole seconds of the span, at least two digits ("05", "125").
  static std::string GetTimeSpanInFormat_OnlySeconds(const TimeSpan& span);

  // ---- other helpers
  // True for a present, non-empty text; otherwise shows the message popup with the key
  // and returns false.
  static bool CheckForEmptyText(const std::optional<std::string>& inputText,
                                const std::string& failiureDisplayMsg);
  // The popup manager installs its message popup here (key, content lines, delay); until
  // then a refused text is only logged.
  static services::Hook<void(const std::string& msgKey, int32_t contentLines, float delay)>
      ShowMessagePopup;

  // The member with that numeric value; a value without a member is still returned as
  // that number.
  template <class T>
  static T EnumValue(int32_t value) {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");
    return static_cast<T>(value);
  }
  // The member with exactly that name (case-sensitive); an unknown name throws DataError.
  template <class T>
  static T EnumValue(std::string_view name) {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");
    if (auto member = EnumParse<T>(name)) return *member;
    throw DataError("\"" + std::string(name) + "\" is not a member of its enumeration");
  }
  // The same without throwing: empty for an unknown name.
  template <class T>
  static std::optional<T> TryEnumValue(std::string_view name) {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");
    return EnumParse<T>(name);
  }

  // The legacy currency a legacy store item's category name mentions ("Gems", "Coins",
  // "Ducks", "Dates", "Sheeps", tested in that order); none otherwise.
  static Currency_LEGACY GetVGoodItemCurrency(const VGoodItem_LEGACY& vGoodItem);

  // ---- listening to a manager's event by name
 private:
  struct ReflectedClass {
    bool isSingleton = false;
    std::function<void*()> instance;  // empty when the class has no static Instance
    OrderedMap<std::string, std::function<engine::Event<>*(void*)>> fields;
  };
  static ReflectedClass& RegisterClass(const std::string& className, bool isSingleton,
                                       std::function<void*()> instance);
  static ReflectedClass* FindClass(const std::string& className);

 public:
  // Managers that may be listened to by name register their events here; C++ keeps no
  // names of classes and fields, so the registry stands in for looking them up.
  template <class T>
  class Reflected {
   public:
    explicit Reflected(std::string className) : _className(std::move(className)) {}
    // Registers a public field by its name; only fields that hold an event without
    // arguments can be listened to.
    template <class F>
    Reflected& Field(std::string name, F T::*field) {
      Entry().fields.insert_or_assign(name, [field](void* instance) -> engine::Event<>* {
        if constexpr (std::is_base_of_v<engine::Event<>, F>)
          return &(static_cast<T*>(instance)->*field);
        else
          return nullptr;
      });
      return *this;
    }

   private:
    ReflectedClass& Entry() { return *GameHelper::FindClass(_className); }
    std::string _className;
  };
  template <class T>
  static Reflected<T> Reflect(std::string className) {
    RegisterClass(className, IsSingletonType<T>(), InstanceGetter<T>());
    return Reflected<T>(std::move(className));
  }
  // Adds `actionListening` to the argument-less event field `eventName` of the singleton
  // manager `className`. Empty on success; otherwise a one-line message naming the class
  // (and the event, for the field checks).
  std::optional<std::string> ListenToSinglton(const std::string& className,
                                              const std::string& eventName,
                                              std::function<void()> actionListening);
  // Forgets every registration (tests).
  static void ClearReflectedClasses();

 private:
  template <class T>
  static constexpr bool IsSingletonType() {
    return std::is_base_of_v<Singleton<T>, T> || std::is_base_of_v<SceneSingleton<T>, T>;
  }
  template <class T>
  static std::function<void*()> InstanceGetter() {
    if constexpr (requires {
                    { T::Instance() } -> std::convertible_to<T*>;
                  })
      return [] { return static_cast<void*>(T::Instance()); };
    else
      return {};
  }
};
