#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_manager.h"
#include "services/content_store.h"
#include "ui/atlas.h"

namespace ui {
struct Texture2D;
struct Material;
}  // namespace ui

// An atlas of the widget toolkit. Its content entry is a JSON object {"name": "...",
// "sprites": [...]}, each sprite a name or {"name", "x", "y", "width", "height"}.
using UIAtlas = ui::Atlas;

// One picture of an atlas, as canvas images and sprite renderers show it. Its content
// entry is {"atlas": "...", "sprite": "..."}; without one the entry's key is the sprite.
struct SpriteAsset {
  std::string atlas;
  std::string name;
};

// What a loaded content entry becomes for each kind of asset the app asks for. A kind
// that is not listed here is added by an overload of ConvertAsset in its own namespace.
namespace AssetsLoading {
bool ConvertAsset(const services::ContentAsset& asset, services::ContentAsset& out);
// The entry's template (entries that are templates, or templates registered by key).
bool ConvertAsset(const services::ContentAsset& asset, engine::Prefab& out);
// The picture decoded when it can be (WebP); otherwise named by the key, without pixels.
bool ConvertAsset(const services::ContentAsset& asset, std::shared_ptr<ui::Texture2D>& out);
bool ConvertAsset(const services::ContentAsset& asset, std::shared_ptr<ui::Material>& out);
bool ConvertAsset(const services::ContentAsset& asset, std::shared_ptr<UIAtlas>& out);
bool ConvertAsset(const services::ContentAsset& asset, SpriteAsset& out);

template <class T>
std::optional<T> ConvertAs(const services::ContentAsset& asset) {
  T out{};
  if (!ConvertAsset(asset, out)) return std::nullopt;
  return out;
}
}  // namespace AssetsLoading
