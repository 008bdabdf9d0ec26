#include "app/scenes/match_managers.h"

#include "engine/game_object.h"
#include "match/challenge_manager.h"
#include "match/lobby_logic.h"

namespace app::scenes {

void AddMatchManagers() {
  engine::GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
  engine::GameObject::Create("LobbyLogic")->AddComponent<Gameplay::LobbyLogic>();
}

}  // namespace app::scenes
