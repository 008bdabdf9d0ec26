#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "foundation/popup_type.h"
#include "foundation/ui_prefab_data_map.h"

class VgoodsSettings;

namespace ui {
class Button;
class Label;
}  // namespace ui

// The templates the app instantiates, built in code as saved templates would be, and
// registered with engine::Prefabs by their content key so the content store finds them.
namespace app::templates {

// Content keys of the generic popups and of the first scene's own two.
std::string PopupKey(PopupType type);
std::string FirstScenePopupKey(PopupType type);
// The kinds that have a template (every kind but UnderMaintenance, which nothing shows).
bool HasPopupTemplate(PopupType type);

void RegisterAll();

// The animated avatars: one template per avatar number, keyed "avatar_anim_NN".
inline constexpr int kAnimatedAvatars = 4;
inline constexpr int kAnimatedFaces = 10;
std::string AnimatedAvatarKey(int avatarIndex);
void RegisterAvatarTemplates();

// The store's item view (a good with its buy flow) and the view of one reward.
engine::Prefab StoreItemPrefab();
engine::Prefab RewardItemPrefab();
// The store's display templates: the item view under every template id of tabs 1..maxTab.
std::shared_ptr<VgoodsSettings> StoreItemsSettings(int maxTab);
// The reward view for every good category, currency and statistic.
void FillRewardTemplates(std::vector<CustomUIDataMaps::VGoodUIData>& goods,
                         std::vector<CustomUIDataMaps::MoneyUIData>& money,
                         std::vector<CustomUIDataMaps::StatsUIData>& stats);
// The thrown-emoji effects in emoji-index order (also registered as "tEmojie_effect_NN")
// and the thrown-emoji menu's item ("tEmojieGameItem").
std::vector<engine::Prefab> TEmojiEffectTemplates();
void RegisterTEmojiTemplates();

// The claim effect object ("ClaimEffect", EffectsRef's template): kItems icons that fly
// from a claim to the counter of the claimed reward.
engine::Prefab ClaimEffectPrefab();
void RegisterClaimEffectTemplate();

// ---- pieces shared with the scene builders
// A label whose text is a localisation term (with parameters when `withParams`).
ui::Label* AddTermLabel(engine::Transform& parent, const std::string& name, int depth,
                        bool withParams = false);
ui::Label* AddPlainLabel(engine::Transform& parent, const std::string& name, int depth);
// A tappable button; with `labelName` it gets a term label child of that name.
ui::Button* AddButton(engine::Transform& parent, const std::string& name, int depth,
                      ui::Label** label = nullptr, const std::string& labelName = "Text");
// A backdrop that takes every touch meant for what lies below its panel.
engine::GameObject* AddScreenCatcher(engine::Transform& parent, const std::string& name, int depth);

}  // namespace app::templates
