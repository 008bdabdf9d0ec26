#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// The cloud scripts the start-up road needs:
//   "root/events/user/user_load"       → {"userData": {...}} (every section)
//   "root/_s2s/getGameplayConfig"      → gameplay_config.json of the seed folder; the
//       {"additionalEntityTypes": [...]} argument adds the named blocks of its "additional"
//   "root/events/user/user_equipItem"  {"equipCategory", "equipIndex"} → {"equips": {...}}
//   "root/events/user/user_completeTutorial" {"tutorialIndex": "N"} → {"reward": {...}}
// and the older back end's "action_TutorialComplete" {"tutorialIndex"}.
void RegisterMainScripts(cloud::Backend& backend);

}  // namespace devserver::scripts
