/*
 * Binds each kind of loaded asset to the widget that shows it. OnValidate finds the widget on the
 * same object, Start hides it before it calls the base Start, and OnLoadingSuccess hands over the
 * result and shows the widget again. Hiding has to come first, or it could undo a success. The
 * base class calls OnLoadingSuccess only after filling loadedAsset, which is why the handlers
 * dereference it unchecked.
 */
#include "foundation/asset_async_loader.h"

#include "ui/widget.h"

void ImageAsyncLoader::OnValidate() {
  // A set betterImage wins and leaves image as it was. Otherwise the flag is cleared and image is
  // rebound, keeping its old value when this object has no sprite.
  if (betterImage) {
    isBetterImage = true;
    return;
  }
  isBetterImage = false;
  if (auto* found = GetComponent<ui::Sprite>()) image = found;
}

// The flag alone decides: with isBetterImage set and betterImage null the result is null, even if
// image is bound.
ui::Sprite* ImageAsyncLoader::Target() const {
  return isBetterImage ? betterImage.get() : image.get();
}

void ImageAsyncLoader::Start() {
  if (ui::Sprite* target = Target()) target->SetEnabled(false);
  AssetAsyncLoaderBase::Start();
}

void ImageAsyncLoader::OnLoadingSuccess() {
  ui::Sprite* target = Target();
  if (!target) return;
  target->atlas = loadedAsset->atlas;
  target->spriteName = loadedAsset->name;
  target->SetEnabled(true);
}

void SpriteRendererAsyncLoader::OnValidate() {
  if (auto* found = GetComponent<ui::Sprite>()) spriteRenderer = found;
}

void SpriteRendererAsyncLoader::Start() {
  // With handleComponantEnabling off, neither this method nor the success handler touches the
  // enabled state, which is then left to other code.
  if (handleComponantEnabling && spriteRenderer) spriteRenderer->SetEnabled(false);
  AssetAsyncLoaderBase::Start();
}

void SpriteRendererAsyncLoader::OnLoadingSuccess() {
  if (!spriteRenderer) return;
  spriteRenderer->atlas = loadedAsset->atlas;
  spriteRenderer->spriteName = loadedAsset->name;
  if (handleComponantEnabling) spriteRenderer->SetEnabled(true);
}

void TrailRendererAsyncLoader::OnValidate() {
  if (auto* found = GetComponent<ui::Texture>()) trailRenderer = found;
}

void TrailRendererAsyncLoader::Start() {
  if (trailRenderer) trailRenderer->SetEnabled(false);
  AssetAsyncLoaderBase::Start();
}

void TrailRendererAsyncLoader::OnLoadingSuccess() {
  if (!trailRenderer) return;
  trailRenderer->material = *loadedAsset;
  trailRenderer->SetEnabled(true);
}

void UIPanelAsyncLoader::OnValidate() {
  if (auto* found = GetComponent<ui::Panel>()) panel = found;
}

void UIPanelAsyncLoader::Start() {
  if (panel) panel->gameObject().SetActive(false);
  AssetAsyncLoaderBase::Start();
}

void UIPanelAsyncLoader::OnLoadingSuccess() {
  if (!panel) return;
  clipTexture = *loadedAsset;
  panel->gameObject().SetActive(true);
}

void UISpriteAsyncLoader::OnValidate() {
  if (auto* found = GetComponent<ui::Sprite>()) sprite = found;
}

void UISpriteAsyncLoader::GetSpriteNameFromUISprite() {
  if (!sprite) {
    engine::Debug::LogError("No Sprite Componenet Assigned.");
    return;
  }
  spriteName = sprite->spriteName;
}

void UISpriteAsyncLoader::Start() {
  if (sprite) sprite->SetEnabled(false);
  AssetAsyncLoaderBase::Start();
}

void UISpriteAsyncLoader::OnLoadingSuccess() {
  // loadedAsset holds a shared pointer that may itself be null, hence the second dereference.
  // Without a sprite name there is nothing to pick from the atlas, so the widget stays hidden.
  if (!sprite || spriteName.empty() || !*loadedAsset) return;
  sprite->atlas = (*loadedAsset)->name;
  sprite->spriteName = spriteName;
  sprite->SetEnabled(true);
}

void UITextureAsyncLoader::OnValidate() {
  if (auto* found = GetComponent<ui::Texture>()) texture = found;
}

void UITextureAsyncLoader::Start() {
  if (texture) texture->SetEnabled(false);
  AssetAsyncLoaderBase::Start();
}

void UITextureAsyncLoader::OnLoadingSuccess() {
  if (!texture) return;
  texture->mainTexture = *loadedAsset;
  texture->SetEnabled(true);
}
