#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class RewardsAnimMenu;

namespace app::autoplay {

// Plays the local seat of the table on screen as a person would: it reads what the UI
// shows (the bidding buttons, the projects panel, the playable cards of the south hand,
// the Sawa and cheat-call buttons, the cheat-call menu, the end-of-game screen) and acts
// through injected taps only, one at a time, waiting for each tap to land. It decides
// nothing the screen does not offer; the match flow and the server judge every choice.
class TableAutoPlayer {
 public:
  struct Plan {
    // Claim Sawa once in the match, on a turn with at most this many cards in hand.
    bool claimSawa = true;
    int32_t sawaAtCardsLeft = 3;
    // Call a cheat once in the match when the table offers it (free-play rooms).
    bool callCheat = true;
    // Declare the first project the panel highlights, once per round.
    bool declareProjects = true;
  };

  TableAutoPlayer() = default;
  explicit TableAutoPlayer(Plan plan) : _plan(plan) {}

  // One look at the screen, called once per frame: at most one tap, and none while an
  // injected tap is still on its way. Returns what it tapped ("" for nothing).
  std::string Step();
  // The end-of-game screen, or the match's rewards before it, is shown.
  static bool AtEndScreen();
  // The match's rewards menu when it is shown, else null.
  static RewardsAnimMenu* RewardsShown();
  // The cards of the south hand that the table lets the local player play now.
  static std::vector<engine::GameObject*> PlayableCards();
  // The face a card shows ("Heart-A"), or "" when it is no card.
  static std::string FaceOf(const engine::GameObject* card);
  // One tap towards playing `card`: the first raises it, the next plays it. Returns
  // "raise card" or "play card" ("" when no tap could be made).
  std::string PlayCard(engine::GameObject* card);
  // Whether the last tap is still settling; each call counts one frame of the wait.
  bool Settling();

  int32_t bidsMade = 0;
  int32_t cardsPlayed = 0;
  int32_t projectsDeclared = 0;
  int32_t sawaClaims = 0;
  int32_t cheatCalls = 0;
  int32_t accusations = 0;

 private:
  std::string Bid();
  std::string Projects();
  std::string Card();
  std::string Cheat();
  std::string TapObject(engine::GameObject* object, const std::string& what);

  Plan _plan;
  int32_t _coolDown = 0;
  // The bidding popup was answered and has not closed since.
  bool _bidAnswered = false;
  // The projects panel was answered for this showing.
  bool _projectsAnswered = false;
  // The card raised by the first tap of a play.
  engine::GameObject* _raised = nullptr;
  int32_t _cheatStep = 0;
  // Sawa was claimed, or a cheat called, on the turn now shown.
  bool _claimedThisTurn = false;
};

}  // namespace app::autoplay
