#include "table/scene_general_manager.h"

#include "table/cards_helper.h"

void SceneGeneralManager::Awake() {
  SceneSingleton<SceneGeneralManager>::Awake();
  if (!IsInstance()) return;
  if (!cardsParentTransform)
    if (auto* parent = engine::GameObject::FindWithTag(kCardsParentTag))
      cardsParentTransform = &parent->transform();
  CardsHelper::InitCardsDefsArray();
}

void SceneGeneralManager::RemoveCardsChildren() {
  engine::Transform* parent = cardsParentTransform.get();
  if (!parent) return;
  for (engine::Transform* child : parent->children()) engine::Object::Destroy(&child->gameObject());
}
