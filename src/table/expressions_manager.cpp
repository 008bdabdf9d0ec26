/*
 * Carries expressions both ways between the room and the seats. ShareFaceEmojie only sends; the
 * showing starts when ChallengeManager raises ExpressionReceived, which Start binds to
 * DisplayExpression. That method checks the id and the seat number, looks for the seat in
 * CurrentTargetPlayersRef and picks an emoji or a chat bubble, so the target list must be set
 * before anything can appear.
 */
#include "table/expressions_manager.h"

#include "engine/log.h"
#include "foundation/error.h"
#include "match/challenge_manager.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "services/localization.h"
#include "services/locator.h"
#include "table/expression_ids.h"
#include "table/t_emojies_manager.h"
#include "table/ui_base_player.h"

namespace {

// The bubble term of an ordinary phrase in the wording of the sender's avatar; an avatar
// whose wording has no text speaks in the first avatar's words.
std::string PhraseTerm(int32_t avatarIndex, int number) {
  const std::string phrase = ExpressionIds::TwoDigits(number);
  std::string term = "fChat_" + ExpressionIds::AvatarCode(avatarIndex) + "_" + phrase;
  auto localization = services::Locator::Find<services::ILocalization>();
  // For avatar 3 and phrase 5 the term is "fChat_03_05", falling back to "fChat_00_05". With no
  // localization service nothing can be looked up and the avatar's own term stays.
  if (localization && !localization->FindTranslation(term)) term = "fChat_00_" + phrase;
  return term;
}

}  // namespace

void ExpressionsManager::Start() {
  if (auto* manager = ChallengeManager::Instance())
    manager->ExpressionReceived.AddListener(this, &ExpressionsManager::DisplayExpression,
                                            "DisplayExpression");
}

void ExpressionsManager::OnDestroy() {
  if (auto* manager = ChallengeManager::Instance())
    manager->ExpressionReceived.RemoveListenersOf(this);
}

void ExpressionsManager::ShareFaceEmojie(const std::string& faceEmojieID) {
  auto* logic = Gameplay::LobbyLogic::Instance();
  if (!logic) {
    engine::Debug::LogWarning("An expression with no match to send it to: " + faceEmojieID);
    return;
  }
  // Phrases go out under the fEmojie type too; the receiving side tells the kinds apart by the
  // id's prefix. The callback captures nothing, so it does not need this object to outlive the
  // request.
  logic->SendExpression(InteractionType::fEmojie, faceEmojieID,
                        [](const CustomDelegates::ErrorResult& error, int32_t) {
                          if (error) MatchShell::ShowError(*error);
                        });
}

bool ExpressionsManager::IsSpecialFChat(const std::string& expressionID) {
  const auto first = expressionID.find('_');
  if (first == std::string::npos) return false;
  const auto second = expressionID.find('_', first + 1);
  const std::string segment = expressionID.substr(
      first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  return segment.find('s') != std::string::npos;
}

void ExpressionsManager::DisplayExpression(const std::string& expressionID, int32_t playerIndex) {
  const auto parsed = ExpressionIds::Parse(expressionID);
  if (!parsed) {
    // Only the length is logged, not the text that came in from the room.
    engine::Debug::LogWarning("An unknown expression from seat " + std::to_string(playerIndex) +
                              " dropped (" + std::to_string(expressionID.size()) + " bytes)");
    return;
  }
  if (playerIndex < 0 || playerIndex > 3) {
    engine::Debug::LogWarning("An expression from outside the table dropped: seat " +
                              std::to_string(playerIndex));
    return;
  }
  UI_BasePlayer* seat = nullptr;
  // Seats are matched by their table index, not by their place in the list. Empty references are
  // skipped, and a sender with no listed seat is ignored without a log entry.
  for (const auto& ref : CurrentTargetPlayersRef)
    if (UI_BasePlayer* candidate = ref.get();
        candidate && candidate->GetTableIndex() == playerIndex) {
      seat = candidate;
      break;
    }
  if (!seat) return;
  // The local player's own expression also comes back from the room, so the south seat is exempt
  // from muting.
  if (TEmojiesManager::IsInterActionsMuted() && seat->GetHandPosition() != PlayerPos::SOUTH) return;
  switch (parsed->kind) {
    case ExpressionIds::Kind::FaceEmoji:
      seat->DisplayFaceEmojie(expressionID, false, nullptr);
      break;
    case ExpressionIds::Kind::Phrase:
      seat->ShowChatBubble(PhraseTerm(seat->GetPlayerAvatarIndex(), parsed->number), false, 2.0f,
                           true);
      break;
    case ExpressionIds::Kind::SpecialPhrase:
      // A special id is its own bubble term, with no avatar in it.
      seat->ShowChatBubble(expressionID, false, 2.0f, true);
      break;
  }
}
