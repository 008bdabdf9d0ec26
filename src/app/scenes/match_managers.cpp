#include "app/scenes/match_managers.h"

#include "backend/rtt_service_handler.h"
#include "engine/game_object.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/lobby_logic.h"

namespace app::scenes {

void AddMatchManagers() {
  engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
  engine::GameObject::Create("RTTServiceHandler")->AddComponent<BrainCloud::RTTServiceHandler>();
  engine::GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
  engine::GameObject::Create("LobbyLogic")->AddComponent<Gameplay::LobbyLogic>();
}

}  // namespace app::scenes
