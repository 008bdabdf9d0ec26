/*
 * Turns a stored content entry into the type a caller asks for; ConvertAs picks the overload by
 * the type of its result and maps false to an empty optional. Templates and atlases can fail to
 * convert. The other kinds still succeed on missing or unreadable data and fall back to the
 * entry's key as a name.
 */
#include "foundation/asset_types.h"

#include <algorithm>
#include <span>

#include <nlohmann/json.hpp>

#include "services/json.h"
#include "services/locator.h"
#include "services/media/webp_decoder.h"
#include "ui/widget.h"

namespace AssetsLoading {

namespace {
// Parses without exceptions: missing, empty or malformed data, and JSON that is not an object,
// such as [1], all give nullopt.
std::optional<Json> JsonOf(const services::ContentAsset& asset) {
  if (!asset.data || asset.data->empty()) return std::nullopt;
  Json j = Json::parse(*asset.data, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}
// A missing key and a value of another type both read as empty, so {"name": 5} gives "".
std::string Text(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

bool ConvertAsset(const services::ContentAsset& asset, services::ContentAsset& out) {
  out = asset;
  return true;
}

bool ConvertAsset(const services::ContentAsset& asset, engine::Prefab& out) {
  // Two tests: the entry must hold a template pointer, and the template it points to must itself
  // be valid.
  if (!asset.prefab || !*asset.prefab) return false;
  out = *asset.prefab;
  return true;
}

bool ConvertAsset(const services::ContentAsset& asset, std::shared_ptr<ui::Texture2D>& out) {
  // Created and named before decoding, so each early return below still hands back a texture, only
  // without pixels.
  out = std::make_shared<ui::Texture2D>();
  out->name = asset.key;
  if (!asset.data || asset.data->empty()) return true;
  auto decoder = services::Locator::Find<services::media::ImageDecoder>();
  if (!decoder) return true;
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(asset.data->data()),
                                 asset.data->size());
  if (auto image = decoder->Decode(bytes)) {
    out->width = image->width;
    out->height = image->height;
    out->rgba = std::move(image->rgba);
  }
  return true;
}

bool ConvertAsset(const services::ContentAsset& asset, std::shared_ptr<ui::Material>& out) {
  out = std::make_shared<ui::Material>();
  out->name = asset.key;
  if (auto j = JsonOf(asset)) out->shader = Text(*j, "shader");
  return true;
}

bool ConvertAsset(const services::ContentAsset& asset, std::shared_ptr<UIAtlas>& out) {
  auto j = JsonOf(asset);
  if (!j) return false;
  out = std::make_shared<UIAtlas>();
  out->name = Text(*j, "name");
  if (out->name.empty()) out->name = asset.key;
  if (auto it = j->find("sprites"); it != j->end() && it->is_array())
    for (const Json& s : *it) {
      // A bare string sets only the name. In an object, absent numbers count as 0. An element that
      // ends up nameless, such as {"x": 4} or 7, is dropped below.
      ui::AtlasSprite sprite;
      if (s.is_string()) {
        sprite.name = s.get<std::string>();
      } else if (s.is_object()) {
        sprite.name = Text(s, "name");
        sprite.x = s.value("x", 0);
        sprite.y = s.value("y", 0);
        sprite.width = s.value("width", 0);
        sprite.height = s.value("height", 0);
      }
      if (!sprite.name.empty()) out->SetSprite(std::move(sprite));
    }
  return true;
}

bool ConvertAsset(const services::ContentAsset& asset, SpriteAsset& out) {
  out = SpriteAsset{};
  if (auto j = JsonOf(asset)) {
    out.atlas = Text(*j, "atlas");
    out.name = Text(*j, "sprite");
  }
  // An entry with key "star" and no JSON becomes a sprite named "star" with an empty atlas.
  if (out.name.empty()) out.name = asset.key;
  return true;
}

}  // namespace AssetsLoading
