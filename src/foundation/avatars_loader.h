#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene_manager.h"
#include "foundation/assets_downloader.h"
#include "foundation/atlases_resource_data.h"
#include "foundation/singleton.h"
#include "table/ui_animated_avatar.h"

struct AvatarDTO {
  std::string Name;
  int32_t AvatarIndex = 0;
  services::AssetReference AnimatedAvatarAssetRef;
};

// Still avatars by sprite name and animated avatars by avatar number.
class AvatarsLoader : public Singleton<AvatarsLoader> {
 public:
  std::shared_ptr<AtlasesResourceData> AvatarsAtlasesData = std::make_shared<AtlasesResourceData>();
  std::vector<AvatarDTO> avatarsData;
  std::map<int32_t, AvatarDTO> dict_animatedAvatarsByIndex;

  void Start() override;

  engine::Task<std::shared_ptr<UIAtlas>> LoadNGUIAtlas(std::string spriteName);

  // A copy of the animated avatar's template under `parent`, and its avatar component;
  // with no parent the template is loaded and nothing is made. An unknown index or a
  // template that does not load fails the task.
  engine::Task<UI_AnimatedAvatar*> CreateAnimatedAvatar(engine::Ref<engine::Transform> parent,
                                                        int32_t avatarIndex) {
    auto it = dict_animatedAvatarsByIndex.find(avatarIndex);
    if (it == dict_animatedAvatarsByIndex.end())
      throw std::runtime_error("no animated avatar " + std::to_string(avatarIndex));
    std::optional<engine::Prefab> prefab = co_await LoadAnimatedAvatar<engine::Prefab>(it->second);
    if (!prefab)
      throw std::runtime_error("the animated avatar " + it->second.Name + " did not load");
    engine::Transform* under = parent.get();
    if (!under) co_return nullptr;
    engine::GameObject* copy = engine::Instantiate(*prefab, under);
    co_return copy ? copy->GetComponent<UI_AnimatedAvatar>() : nullptr;
  }

  template <class T>
  engine::Task<std::optional<T>> LoadAnimatedAvatar(AvatarDTO avatarData) {
    auto* downloader = AssetsLoading::AssetsDownloader::Instance();
    if (!downloader) co_return std::nullopt;
    co_return co_await downloader->AsyncLoadOrDownloadAssetByRefAs<T>(
        avatarData.AnimatedAvatarAssetRef, avatarData.Name, false);
  }
};
