#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/asset_types.h"
#include "services/content_store.h"
#include "services/locator.h"

namespace AssetsLoading {

template <class T>
using AssetDelegate = std::function<void(const T& asset)>;

// Loads an asset straight from the content store, with a callback: no size check and no
// download bar. A failed load is logged and the callback is not called (the optional
// `onFailed` is, for callers that must not wait for ever). Loads are never released.
class AssetsLoader {
 public:
  template <class T>
  static void Load(const services::AssetReference& assetRef, AssetDelegate<T> del,
                   std::function<void()> onFailed = {}) {
    auto store = services::Locator::Find<services::IContentStore>();
    if (!store) {
      engine::Debug::LogError("VANTREL ERROR: Could't load the asset");
      if (onFailed) onFailed();
      return;
    }
    engine::Spawn(Run<T>(store->LoadAsset(assetRef), std::move(del), std::move(onFailed)));
  }

 private:
  template <class T>
  static engine::Task<void> Run(services::ContentHandle<services::ContentAsset> load,
                                AssetDelegate<T> del, std::function<void()> onFailed) {
    co_await load;
    std::optional<T> asset;
    if (load->Status() == services::ContentStatus::Succeeded) asset = ConvertAs<T>(load->Result());
    if (!asset) {
      engine::Debug::LogError("VANTREL ERROR: Could't load the asset");
      if (onFailed) onFailed();
      co_return;
    }
    if (del) del(*asset);
  }
};

}  // namespace AssetsLoading
