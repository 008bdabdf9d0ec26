/*
 * Describes the prefab for the effect that plays when a currency is claimed and registers it under
 * the effect's fixed key. The root holds the effect component, and its icons are created in
 * advance as inactive children.
 */
#include <string>

#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "ui/widget.h"

namespace app::templates {

engine::Prefab ClaimEffectPrefab() {
  return engine::Prefab{EffectsRef::kClaimEffectKey, [](engine::GameObject& root) {
                          auto* effect = root.AddComponent<ClaimEffect>();
                          effect->srcRandomOffset = {20, 20, 0};
                          // Up to 100 a few icons, up to 1000 more, beyond that all of them.
                          effect->defaultEffect.effectThresholds = {{100, 3}, {1000, 6}};
                          // All kItems icons exist from the start, which is the most an effect can
                          // show; each stays hidden until it is used.
                          for (int i = 0; i < ClaimEffect::kItems; ++i) {
                            auto* icon = engine::GameObject::Create("Item_" + std::to_string(i),
                                                                    &root.transform());
                            icon->AddComponent<ui::Sprite>()->depth = 50;
                            icon->AddComponent<CurrencyClaimItem>();
                            icon->SetActive(false);
                          }
                        }};
}

void RegisterClaimEffectTemplate() {
  engine::Prefabs::Register(EffectsRef::kClaimEffectKey, ClaimEffectPrefab());
}

}  // namespace app::templates
