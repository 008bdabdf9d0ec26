/*
 * Creates the managers a signed-in player needs, each on a root object of its own, in one fixed
 * sequence that starts with the connection and session and ends with the local user loader. Along
 * the way it gives the match shell two callbacks, so that match code can reach the leagues manager
 * without depending on it. Only the migrator and the loader are configured here; the others are
 * left as constructed.
 */
#include "account/bc_config.h"
#include "account/general_gs_requests.h"
#include "account/local_user_loader.h"
#include "account/rtt_events_listener.h"
#include "account/rtt_service_handler.h"
#include "account/script_msgs_gs_listener.h"
#include "app/scenes/scenes.h"
#include "engine/game_object.h"
#include "match/connection_manager.h"
#include "match/match_shell.h"
#include "minigame/mini_games_manager.h"
#include "progression/collections/collections_manager.h"
#include "progression/experience/experience_manager.h"
#include "progression/leaderboards/leaderboards_manager.h"
#include "progression/leagues/leagues_manager.h"
#include "progression/quests/quests_listeners.h"
#include "progression/quests/quests_manager.h"
#include "social/notifications/scheduled_notifications_manager.h"
#include "social/profile/profile_manager.h"
#include "store/ads/ads_rewarder.h"
#include "store/vgoods_manager.h"

namespace app::scenes {

namespace {

// Creates a root object holding a single component and returns that component, so a caller can set
// its fields in the same statement.
template <class M>
M* Manager(const std::string& name) {
  return engine::GameObject::Create(name)->AddComponent<M>();
}

}  // namespace

void AddSignInManagers() {
  Manager<ConnectionManager>("ConnectionManager");
  Manager<BrainCloud::BCConfig>("BCConfig");
  Manager<BrainCloud::RTTServiceHandler>("RTTServiceHandler");
  Manager<RTTEventsListener>("RTTEventsListener");
  Manager<GSSession>("GSSession");
  Manager<ScriptMsgsGSListener>("ScriptMsgsGSListener");
  // Accounts are not carried over from the older back end in this build.
  Manager<BCMigration::UserDataMigrator>("UserDataMigrator")->enableAccountMigration = false;
  Manager<ScheduledNotificationsManager>("ScheduledNotificationsManager");
  Manager<Social::ProfileManager>("ProfileManager");
  Manager<Leagues::LeaguesManager>("LeaguesManager");
  Manager<Leaderboards::LeaderboardsManager>("LeaderboardsManager");
  // The match flow hands the leagues manager the ladder and asks it to forget a pending
  // second matchmaking attempt.
  MatchShell::Installed().setLeaguesData = [](const Json& leagues) {
    // The manager is looked up on each call, so the callback holds no pointer to it and does
    // nothing when there is no instance.
    if (auto* manager = Leagues::LeaguesManager::Instance()) manager->SetLeaguesData(leagues);
  };
  MatchShell::Installed().resetLeaguesMatchmaking = [] {
    if (auto* manager = Leagues::LeaguesManager::Instance()) manager->Reset();
  };
  Manager<VGoodsManager>("VGoodsManager");
  Manager<ExperienceManager>("ExperienceManager");
  Manager<CollectionsManager>("CollectionsManager");
  Manager<Ads::AdsRewarder>("AdsRewarder");
  Manager<MiniGamesManager>("MiniGamesManager");
  Manager<QuestsListeners>("QuestsListeners");
  Manager<QuestsManager>("QuestsManager");
  // The loader is kept in a local because its reminder ids are filled in after it is created.
  auto* loader = Manager<LocalUserLoader>("LocalUserLoader");
  // The come-back reminders the server configures under these ids.
  loader->noLoginNotificationIds = {"noLogin_1", "noLogin_2", "noLogin_3"};
}

}  // namespace app::scenes
