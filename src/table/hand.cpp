#include "table/hand.h"

#include "engine/log.h"
#include "table/card.h"
#include "table/ui_player.h"

void Hand::Awake() {
  if (auto* seat = GetComponentInParent<UI_Player>(true); seat && !tablePos)
    tablePos = seat->tPlayerTablePos;
}

void Hand::RemoveCardOnTable(engine::Transform* winnerPos, CardRemovedFromTable del) {
  Card* card = cardOnTable.get();
  if (!card || !winnerPos) {
    engine::Debug::LogWarning(card ? "A table card has no trick winner to fly to"
                                   : "A hand was asked to give away a table card it lacks");
    if (card) engine::Object::Destroy(&card->gameObject());
    if (del) del();
    return;
  }
  engine::Ref<Card> flying(card);
  card->SetFlyTarget(card->transform().position(), winnerPos->position(), CardsHelper::FLY_TIME,
                     winnerPos->rotation(), kTrickCardScale, [flying, del = std::move(del)] {
                       if (Card* arrived = flying.get())
                         engine::Object::Destroy(&arrived->gameObject());
                       if (del) del();
                     });
}

void Hand::Reset() {
  CardRefsS.clear();
  goCardS.clear();
}

void Hand::DestroyAllCards() {
  for (const auto& object : goCardS)
    if (object) engine::Object::Destroy(object.get());
}
