#include "app/autoplay/table_autoplayer.h"

#include <string>
#include <vector>

#include "data/enum_names.h"
#include "engine/game_object.h"
#include "match/card_ref.h"
#include "progression/rewards_anim_menu.h"
#include "table/bidding_popup.h"
#include "table/card.h"
#include "table/cheating_menu.h"
#include "table/hand.h"
#include "table/player_card_controller.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_projects_select.h"
#include "table/win_lose_menu.h"
#include "ui/controls.h"
#include "ui/input.h"

namespace app::autoplay {

namespace {

// Frames left between two taps, so that each one's effects are on screen first.
constexpr int32_t kFramesBetweenTaps = 4;

bool Shown(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
}

bool Tappable(const ui::Button* button) {
  return button && Shown(&button->gameObject()) && button->isEnabled();
}

Hand* SouthHand() {
  auto* south = engine::GameObject::FindWithTag(Hand::kSouthHandTag);
  return south ? south->GetComponent<Hand>() : nullptr;
}

}  // namespace

bool TableAutoPlayer::AtEndScreen() {
  auto* hud = UIGamePlayManager::Instance();
  return hud && hud->winLoseScreen && (hud->winLoseScreen->IsOpen() || RewardsShown());
}

RewardsAnimMenu* TableAutoPlayer::RewardsShown() {
  auto* hud = UIGamePlayManager::Instance();
  WinLoseMenu* end = hud ? hud->winLoseScreen.get() : nullptr;
  if (!end) return nullptr;
  for (const auto& menu : {end->cmp_WinAnimMenu, end->cmp_LossAnimMenu})
    if (menu && menu->IsOpen) return menu.get();
  return nullptr;
}

std::string TableAutoPlayer::TapObject(engine::GameObject* object, const std::string& what) {
  ui::Tap(object);
  _coolDown = kFramesBetweenTaps;
  return what;
}

std::string TableAutoPlayer::Step() {
  if (ui::InputPending()) return {};
  if (_coolDown > 0) {
    --_coolDown;
    return {};
  }
  if (!UIGamePlayManager::Instance() || AtEndScreen()) return {};
  using Act = std::string (TableAutoPlayer::*)();
  for (Act act : {&TableAutoPlayer::Cheat, &TableAutoPlayer::Bid, &TableAutoPlayer::Projects,
                  &TableAutoPlayer::Card}) {
    std::string done = (this->*act)();
    if (!done.empty()) return done;
  }
  return {};
}

// Answers the bidding popup once per opening: Opened when asked Opened or Closed, else a
// pass (Pass, Wala or Waraq), else a colour when the Hukum colour is asked, else the first
// option shown.
std::string TableAutoPlayer::Bid() {
  auto* hud = UIGamePlayManager::Instance();
  BiddingPopup* popup = hud->_cmpBiddingPopup.get();
  if (!popup || !popup->IsOpen()) {
    _bidAnswered = false;
    return {};
  }
  if (_bidAnswered) return {};
  auto shownButton = [&](BiddingType type) -> engine::GameObject* {
    engine::GameObject* object = popup->ButtonOf(type);
    return object && Shown(object) && Tappable(object->GetComponent<ui::Button>()) ? object
                                                                                   : nullptr;
  };
  std::vector<BiddingType> order = {BiddingType::Opened,  BiddingType::Pass,  BiddingType::Wala,
                                    BiddingType::Waraq,   BiddingType::Heart, BiddingType::Spade,
                                    BiddingType::Diamond, BiddingType::Club};
  for (const auto& [type, object] : popup->dictBidButtons) order.push_back(type);
  for (BiddingType type : order) {
    if (engine::GameObject* button = shownButton(type)) {
      // A colour comes after the Hukum confirmation, in the same opening.
      const bool colour = type == BiddingType::Heart || type == BiddingType::Spade ||
                          type == BiddingType::Diamond || type == BiddingType::Club;
      if (!colour && type != BiddingType::ConfirmHukum) _bidAnswered = true;
      ++bidsMade;
      return TapObject(button, "bid " + std::string(EnumToString(type)));
    }
  }
  return {};
}

std::string TableAutoPlayer::Projects() {
  auto* hud = UIGamePlayManager::Instance();
  UI_ProjectsSelect* panel = hud->projectSelectMenu.get();
  if (!panel || !panel->IsShown()) {
    _projectsAnswered = false;
    return {};
  }
  if (!_plan.declareProjects || _projectsAnswered) return {};
  for (size_t i = 0; i < panel->projectsGlowEffects.size(); ++i) {
    if (!Shown(panel->projectsGlowEffects[i].get()) || !panel->typeButtons[i]) continue;
    _projectsAnswered = true;
    ++projectsDeclared;
    return TapObject(panel->typeButtons[i].get(),
                     "project " + std::string(EnumToString(ProjectType(int32_t(i)))));
  }
  _projectsAnswered = true;
  return {};
}

// The first playable card of the south hand: a tap raises it, a second tap plays it. On a
// late turn the Sawa button is taken once instead.
std::vector<engine::GameObject*> TableAutoPlayer::PlayableCards() {
  std::vector<engine::GameObject*> out;
  Hand* hand = SouthHand();
  if (!hand) return out;
  for (const auto& card : hand->goCardS) {
    auto* input = card ? card->GetComponent<PlayerCardController>() : nullptr;
    if (input && input->canPlayCard && Shown(card.get())) out.push_back(card.get());
  }
  return out;
}

std::string TableAutoPlayer::FaceOf(const engine::GameObject* card) {
  const auto* face = card ? card->GetComponent<::Card>() : nullptr;
  return face && face->Def ? face->Def->GetSpriteName() : std::string();
}

bool TableAutoPlayer::Settling() {
  if (ui::InputPending()) return true;
  if (_coolDown > 0) {
    --_coolDown;
    return true;
  }
  return false;
}

std::string TableAutoPlayer::PlayCard(engine::GameObject* card) {
  auto* camera = ui::Camera::main();
  if (!camera || !card) return {};
  // A point of the card that the cards laid over it leave visible.
  const engine::Vector3 world = card->transform().TransformPoint({-0.1f, 0.2f, 0});
  const engine::Vector3 screen = camera->WorldToScreenPoint(world);
  const bool second = _raised == card && card->CompareTag(PlayerCardController::kHighlightedTag);
  ui::TapAt({screen.x, screen.y});
  _coolDown = kFramesBetweenTaps;
  if (second) {
    _raised = nullptr;
    ++cardsPlayed;
    return "play card";
  }
  _raised = card;
  return "raise card";
}

std::string TableAutoPlayer::Card() {
  Hand* hand = SouthHand();
  if (!hand) return {};
  const std::vector<engine::GameObject*> cards = PlayableCards();
  engine::GameObject* playable = cards.empty() ? nullptr : cards.front();
  if (!playable) {
    _raised = nullptr;
    _claimedThisTurn = false;
    return {};
  }
  // A claim is the turn's answer: the server's next update ends the round or the trick.
  if (_claimedThisTurn) return {};
  auto* hud = UIGamePlayManager::Instance();
  if (_plan.claimSawa && sawaClaims == 0 && Tappable(hud->b_sawa.get()) &&
      int32_t(hand->goCardS.size()) <= _plan.sawaAtCardsLeft) {
    ++sawaClaims;
    _claimedThisTurn = true;
    return TapObject(&hud->b_sawa->gameObject(), "Sawa");
  }
  if (_plan.callCheat && cheatCalls == 0 && Tappable(hud->b_kaydha.get())) {
    ++cheatCalls;
    _cheatStep = 0;
    // So is a cheat call: the server's answer opens the call's menu, and a card played
    // meanwhile would be refused.
    _claimedThisTurn = true;
    return TapObject(&hud->b_kaydha->gameObject(), "cheat call");
  }
  return PlayCard(playable);
}

// The caller's choice in the cheat-call menu: a card in the first trick shown, a proof in
// the second, the first rule, then the accusation.
std::string TableAutoPlayer::Cheat() {
  auto* hud = UIGamePlayManager::Instance();
  CheatingMenu* menu = hud->kaydhaPopup.get();
  if (!menu || !menu->InChoicePhase() || !menu->_amICheatCaller) return {};
  if (_cheatStep < 2) {
    size_t seen = 0;
    for (const auto& row : menu->uiCheatingTrickRecords) {
      if (!row || !Shown(&row->gameObject())) continue;
      if (seen++ != size_t(_cheatStep)) continue;
      for (const auto& slot : row->CheatCardsMap) {
        UI_CheatCard* card = slot.CheatCardComponent.get();
        if (!card || !Shown(&card->gameObject()) || !card->tog_select ||
            !card->tog_select->interactable)
          continue;
        ++_cheatStep;
        return TapObject(&card->gameObject(), "cheat card");
      }
    }
    // Fewer than two tricks to choose from: the type and the button stay locked.
    if (seen < 2) return {};
  }
  if (_cheatStep == 2 && menu->cheatingTypeToggles[0]) {
    ++_cheatStep;
    return TapObject(&menu->cheatingTypeToggles[0]->gameObject(), "cheat type");
  }
  if (_cheatStep == 3 && Tappable(menu->b_kaydha.get())) {
    ++_cheatStep;
    ++accusations;
    return TapObject(&menu->b_kaydha->gameObject(), "accusation");
  }
  return {};
}

}  // namespace app::autoplay
