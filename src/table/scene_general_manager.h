#pragma once

#include <string_view>

#include "engine/game_object.h"
#include "foundation/singleton.h"

// The table scene's card manager: the parent object of every card object.
class SceneGeneralManager : public SceneSingleton<SceneGeneralManager> {
 public:
  static constexpr std::string_view kCardsParentTag = "tag_CardsParent";

  // The object tagged "tag_CardsParent", found on waking when the scene did not set it.
  engine::Ref<engine::Transform> cardsParentTransform;

  // Registers the manager, finds the cards parent and builds a new deck for this table.
  void Awake() override;
  // Destroys every card object under the cards parent.
  void RemoveCardsChildren();
};
