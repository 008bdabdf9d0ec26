/*
 * Indexes the avatar list by number at start and passes sprite searches to the avatar atlas set.
 */
#include "foundation/avatars_loader.h"

void AvatarsLoader::Start() {
  dict_animatedAvatarsByIndex.clear();
  // A repeated AvatarIndex keeps its first entry.
  for (const AvatarDTO& avatar : avatarsData)
    dict_animatedAvatarsByIndex.emplace(avatar.AvatarIndex, avatar);
}

engine::Task<std::shared_ptr<UIAtlas>> AvatarsLoader::LoadNGUIAtlas(std::string spriteName) {
  co_return co_await AvatarsAtlasesData->LoadNGUIAtlas(std::move(spriteName));
}
