#include "app/scenes/match_managers.h"

#include "chat/voice/voip_manager.h"
#include "engine/game_object.h"
#include "match/challenge_manager.h"
#include "match/lobby_logic.h"
#include "progression/arena/arena_manager.h"
#include "progression/cups/tournaments_manager.h"

namespace app::scenes {

void AddMatchManagers() {
  engine::GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
  engine::GameObject::Create("LobbyLogic")->AddComponent<Gameplay::LobbyLogic>();
  // In-match voice: joins the match's channel when its room is ready.
  engine::GameObject::Create("VoipManager")->AddComponent<VoipManager>();
  // The progression managers the arena and cup tables report their finished matches to.
  engine::GameObject::Create("ArenaManager")->AddComponent<Arena::ArenaManager>();
  engine::GameObject::Create("TournamentsManager")->AddComponent<Cups::TournamentsManager>();
}

}  // namespace app::scenes
