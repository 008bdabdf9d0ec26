#include "table/base_gameplay_manager.h"

#include "engine/log.h"
#include "match/player.h"
#include "table/hand.h"
#include "table/player_card_controller.h"
#include "table/table_requests.h"

void BaseGameplayManager::PlayCard(int32_t cardHandIndex) {
  CardPlayerd.Invoke();
  TableRequests::PlayCard(cardHandIndex, SelectedProjects(), [] {});
  Hand* hand = LocalPlayer ? LocalPlayer->HandComp.get() : nullptr;
  if (!hand)
    if (auto* south = engine::GameObject::FindWithTag(Hand::kSouthHandTag))
      hand = south->GetComponent<Hand>();
  if (!hand) {
    engine::Debug::LogWarning("The local player has no hand to play from");
    return;
  }
  hand->AttemptPutCardOnTable(cardHandIndex);
}

void BaseGameplayManager::OnSouthHandCardCreated(engine::GameObject* cardObject) {
  auto* input = cardObject ? cardObject->GetComponent<PlayerCardController>() : nullptr;
  if (!input) return;
  input->OnCardSelectedForPlay.RemoveAllListeners();
  input->OnCardSelectedForPlay.AddListener(this, &BaseGameplayManager::PlayCard, "PlayCard");
}
