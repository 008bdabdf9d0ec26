/*
 * Shows the badge sprites whose object names match the user's active badge ids. Each update hides
 * the whole row before switching on the matches, so badges of an earlier user do not linger, and
 * then restarts a delayed grid layout.
 */
#include "social/profile/ui_badges.h"

#include "account/misc_data.h"
#include "account/user.h"
#include "ui/layout.h"
#include "ui/widget.h"

void UI_Badges::OnEnable() {
  FillMap();
}

// Once the map has entries it is not rebuilt, so later changes to s_Badges are not picked up.
// UpdateData calls it too, because it may run before OnEnable.
void UI_Badges::FillMap() {
  if (!dict_BadgesMap.empty()) return;
  for (const auto& badge : s_Badges)
    if (ui::Sprite* sprite = badge.get()) dict_BadgesMap[sprite->gameObject().name()] = badge;
}

ui::Sprite* UI_Badges::SpriteOf(const std::string& badgeId) const {
  auto it = dict_BadgesMap.find(std::string(kBadgeObjectPrefix) + badgeId);
  return it == dict_BadgesMap.end() ? nullptr : it->second.get();
}

void UI_Badges::ResetUI() {
  for (const auto& badge : s_Badges)
    if (ui::Sprite* sprite = badge.get()) sprite->gameObject().SetActive(false);
}

void UI_Badges::UpdateData(const std::shared_ptr<User>& user) {
  FillMap();
  ResetUI();
  if (user && user->MiscData)
    for (const std::string& id : user->MiscData->BadgesActive)
      if (ui::Sprite* sprite = SpriteOf(id)) sprite->gameObject().SetActive(true);
  if (!gameObject().activeInHierarchy()) return;
  // Stopping the earlier wait leaves one layout pending when updates follow quickly.
  StopCoroutine("RepositionLater");
  StartCoroutine(RepositionLater(), "RepositionLater");
}

engine::Routine UI_Badges::RepositionLater() {
  co_await engine::WaitForSeconds(kRepositionDelaySeconds);
  if (ui::Grid* grid = g_badges.get()) grid->Reposition();
}
