/*
 * Drives a seat's icons, project cards, sleep tint and turn timer. Showing projects fills up to
 * two slots with small cards, sets a flag that makes Update lay the grids out again for a short
 * while, and schedules the removal of the cards. Trump and dealer changes both schedule a later
 * layout of the play-icon grid. Delayed calls go by name, so a new showing can cancel the one
 * still pending.
 */
#include "table/ui_player.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/time.h"
#include "match/card_ref.h"
#include "table/cards_helper.h"
#include "table/hand.h"
#include "table/turn_timer.h"
#include "table/ui_animated_avatar.h"
#include "ui/layout.h"
#include "ui/messages.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {
bool PivotIsRightEdge(ui::Pivot pivot) {
  return pivot == ui::Pivot::Right || pivot == ui::Pivot::TopRight ||
         pivot == ui::Pivot::BottomRight;
}
}  // namespace

void UI_Player::Awake() {
  if (!cmpTimer) cmpTimer = GetComponentInChildren<TurnTimer>(true);
  if (!cmpHand) cmpHand = GetComponentInChildren<Hand>(true);
  if (!trumpScaleTween && tTrumpParent)
    trumpScaleTween = tTrumpParent->gameObject().GetComponent<ui::TweenScale>();
  if (tTrumpParent) tTrumpParent->gameObject().SetActive(false);
  if (tDealerIcon) tDealerIcon->gameObject().SetActive(false);
}

// Lays the grids out before testing the time, so at least one layout happens even if a single
// frame outlasts the half second.
void UI_Player::Update() {
  if (!bReposGrids) return;
  for (ui::Grid* grid : ProjectGrids()) grid->Reposition();
  if (engine::Time::timeAsDouble() >= _reposUntil) bReposGrids = false;
}

void UI_Player::RelayIconsLater() {
  Invoke("RelayPlayIcons", kGridRelayDelay, [this] {
    if (ui::Grid* grid = g_playIcons.get()) grid->Reposition();
  });
}

void UI_Player::UpdateTrumpIcon(bool activate, const std::string& trumpName) {
  RelayIconsLater();
  // A tween start pending from an earlier call is dropped first; otherwise it could still play
  // after the icon is hidden or changed.
  CancelInvoke("ShowTrumpIcon");
  if (ui::TweenScale* tween = trumpScaleTween.get()) {
    // Direction is set before the rewind and the tween is then disabled, so the icon rests at the
    // tween's start until the delayed call plays it.
    tween->PlayForward();
    tween->ResetToBeginning();
    tween->SetEnabled(false);
  }
  SetTrumpParentActivity(activate);
  if (!activate) return;
  if (ui::Sprite* icon = tTrumpIcon.get())
    icon->spriteName = trumpName == "None" ? "Sun" : trumpName;
  Invoke("ShowTrumpIcon", kTrumpIconDelay, [this] {
    if (ui::TweenScale* tween = trumpScaleTween.get()) tween->PlayForward();
  });
}

void UI_Player::SetDealerIconActivity(bool active) {
  if (tDealerIcon) tDealerIcon->gameObject().SetActive(active);
  RelayIconsLater();
}

void UI_Player::SetTrumpParentActivity(bool active) {
  if (tTrumpParent) tTrumpParent->gameObject().SetActive(active);
}

std::vector<ui::Grid*> UI_Player::ProjectGrids() const {
  std::vector<ui::Grid*> grids;
  if (!tProjects) return grids;
  for (engine::Transform* slot : tProjects->children())
    if (auto* grid = slot->gameObject().GetComponentInChildren<ui::Grid>(true))
      grids.push_back(grid);
  return grids;
}

void UI_Player::ShowProjects(const std::vector<Project>& projects) {
  if (!tProjects) return;
  for (size_t i = 0; i < projects.size() && i < 2; ++i)
    if (engine::Transform* slot = tProjects->GetChild(static_cast<int>(i)))
      FillProjectSlot(*slot, projects[i]);
  bReposGrids = true;
  _reposUntil = engine::Time::timeAsDouble() + kProjectsRelayFor;
  // A removal left from an earlier showing is cancelled, or it would take the new cards away
  // before their six seconds are up.
  CancelInvoke("ClearProjectCards");
  Invoke("ClearProjectCards", kProjectsShownFor, [this] { ClearProjectCards(); });
}

// The template card takes one end of the project and copies are made for the rest, so that the
// grid's children end up in reverse card order either way. For cards A, B, C the list is C, B, A:
// with a right-edge pivot the template shows C and stays first, otherwise it shows A and moves
// behind the copies of C and B.
void UI_Player::FillProjectSlot(engine::Transform& slot, const Project& project) {
  auto* grid = slot.gameObject().GetComponentInChildren<ui::Grid>(true);
  engine::Transform* pivotCard = grid ? grid->transform().Find(kProjectPivotName) : nullptr;
  ui::Sprite* pivotSprite =
      pivotCard ? pivotCard->gameObject().GetComponent<ui::Sprite>() : nullptr;
  if (!grid || !pivotSprite) {
    engine::Debug::LogWarning("A project slot has no grid with its template card");
    return;
  }
  std::vector<std::shared_ptr<CardRef>> cards;
  for (auto it = project.Cards.rbegin(); it != project.Cards.rend(); ++it)
    if (auto def = CardsHelper::GetCardRef(*it)) cards.push_back(std::move(def));
  // Cards without a definition were skipped; if none is left the slot stays as it was, which also
  // keeps the end() - 1 below valid.
  if (cards.empty()) return;
  const bool rightEdge = PivotIsRightEdge(grid->pivot);
  auto first = rightEdge ? cards.begin() : cards.end() - 1;
  pivotSprite->spriteName = (*first)->GetSpriteName();
  cards.erase(first);
  for (size_t i = 0; i < cards.size(); ++i) {
    auto* copy = engine::GameObject::Create("s_c" + std::to_string(i), &grid->transform());
    auto* sprite = copy->AddComponent<ui::Sprite>();
    sprite->atlas = pivotSprite->atlas;
    sprite->width = pivotSprite->width;
    sprite->height = pivotSprite->height;
    sprite->depth = pivotSprite->depth;
    sprite->spriteName = cards[i]->GetSpriteName();
    copy->transform().SetLocalScale(pivotCard->localScale());
  }
  if (!rightEdge) pivotCard->SetAsLastSibling();
  ui::SendMessage(slot.gameObject(), "Display");
}

// Keeps the template card, which FillProjectSlot looks up by name at the next showing.
void UI_Player::ClearProjectCards() {
  for (ui::Grid* grid : ProjectGrids())
    for (engine::Transform* card : grid->transform().children())
      if (card->gameObject().name() != kProjectPivotName)
        engine::Object::Destroy(&card->gameObject());
}

void UI_Player::DisplauAvatarSleep(bool isAsleep) {
  if (_animated) {
    if (UI_AnimatedAvatar* avatar = cmp_animatedAvatar.get()) avatar->PlaySleep(isAsleep);
    return;
  }
  ui::Sprite* sprite = s_avatar.get();
  if (!sprite) return;
  auto* tint = sprite->GetComponent<ui::TweenColor>();
  if (isAsleep) {
    if (tint) {
      tint->to = {0.5f, 0.5f, 0.5f, 1};
      tint->PlayForward();
    } else {
      sprite->color = {0.5f, 0.5f, 0.5f, sprite->color.a};
    }
  } else {
    // The tween is stopped before white is written; left running, it would tint the sprite again.
    if (tint) tint->SetEnabled(false);
    sprite->color = {1, 1, 1, sprite->color.a};
  }
}

void UI_Player::CountTurnTimer(int32_t seconds, bool isAsleep) {
  DisplauAvatarSleep(isAsleep);
  // A limit of 10 runs as 8; a limit of 1 or 2 runs as 0.
  if (TurnTimer* timer = cmpTimer.get()) timer->Begin(std::max(seconds - 2, 0));
}

void UI_Player::UpdateTurnTimer(int32_t seconds) {
  if (TurnTimer* timer = cmpTimer.get()) timer->UpdateValue(seconds);
}
