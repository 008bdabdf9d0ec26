#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/match_enums.h"
#include "data/ordered_map.h"
#include "data/wheel_type.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

enum class QuestsPaths : int32_t;

// The one place that knows which happening in the app advances which quest: one trigger
// event per quest of every cached path, and, subscribed once for the app's life, the
// handlers of the other subsystems' events that raise them. A match's start and end are
// counted once per match even when the table raises them again (after a resync or a
// reload of the table's scene).
class QuestsListeners : public Singleton<QuestsListeners> {
 public:
  using PathEvents = std::vector<std::shared_ptr<IntUE>>;

  void OnDestroy() override;

  // Fresh events for the paths, then the subscriptions (the first time only).
  void InitQuestsEvents(const QuestPathsMap& questPaths);
  void InitEventsOfPaths(const QuestPathsMap& questPaths);
  void RegisterEvents();
  // The quest's event; null for a path without events or an order outside it.
  std::shared_ptr<IntUE> GetPathEvent(const std::string& pathName, int32_t order) const;
  void InvokeQuestEvent(QuestsPaths path, int32_t questOrder, int32_t questProgress);

  bool EventsInited() const { return _eventsInited; }

  // ---- the handlers (public so that their sources' owners may raise them in any order)
  void OnGameStart(GameType type);
  void OnGameEnd(GameType type, RoomTier tier, bool hasWon);
  void OnProjectsTaken(GameType type, const ProjectsList& projects);
  void OnEmojiSent();
  void OnTutorialFinished();
  void OnLootBoxOpened(const std::string& lootBoxId);
  void OnQuestCompleted(int32_t questOrder, const std::string& pathName);
  void OnPlayerLeveledUp(int32_t level, const CurrencyMoneyMap& balance);
  void OnNewChatTopicCreated();
  void OnNameChanged();
  void OnProfilePhotoChanged();
  void OnMoneyIncreased(std::shared_ptr<MoneyEntity> money);
  void OnWheelSpinned(LiveEvents::WheelType type);
  void OnSoccerGameFinished(bool won);

 private:
  // Whether the running match's event of that kind was counted before; records it if not.
  bool CountedBefore(const char* kind);

  OrderedMap<std::string, PathEvents> _pathsEventsDict;
  bool _eventsInited = false;
  // The matches whose start and end were counted, most recent last (bounded).
  std::deque<std::string> _counted;
};
