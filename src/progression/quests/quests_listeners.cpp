/*
 * Translates events of other subsystems into quest progress. InitQuestsEvents builds one event per
 * quest and then subscribes the handlers; a handler filters what it hears and passes a path, a
 * zero-based quest position and an amount to InvokeQuestEvent, which raises that quest's event.
 * The positions are fixed in the handlers, so they have to agree with the order of the quests in
 * the loaded paths. A path or position that is not loaded is skipped silently. Loading paths again
 * replaces the event objects, so a listener of a quest's event has to fetch it again through
 * GetPathEvent.
 */
#include "progression/quests/quests_listeners.h"

#include <cmath>

#include "account/local_user_loader.h"
#include "chat/topics/chat_topics_global_events.h"
#include "engine/log.h"
#include "foundation/active_events_listeners.h"
#include "match/base_challenge_processor.h"
#include "match/challenge_manager.h"
#include "match/project.h"
#include "minigame/mini_games_manager.h"
#include "progression/experience/experience_manager.h"
#include "progression/quests/quest_path.h"
#include "progression/quests/quests_manager.h"
#include "social/profile/profile_manager.h"
#include "store/money_entity.h"
#include "tutorial/tutorial_manager.h"

namespace {

// How many matches are remembered as counted.
constexpr size_t kCountedMatches = 32;

using P = QuestsPaths;

}  // namespace

// Looks each manager up again instead of keeping pointers from the registration, since any of them
// may be gone by now.
void QuestsListeners::OnDestroy() {
  if (auto* challenges = ChallengeManager::Instance()) {
    challenges->OnGameStart.RemoveListenersOf(this);
    challenges->OnGameEnd.RemoveListenersOf(this);
    challenges->OnLocalPlayerProjectsTaken.RemoveListenersOf(this);
    challenges->OnEmojiSent.RemoveListenersOf(this);
  }
  // These events are static members, so they are reached without a loader instance.
  LocalUserLoader::OnLootBoxOpened.RemoveListenersOf(this);
  LocalUserLoader::OnMoneyIncreased.RemoveListenersOf(this);
  if (auto* tutorials = TutorialManager::Instance())
    tutorials->OnNewTutorialFinished.RemoveListenersOf(this);
  if (auto* quests = QuestsManager::Instance()) quests->OnQuestCompleted.RemoveListenersOf(this);
  if (auto* experience = ExperienceManager::Instance())
    experience->OnPlayerLeveledUp.RemoveListenersOf(this);
  if (auto* profile = Social::ProfileManager::Instance()) {
    profile->OnNameChanged.RemoveListenersOf(this);
    profile->OnProfilePhotoChanged.RemoveListenersOf(this);
  }
  if (auto* games = MiniGamesManager::Instance())
    games->OnSoccerGameFinished.RemoveListenersOf(this);
}

// The events are built before the handlers are subscribed, so a handler raised right after
// subscribing already finds its quests.
void QuestsListeners::InitQuestsEvents(const QuestPathsMap& questPaths) {
  InitEventsOfPaths(questPaths);
  RegisterEvents();
}

// Builds the new dictionary aside and moves it in whole, so paths absent from the new map
// disappear. A null path still gets an entry, with an empty list, and lookups in it return null.
void QuestsListeners::InitEventsOfPaths(const QuestPathsMap& questPaths) {
  OrderedMap<std::string, PathEvents> events;
  for (const auto& [name, path] : questPaths) {
    PathEvents list;
    if (path)
      for (size_t i = 0; i < path->Quests.size(); ++i) list.push_back(std::make_shared<IntUE>());
    events.insert_or_assign(name, std::move(list));
  }
  _pathsEventsDict = std::move(events);
}

void QuestsListeners::RegisterEvents() {
  // Paths may be loaded many times, but the handlers name positions and not event objects, so the
  // first subscription serves later paths too.
  if (_eventsInited) return;
  auto missing = [](const char* what) {
    engine::Debug::LogWarning(std::string("QuestsListeners: no ") + what + "; its quests wait");
  };
  if (auto* challenges = ChallengeManager::Instance()) {
    challenges->OnGameStart.AddListener(this, &QuestsListeners::OnGameStart, "OnGameStart");
    challenges->OnGameEnd.AddListener(this, &QuestsListeners::OnGameEnd, "OnGameEnd");
    challenges->OnLocalPlayerProjectsTaken.AddListener(this, &QuestsListeners::OnProjectsTaken,
                                                       "OnProjectsTaken");
    challenges->OnEmojiSent.AddListener(this, &QuestsListeners::OnEmojiSent, "OnEmojiSent");
  } else {
    missing("challenge manager");
  }
  LocalUserLoader::OnLootBoxOpened.AddListener(this, &QuestsListeners::OnLootBoxOpened,
                                               "OnLootBoxOpened");
  if (auto* tutorials = TutorialManager::Instance())
    tutorials->OnNewTutorialFinished.AddListener(this, &QuestsListeners::OnTutorialFinished,
                                                 "OnTutorialFinished");
  else
    missing("tutorial manager");
  if (auto* quests = QuestsManager::Instance())
    quests->OnQuestCompleted.AddListener(this, &QuestsListeners::OnQuestCompleted,
                                         "OnQuestCompleted");
  if (auto* experience = ExperienceManager::Instance())
    experience->OnPlayerLeveledUp.AddListener(this, &QuestsListeners::OnPlayerLeveledUp,
                                              "OnPlayerLeveledUp");
  else
    missing("experience manager");
  // The app has no daily bonus yet: its day claims raise nothing here.
  if (auto* topics = ChatTopics::ChatTopicsGlobalEvents::Instance())
    topics->OnNewChatTopicCreated.AddListener(this, &QuestsListeners::OnNewChatTopicCreated,
                                              "OnNewChatTopicCreated");
  if (auto* profile = Social::ProfileManager::Instance()) {
    profile->OnNameChanged.AddListener(this, &QuestsListeners::OnNameChanged, "OnNameChanged");
    profile->OnProfilePhotoChanged.AddListener(this, &QuestsListeners::OnProfilePhotoChanged,
                                               "OnProfilePhotoChanged");
  } else {
    missing("profile manager");
  }
  LocalUserLoader::OnMoneyIncreased.AddListener(this, &QuestsListeners::OnMoneyIncreased,
                                                "OnMoneyIncreased");
  if (auto* liveEvents = ActiveEventsListeners::Instance())
    liveEvents->OnWheelSpinned.AddListener(this, &QuestsListeners::OnWheelSpinned,
                                           "OnWheelSpinned");
  if (auto* games = MiniGamesManager::Instance())
    games->OnSoccerGameFinished.AddListener(this, &QuestsListeners::OnSoccerGameFinished,
                                            "OnSoccerGameFinished");
  // Set whichever managers were found, so a manager has to exist before the first call for its
  // events to be heard here.
  _eventsInited = true;
}

// The negative test comes before the cast, which would turn -1 into a huge index. In a path of
// three quests, orders 0 to 2 give an event and order 3 gives null.
std::shared_ptr<IntUE> QuestsListeners::GetPathEvent(const std::string& pathName,
                                                     int32_t order) const {
  auto it = _pathsEventsDict.find(pathName);
  if (it == _pathsEventsDict.end() || order < 0 || size_t(order) >= it->second.size())
    return nullptr;
  return it->second[size_t(order)];
}

// The enum member's name is the dictionary key, so P::path_04 looks up "path_04".
void QuestsListeners::InvokeQuestEvent(QuestsPaths path, int32_t questOrder,
                                       int32_t questProgress) {
  // Held by the call: a listener may load new paths meanwhile.
  std::shared_ptr<IntUE> event = GetPathEvent(std::string(EnumToString(path)), questOrder);
  if (event) event->Invoke(questProgress);
}

// Asks and records in one step, so a handler calls it once, and only for a match it means to
// count.
bool QuestsListeners::CountedBefore(const char* kind) {
  auto* processor = BaseChallengeProcessor::Instance();
  const std::string id = processor ? processor->ChallengeID() : std::string();
  // Without a match id there is nothing to tell a repeat by.
  if (id.empty()) return false;
  // The kind is part of the key, so counting a match's start does not hide its end.
  const std::string key = std::string(kind) + ":" + id;
  if (std::find(_counted.begin(), _counted.end(), key) != _counted.end()) return true;
  _counted.push_back(key);
  // The 33rd key pushes out the oldest, which keeps the search through the list short.
  if (_counted.size() > kCountedMatches) _counted.pop_front();
  return false;
}

void QuestsListeners::OnGameStart(GameType type) {
  // The type is tested first, so starts of other game types record no key.
  if (type != GameType::arena || CountedBefore("start")) return;
  InvokeQuestEvent(P::path_07, 3, 1);
}

void QuestsListeners::OnGameEnd(GameType type, RoomTier, bool hasWon) {
  if (type == GameType::prologue || CountedBefore("end")) return;
  // These quests count matches played, whether won or lost; the ones for winning follow below.
  switch (type) {
    case GameType::playNow:
      InvokeQuestEvent(P::path_00, 2, 1);
      InvokeQuestEvent(P::path_05, 3, 1);
      break;
    case GameType::roomBased:
      InvokeQuestEvent(P::path_00, 2, 1);
      break;
    case GameType::leagues:
      InvokeQuestEvent(P::path_05, 3, 1);
      break;
    case GameType::arena:
      InvokeQuestEvent(P::path_04, 5, 1);
      break;
    default:
      break;
  }
  // An arena match stops here even when won. A roomBased win goes on to path_00 position 1 and
  // raises nothing more.
  if (!hasWon || type == GameType::arena) return;
  InvokeQuestEvent(P::path_00, 1, 1);
  if (type == GameType::playNow) {
    InvokeQuestEvent(P::path_04, 1, 1);
    InvokeQuestEvent(P::path_07, 1, 1);
  } else if (type == GameType::leagues) {
    // A league win counts for its own two quests and also for the two that a playNow win advances.
    // With the steps above, one such win raises six events: path_05/3, path_00/1, path_04/2,
    // path_07/4, path_04/1 and path_07/1.
    InvokeQuestEvent(P::path_04, 2, 1);
    InvokeQuestEvent(P::path_07, 4, 1);
    InvokeQuestEvent(P::path_04, 1, 1);
    InvokeQuestEvent(P::path_07, 1, 1);
  }
}

void QuestsListeners::OnProjectsTaken(GameType type, const ProjectsList& projects) {
  if (type == GameType::prologue) return;
  // Each matching project is raised separately: three projects with two of type Sira raise both
  // events twice, by 1 each time. Repeats within a match are not filtered, unlike its start and
  // end.
  for (const Project& project : projects) {
    if (project.Type != ProjectType::Sira) continue;
    InvokeQuestEvent(P::path_04, 4, 1);
    InvokeQuestEvent(P::path_07, 2, 1);
  }
}

void QuestsListeners::OnEmojiSent() {
  // One emoji advances a quest in two paths; a path that is not loaded does not hold up the other.
  InvokeQuestEvent(P::path_04, 3, 1);
  InvokeQuestEvent(P::path_08, 3, 1);
}

void QuestsListeners::OnTutorialFinished() {
  InvokeQuestEvent(P::path_00, 0, 1);
}

void QuestsListeners::OnLootBoxOpened(const std::string&) {
  InvokeQuestEvent(P::path_01, 2, 1);
}

void QuestsListeners::OnQuestCompleted(int32_t questOrder, const std::string& pathName) {
  auto it = _pathsEventsDict.find(pathName);
  if (it == _pathsEventsDict.end() || questOrder < 0 || it->second.size() != size_t(questOrder) + 1)
    return;
  // The local pointer keeps the event alive while it runs, even if a listener replaces the
  // dictionary.
  std::shared_ptr<IntUE> event = it->second[size_t(questOrder)];
  event->Invoke(1);
}

// One raise counts as one step, whatever level it carries.
void QuestsListeners::OnPlayerLeveledUp(int32_t, const CurrencyMoneyMap&) {
  InvokeQuestEvent(P::path_03, 7, 1);
}

void QuestsListeners::OnNewChatTopicCreated() {
  InvokeQuestEvent(P::path_00, 4, 1);
}

void QuestsListeners::OnNameChanged() {
  InvokeQuestEvent(P::path_00, 5, 1);
}

void QuestsListeners::OnProfilePhotoChanged() {
  InvokeQuestEvent(P::path_00, 6, 1);
}

// The currency picks the path, and the quest sits at position 9 in both. The amount gained is
// itself the progress, so a gain of 12.7 raises the event with 12.
void QuestsListeners::OnMoneyIncreased(std::shared_ptr<MoneyEntity> money) {
  if (!money) return;
  QuestsPaths path;
  if (money->Currency == Currency::dates)
    path = P::path_06;
  else if (money->Currency == Currency::sheeps)
    path = P::path_09;
  else
    return;
  // Truncated toward zero and held inside 32 bits.
  const double amount = std::trunc(money->Amount);
  // Written as a negated comparison so that NaN also leaves here, together with losses and gains
  // below one whole unit.
  if (!(amount >= 1)) return;
  // Compared as a double before the cast, because converting a value outside the int32_t range is
  // undefined.
  InvokeQuestEvent(path, 9, amount >= double(INT32_MAX) ? INT32_MAX : int32_t(amount));
}

// Both wheels advance position 0 of their own path; other wheel types raise nothing.
void QuestsListeners::OnWheelSpinned(LiveEvents::WheelType type) {
  if (type == LiveEvents::WheelType::ramadan)
    InvokeQuestEvent(P::path_04, 0, 1);
  else if (type == LiveEvents::WheelType::eidAladha)
    InvokeQuestEvent(P::path_07, 0, 1);
}

void QuestsListeners::OnSoccerGameFinished(bool won) {
  // A win is worth 50 units of progress and not 1, so the quest's need has to be given on that
  // scale: a need of 100 means two wins.
  if (won) InvokeQuestEvent(P::path_02, 4, 50);
}
