/*
 * Sets up and runs the trump announcement. PlayAnimation stops any running one, rewinds the
 * tweens, picks the sprite and the target seat, then starts the coroutine that plays the steps in
 * turn and hides the icon and its group at the end.
 */
#include "table/ui_trump_displayer.h"

#include <string>

#include "engine/log.h"
#include "ui/animator.h"
#include "ui/tweener.h"
#include "ui/widget.h"

void UI_TrumpDisplayer::Start() {
  FindTweens();
}

// Runs again at each announcement, since that may come before Start; only references still empty
// are looked up.
void UI_TrumpDisplayer::FindTweens() {
  engine::GameObject* group = AllSprites.get();
  if (!group) return;
  if (!posTweener) posTweener = group->GetComponent<ui::TweenPosition>();
  if (!scaleTweener) scaleTweener = group->GetComponent<ui::TweenScale>();
  if (!alphaTween) alphaTween = group->GetComponent<ui::TweenAlpha>();
}

void UI_TrumpDisplayer::PlayAnimation(CardColor color, PlayerPos ToPos) {
  FindTweens();
  // A coroutine left running would hide the icon in the middle of the new announcement.
  StopAllCoroutines();
  engine::GameObject* group = AllSprites.get();
  engine::GameObject* icon = TrumpIcon.get();
  for (ui::Tweener* tween :
       std::initializer_list<ui::Tweener*>{posTweener.get(), scaleTweener.get(), alphaTween.get()})
    if (tween) {
      tween->PlayForward();
      tween->ResetToBeginning();
      tween->SetEnabled(false);
    }
  if (group) {
    group->transform().SetPosition({0, 0, 0});
    group->SetActive(true);
  }
  if (icon) {
    icon->SetActive(true);
    if (auto* sprite = icon->GetComponent<ui::Sprite>())
      sprite->spriteName = color == CardColor::None ? "Sun" : std::string(EnumToString(color));
  }
  const auto seat = static_cast<size_t>(ToPos);
  if (seat < playerTrumpsPositions.size() && playerTrumpsPositions[seat]) {
    if (ui::TweenPosition* move = posTweener.get())
      move->to = playerTrumpsPositions[seat]->localPosition();
  } else {
    engine::Debug::LogWarning("The trump cannot fly to seat " + std::to_string(int(ToPos)));
    // Start and end are made equal so that the icon does not fly to the seat of the previous
    // announcement.
    if (ui::TweenPosition* move = posTweener.get()) move->to = move->from;
  }
  if (gameObject().activeInHierarchy()) StartCoroutine(Announce(), "Announce");
}

// With a move of 0.5 s the fade starts after 1.1 + 0.5 = 1.6 s; a missing tween adds no time of
// its own. References are read again after each wait because the objects may be gone by then.
engine::Routine UI_TrumpDisplayer::Announce() {
  if (engine::GameObject* icon = TrumpIcon.get())
    if (auto* animator = icon->GetComponent<ui::Animator>()) animator->SetTrigger("animate");
  co_await engine::WaitForSeconds(kAnnounceWait);
  float moveFor = 0;
  if (ui::TweenPosition* move = posTweener.get()) {
    move->PlayForward();
    moveFor = move->duration;
  }
  if (ui::TweenScale* scale = scaleTweener.get()) scale->PlayForward();
  co_await engine::WaitForSeconds(moveFor);
  float fadeFor = 0;
  if (ui::TweenAlpha* fade = alphaTween.get()) {
    fade->PlayForward();
    fadeFor = fade->duration;
  }
  co_await engine::WaitForSeconds(fadeFor);
  if (engine::GameObject* icon = TrumpIcon.get()) icon->SetActive(false);
  if (engine::GameObject* group = AllSprites.get()) group->SetActive(false);
}
