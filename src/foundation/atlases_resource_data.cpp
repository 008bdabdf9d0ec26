/*
 * Walks the atlases in order and loads one only when the search reaches it, so those behind the
 * first match stay unloaded.
 */
#include "foundation/atlases_resource_data.h"

#include <stdexcept>

#include "engine/log.h"
#include "foundation/assets_downloader.h"

engine::Task<std::shared_ptr<UIAtlas>> AtlasesResourceData::LoadNGUIAtlas(std::string spriteName) {
  // Slots pair with atlasesRef by index, so a different count empties every slot and the atlases
  // are fetched again on need.
  if (loadedNGUIAtlases.size() != atlasesRef.size())
    loadedNGUIAtlases.assign(atlasesRef.size(), nullptr);
  for (size_t i = 0; i < atlasesRef.size(); ++i) {
    if (!loadedNGUIAtlases[i]) {
      auto* downloader = AssetsLoading::AssetsDownloader::Instance();
      if (!downloader) throw std::runtime_error("no content downloader");
      // Copied, because atlasesRef may be edited during the await and the name is still needed for
      // the error text after it.
      const AtlasDTO dto = atlasesRef[i];
      auto atlas = co_await downloader->AsyncLoadOrDownloadAssetByRefAs<std::shared_ptr<UIAtlas>>(
          dto.AtlasRef, dto.Name, false);
      if (!atlas || !*atlas) throw std::runtime_error("the atlas " + dto.Name + " did not load");
      // The set may have been edited while the atlas loaded.
      if (i >= loadedNGUIAtlases.size()) co_return nullptr;
      loadedNGUIAtlases[i] = *atlas;
    }
    if (loadedNGUIAtlases[i]->HasSprite(spriteName)) co_return loadedNGUIAtlases[i];
  }
  engine::Debug::Log("<color=yellow>VANTREL_WARNING: The sprite " + spriteName +
                     " is not in the atlases</color>");
  co_return nullptr;
}
