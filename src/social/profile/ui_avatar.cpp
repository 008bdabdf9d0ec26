/*
 * Shows an avatar by sprite name, loading its atlas on demand and scaling the art to the height
 * wanted by the widget. UpdateSprite sets the name and a provisional size at once, then LoadAtlas
 * fills in the atlas and the real proportions. Init has to run before any resizing, since it
 * computes the ratio.
 */
#include "social/profile/ui_avatar.h"

#include "engine/math.h"
#include "ui/atlas.h"
#include "ui/widget.h"

services::Hook<engine::Future<std::shared_ptr<ui::Atlas>>(const std::string&)>
    UI_Avatar::LoadAvatarAtlas{"UI_Avatar::LoadAvatarAtlas"};

void UI_Avatar::Init() {
  if (_inited) return;
  _inited = true;
  if (!s_avatar) s_avatar = GetComponent<ui::Sprite>();
  ui::Sprite* sprite = s_avatar.get();
  if (!sprite) return;
  if (goLodaing) sprite->spriteName = "none";
  if (customAvatarHight == 0) customAvatarHight = float(sprite->height);
  // An original height of 200 shown at 150 gives 0.25. Resize then turns art of 100 x 200 into 75
  // x 150, keeping its proportions.
  resizeRatio = originalAvatarHight > 0 ? 1 - customAvatarHight / float(originalAvatarHight) : 0;
}

void UI_Avatar::OnEnable() {
  Init();
}

void UI_Avatar::Resize(float nativeWidth, float nativeHeight) {
  ui::Sprite* sprite = s_avatar.get();
  if (!sprite || nativeHeight <= 0) return;
  const float height = nativeHeight - resizeRatio * nativeHeight;
  const float width = height * nativeWidth / nativeHeight;
  sprite->SetDimensions(engine::Mathf::RoundToInt(width), engine::Mathf::RoundToInt(height));
}

void UI_Avatar::UpdateSprite(const std::string& spriteName) {
  // An update may come before OnEnable, and Resize needs the ratio.
  Init();
  if (auto* loading = goLodaing.get()) loading->SetActive(false);
  const bool none = spriteName == kNone;
  if (auto* placeholder = s_avatarPlaceHolder.get()) placeholder->SetAlpha(none ? 1.0f : 0.0f);
  ui::Sprite* sprite = s_avatar.get();
  if (!sprite) return;
  sprite->spriteName = spriteName;
  const float native = float(originalAvatarHight);
  // The art's size is unknown until the atlas arrives, so a square is assumed.
  Resize(native, native);
  if (none || !gameObject().activeInHierarchy()) return;
  if (!LoadAvatarAtlas.IsInstalled()) {
    services::LogHookNotInstalled(LoadAvatarAtlas.Name());
    return;
  }
  StopCoroutine("LoadAtlas");
  StartCoroutine(LoadAtlas(spriteName), "LoadAtlas");
}

engine::Routine UI_Avatar::LoadAtlas(std::string spriteName) {
  auto future = LoadAvatarAtlas(spriteName);
  std::shared_ptr<ui::Atlas> atlas;
  try {
    atlas = co_await future;
  } catch (const engine::TaskFailed&) {
    co_return;
  }
  ui::Sprite* sprite = s_avatar.get();
  // Setting kNone returns before the running load is stopped, so a late atlas must be matched
  // against the name now shown.
  if (!atlas || !sprite || sprite->spriteName != spriteName) co_return;
  sprite->atlas = atlas->name;
  if (const ui::AtlasSprite* art = atlas->GetSprite(spriteName))
    Resize(float(art->width), float(art->height));
}
