#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/asset_types.h"
#include "foundation/assets_downloader.h"
#include "services/content_store.h"

namespace ui {
class Panel;
class Sprite;
class Texture;
struct Texture2D;
struct Material;
}  // namespace ui

// A component that, when it starts, loads one referenced asset through the content
// downloader and puts it into a widget on its object. It loads once; until the asset is
// there (and for good when the load fails) the target stays hidden. The load runs apart
// from the object's own routines, so a loader may hide its whole object while it waits.
template <class T>
class AssetAsyncLoaderBase : public engine::Component {
 public:
  services::AssetReference assetRef;
  std::string assetNameForLog;
  std::optional<T> loadedAsset;

  void Start() override { LoadAsset(); }

  void LoadAsset() {
    auto* downloader = AssetsLoading::AssetsDownloader::Instance();
    if (!downloader) {
      engine::Debug::LogError("Addressalogs: Asset Load failed " + assetNameForLog);
      return;
    }
    engine::Spawn(Run(engine::Ref<AssetAsyncLoaderBase>(this), downloader));
  }

 protected:
  virtual void OnLoadingSuccess() = 0;

 private:
  static engine::Task<void> Run(engine::Ref<AssetAsyncLoaderBase> self,
                                AssetsLoading::AssetsDownloader* downloader) {
    services::AssetReference ref = self->assetRef;
    std::string logName = self->assetNameForLog;
    std::optional<T> asset =
        co_await downloader->AsyncLoadOrDownloadAssetByRefAs<T>(ref, logName, false);
    AssetAsyncLoaderBase* loader = self.get();
    if (!loader) co_return;  // destroyed meanwhile
    if (!asset) {
      if (AssetsLoading::AssetsDownloader::LogsEnabled())
        engine::Debug::LogError("Addressalogs: Asset Load failed " + logName);
      co_return;
    }
    loader->loadedAsset = std::move(asset);
    loader->OnLoadingSuccess();
  }
};

// A picture of the canvas toolkit: the plain image or the extended one.
class ImageAsyncLoader : public AssetAsyncLoaderBase<SpriteAsset> {
 public:
  engine::Ref<ui::Sprite> image;
  engine::Ref<ui::Sprite> betterImage;
  bool isBetterImage = false;

  // The editor's binding: the image of this object, unless an extended one is set.
  void OnValidate();
  void Start() override;

 protected:
  void OnLoadingSuccess() override;
  ui::Sprite* Target() const;
};

// A 2D sprite drawn by a renderer (the widget that draws it).
class SpriteRendererAsyncLoader : public AssetAsyncLoaderBase<SpriteAsset> {
 public:
  engine::Ref<ui::Sprite> spriteRenderer;
  bool handleComponantEnabling = true;

  void OnValidate();
  void Start() override;

 protected:
  void OnLoadingSuccess() override;
};

// The material of a trail (the widget that draws it).
class TrailRendererAsyncLoader : public AssetAsyncLoaderBase<std::shared_ptr<ui::Material>> {
 public:
  engine::Ref<ui::Texture> trailRenderer;

  void OnValidate();
  void Start() override;

 protected:
  void OnLoadingSuccess() override;
};

// The clipping texture of a panel; the panel's whole object waits hidden for it.
class UIPanelAsyncLoader : public AssetAsyncLoaderBase<std::shared_ptr<ui::Texture2D>> {
 public:
  engine::Ref<ui::Panel> panel;
  // The panel's clipping texture once loaded.
  std::shared_ptr<ui::Texture2D> clipTexture;

  void OnValidate();
  void Start() override;

 protected:
  void OnLoadingSuccess() override;
};

// An atlas for a sprite widget, showing `spriteName` from it.
class UISpriteAsyncLoader : public AssetAsyncLoaderBase<std::shared_ptr<UIAtlas>> {
 public:
  engine::Ref<ui::Sprite> sprite;
  std::string spriteName;

  void OnValidate();
  // Copies the bound sprite's current name into spriteName.
  void GetSpriteNameFromUISprite();
  void Start() override;

 protected:
  void OnLoadingSuccess() override;
};

// The main texture of a texture widget.
class UITextureAsyncLoader : public AssetAsyncLoaderBase<std::shared_ptr<ui::Texture2D>> {
 public:
  engine::Ref<ui::Texture> texture;

  void OnValidate();
  void Start() override;

 protected:
  void OnLoadingSuccess() override;
};
