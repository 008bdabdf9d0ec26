// The program's avatars: the loader's data and atlases, the hooks the avatar widgets and the
// seats load through, and the local content that carries the atlas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/game_object.h"
#include "foundation/assets_downloader.h"
#include "foundation/avatars_loader.h"
#include "services/locator.h"
#include "social/profile/ui_avatar.h"
#include "support/engine_fixture.h"
#include "support/fake_content_store.h"
#include "table/ui_animated_avatar.h"
#include "table/ui_base_player.h"
#include "ui/atlas.h"

namespace {

using Json = nlohmann::json;

// A file that can't be opened yields an empty string, not an error. For the manifest this shows at
// once, since Json::parse throws on empty input.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AvatarsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    store = std::make_shared<testing_support::FakeContentStore>();
    services::Locator::Set<services::IContentStore>(store);
    app::RegisterScenesAndTemplates();
    // The local content's entry for the avatar atlas, as the local server lists it.
    const std::filesystem::path content =
        std::filesystem::path(BALOOT_TEST_SOURCE_DIR) / "devserver/data/content";
    const Json manifest = Json::parse(ReadFile(content / "manifest.json"));
    for (const Json& e : manifest["entries"]) {
      // Just the atlas entry goes into the fake store: its key, guid, type and path come from the
      // manifest, its bytes from the files folder.
      if (e["guid"] != std::string(app::scenes::kAvatarsAtlasGuid)) continue;
      services::ContentEntry entry;
      entry.key = e["key"];
      entry.guid = e["guid"];
      entry.type = e["type"];
      entry.path = e["path"];
      services::ContentAsset asset;
      asset.key = entry.key;
      asset.data = std::make_shared<const std::string>(ReadFile(content / "files" / entry.path));
      store->AddEntry(entry, asset);
      // Lets the test stop with a clear message when the manifest has no such entry, instead of
      // failing later inside a load.
      listed = true;
    }
    Build([&] {
      engine::GameObject::Create("Downloader")->AddComponent<AssetsLoading::AssetsDownloader>();
      app::scenes::InstallAvatars(
          *engine::GameObject::Create("Avatars")->AddComponent<AvatarsLoader>());
      seat = engine::GameObject::Create("Seat");
    });
    Frames(1);
  }
  // Both hooks are static and outlive the fixture. Left installed, they could lead a later test to
  // a loader that no longer exists.
  void TearDown() override {
    UI_Avatar::LoadAvatarAtlas.Reset();
    UI_BasePlayer::CreateAnimatedAvatar.Reset();
    services::Locator::Clear();
  }

  std::shared_ptr<testing_support::FakeContentStore> store;
  engine::GameObject* seat = nullptr;
  bool listed = false;
};

TEST_F(AvatarsTest, TheProgramLoadsStillAndAnimatedAvatarsFromItsContent) {
  ASSERT_TRUE(listed) << "the local content lists no avatar atlas";
  ASSERT_TRUE(UI_Avatar::LoadAvatarAtlas.IsInstalled());
  ASSERT_TRUE(UI_BasePlayer::CreateAnimatedAvatar.IsInstalled());
  // The load finishes over engine time, so half a second passes before the result is read, and
  // done and failed are checked before Value.
  auto atlas = UI_Avatar::LoadAvatarAtlas("avatar_07");
  Advance(0.5);
  ASSERT_TRUE(atlas.IsDone());
  ASSERT_FALSE(atlas.IsFailed()) << atlas.Error();
  ASSERT_TRUE(atlas.Value());
  EXPECT_TRUE(atlas.Value()->HasSprite("avatar_07"));

  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    // The hook's result is run through Spawn, and the returned handle is read once time has
    // passed. Avatars of earlier rounds aren't removed here, so indexes 0 to 3 are all made for
    // the same seat.
    auto made = engine::Spawn(UI_BasePlayer::CreateAnimatedAvatar(&seat->transform(), index));
    Advance(0.5);
    ASSERT_TRUE(made.IsDone());
    ASSERT_FALSE(made.IsFailed()) << made.Error();
    ASSERT_TRUE(made.Value());
    // It isn't enough that an avatar exists: it must sit directly under the transform that was
    // passed to the hook.
    EXPECT_EQ(made.Value()->transform().parent(), &seat->transform());
  }
}

}  // namespace
