/*
 * Tests asset loading against a fake store that records each load request, so that the length of
 * that record tells a cached result from a new fetch. Loads take simulated time: a test starts one
 * through a component, a callback or a spawned coroutine, advances the clock, and only then looks
 * at the result. The subjects range from atlas sets and self-loading sprites to event-driven
 * backgrounds and avatars, and a lookup of author profiles that loads nothing closes the set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "foundation/addressables_settings.h"
#include "foundation/asset_async_loader.h"
#include "foundation/assets_downloader.h"
#include "foundation/assets_events_auto_loader.h"
#include "foundation/assets_loader.h"
#include "foundation/atlases_resource_data.h"
#include "foundation/avatars_loader.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_content_store.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

class AssetsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    store = std::make_shared<testing_support::FakeContentStore>();
    services::Locator::Set<services::IContentStore>(store);
    Build([&] {
      downloader =
          GameObject::Create("Downloader")->AddComponent<AssetsLoading::AssetsDownloader>();
    });
  }
  // Registers an atlas whose payload is a small JSON text: key "cards" with one sprite gives
  // {"name":"cards","sprites":["card_back_01"]}. Names go in unescaped, so they must not contain
  // quotes or backslashes. The entry's guid is "guid_" plus the key, and the tests refer to
  // atlases by that guid.
  void AddAtlas(const std::string& key, const std::vector<std::string>& sprites) {
    services::ContentEntry entry;
    entry.key = key;
    entry.guid = "guid_" + key;
    std::string json = "{\"name\":\"" + key + "\",\"sprites\":[";
    // The first name adds just its opening quote and later ones a comma as well; the closing
    // bracket comes further down, so an empty list still gives valid JSON.
    for (size_t i = 0; i < sprites.size(); ++i) json += (i ? ",\"" : "\"") + sprites[i] + "\"";
    services::ContentAsset asset;
    asset.data = std::make_shared<const std::string>(json + "]}");
    store->AddEntry(entry, asset);
  }
  // Runs one lookup to its end and returns the atlas, or null if no atlas has the sprite. The set
  // is taken by reference so that what it has cached carries over to the next call.
  std::shared_ptr<UIAtlas> Search(AtlasesResourceData& set, const std::string& sprite) {
    std::shared_ptr<UIAtlas> found;
    bool done = false;
    // Captures belong to the lambda object and not to the coroutine, so the lambda is kept in a
    // local that outlives the task. The name is passed by value and so lives in the coroutine's
    // own frame.
    auto run = [&](std::string name) -> engine::Task<void> {
      found = co_await set.LoadNGUIAtlas(name);
      done = true;
    };
    engine::Spawn(run(sprite));
    Advance(0.3);
    // Confirms that the lookup has finished; otherwise a null result could just mean that it was
    // still waiting.
    EXPECT_TRUE(done);
    return found;
  }
  std::shared_ptr<testing_support::FakeContentStore> store;
  AssetsLoading::AssetsDownloader* downloader = nullptr;
};

TEST_F(AssetsTest, AtlasSetLoadsAtlasesInOrderOnlyAsFarAsNeeded) {
  AddAtlas("avatars_1", {"avatar_01", "avatar_02"});
  AddAtlas("avatars_2", {"avatar_10"});
  AddAtlas("avatars_3", {"avatar_20"});
  AtlasesResourceData set;
  for (const char* key : {"avatars_1", "avatars_2", "avatars_3"})
    set.atlasesRef.push_back({key, services::AssetReference(std::string("guid_") + key)});

  // The sprite is in the second atlas, so two loads are enough and the third atlas is left alone.
  auto found = Search(set, "avatar_10");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "avatars_2");
  EXPECT_EQ(store->loads.size(), 2u);
  EXPECT_EQ(Search(set, "avatar_02")->name, "avatars_1");
  EXPECT_EQ(store->loads.size(), 2u);  // cached

  // A missing sprite makes the set go through all its atlases, which costs the one load still
  // outstanding. The second search for it finds all three cached and costs none.
  EXPECT_EQ(Search(set, "avatar_99"), nullptr);
  EXPECT_EQ(store->loads.size(), 3u);
  EXPECT_TRUE(LogContains("VANTREL_WARNING: The sprite avatar_99 is not in the atlases"));
  EXPECT_EQ(Search(set, "avatar_99"), nullptr);
  EXPECT_EQ(store->loads.size(), 3u);

  // Two references remain and both are fetched again, taking the count from 3 to 5.
  set.atlasesRef.pop_back();  // edited: the cache starts again
  Search(set, "avatar_10");
  EXPECT_EQ(store->loads.size(), 5u);
}

TEST_F(AssetsTest, LoadersKeepTheirTargetHiddenUntilTheAssetIsThere) {
  AddAtlas("cards", {"card_back_01"});
  ui::Sprite* named = nullptr;
  ui::Sprite* unnamed = nullptr;
  ui::Texture* texture = nullptr;
  UITextureAsyncLoader* missing = nullptr;
  Build([&] {
    GameObject* a = GameObject::Create("Named");
    named = a->AddComponent<ui::Sprite>();
    auto* la = a->AddComponent<UISpriteAsyncLoader>();
    la->OnValidate();
    la->assetRef = services::AssetReference("guid_cards");
    la->spriteName = "card_back_01";
    GameObject* b = GameObject::Create("Unnamed");
    unnamed = b->AddComponent<ui::Sprite>();
    auto* lb = b->AddComponent<UISpriteAsyncLoader>();
    lb->OnValidate();
    lb->assetRef = services::AssetReference("guid_cards");
    GameObject* c = GameObject::Create("Texture");
    texture = c->AddComponent<ui::Texture>();
    missing = c->AddComponent<UITextureAsyncLoader>();
    missing->OnValidate();
    // No entry has this guid, so the load is bound to fail.
    missing->assetRef = services::AssetReference("guid_nothing");
    missing->assetNameForLog = "nothing";
  });
  Frames(1);
  // One frame is too short for the load, so the target must already be hidden while it waits.
  EXPECT_FALSE(named->enabled());
  Advance(0.3);
  EXPECT_TRUE(named->enabled());
  // The sprite gets the name from the atlas's JSON, not the guid it was loaded by.
  EXPECT_EQ(named->atlas, "cards");
  EXPECT_EQ(named->spriteName, "card_back_01");
  EXPECT_FALSE(unnamed->enabled());  // the atlas loaded, but no sprite was named
  // A failed load leaves the target hidden, and the log line identifies it by assetNameForLog.
  EXPECT_FALSE(texture->enabled());
  EXPECT_FALSE(missing->loadedAsset);
  EXPECT_TRUE(LogContains("Addressalogs: Asset Load failed nothing"));
}

TEST_F(AssetsTest, CallbackLoaderCallsBackOnlyOnSuccess) {
  engine::Prefabs::Register("Popup_Test", engine::Prefab{"Test", [](GameObject&) {}});
  std::vector<std::string> calls;
  AssetsLoading::AssetsLoader::Load<engine::Prefab>(
      services::AssetReference("Popup_Test"),
      [&](const engine::Prefab& p) { calls.push_back("loaded " + p.name); });
  // No prefab has this key, so the failure callback must run alone; a "?" in the list would show
  // that the success callback ran too.
  AssetsLoading::AssetsLoader::Load<engine::Prefab>(
      services::AssetReference("Popup_Absent"),
      [&](const engine::Prefab&) { calls.push_back("?"); }, [&] { calls.push_back("failed"); });
  Advance(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded Test", "failed"}));
  EXPECT_TRUE(LogContains("VANTREL ERROR: Could't load the asset"));
}

TEST_F(AssetsTest, EquippedRoomBackgroundIsFetchedOnEveryEquipsChange) {
  // The index is padded to two digits, so 7 becomes "07", while longer numbers such as 123 are
  // kept whole.
  EXPECT_EQ(AssetsLoading::AssetsEventsAutoLoader::EquippedRoomBgKey(7), "roomBg_07");
  EXPECT_EQ(AssetsLoading::AssetsEventsAutoLoader::EquippedRoomBgKey(12), "roomBg_12");
  EXPECT_EQ(AssetsLoading::AssetsEventsAutoLoader::EquippedRoomBgKey(123), "roomBg_123");
  for (const char* key : {"intro_music", "roomBg_07", "table_sfx"}) {
    services::ContentEntry e;
    e.key = key;
    store->AddEntry(e);
  }
  Build([] {
    GameObject* g = GameObject::Create("AutoLoader");
    auto* names = g->AddComponent<AssetsLoading::AutoLoadAssetsNames>();
    names->AssetsNames = {"intro_music", "table_sfx"};
    g->AddComponent<AssetsLoading::AssetsEventsAutoLoader>()->autoLoadAssetsNamesRef = names;
  });
  Advance(0.5);
  // The listed names are fetched in order without any event. The background entry is not requested
  // yet, as no equips have been announced.
  EXPECT_EQ(store->loads, (std::vector<std::string>{"intro_music", "table_sfx"}));

  auto user = std::make_shared<User>("u1", "Sara", "S1", "", std::nullopt, 1, 0, 0, 0);
  user->Equips = std::make_shared<Equips>();
  user->Equips->RoomBgIndex = 7;
  // The event carries no arguments, so the user and the equips must be in place before it is
  // invoked.
  LocalUserLoader::User = user;
  LocalUserLoader::OnEquipsUpdated.Invoke();
  // A second event with the same equips loads again: two names at the start plus two events make
  // four loads.
  LocalUserLoader::OnEquipsUpdated.Invoke();
  Advance(0.5);
  // The user is held in a static and would otherwise still be there for later tests.
  LocalUserLoader::User.reset();
  EXPECT_EQ(store->loads.size(), 4u);
  EXPECT_EQ(store->loads.back(), "roomBg_07");
}

TEST_F(AssetsTest, AvatarsAreMadeUnderTheirParentOrOnlyLoaded) {
  engine::Prefabs::Register("avatar_anim_3", engine::Prefab{"Avatar3", [](GameObject& g) {
                                                              g.AddComponent<UI_AnimatedAvatar>();
                                                            }});
  AvatarsLoader* avatars = nullptr;
  GameObject* seat = nullptr;
  Build([&] {
    avatars = GameObject::Create("Avatars")->AddComponent<AvatarsLoader>();
    avatars->avatarsData = {{"Avatar3", 3, services::AssetReference("avatar_anim_3")}};
    seat = GameObject::Create("Seat");
  });
  Frames(1);
  UI_AnimatedAvatar* made = nullptr;
  bool none = false, failed = false;
  // Sorts the outcome into three flags: an avatar made, null for a call without a parent, or an
  // exception. Catching inside the coroutine turns the failure into a flag the test can read after
  // the clock has moved.
  auto create = [&](engine::Ref<engine::Transform> parent, int index) -> engine::Task<void> {
    try {
      UI_AnimatedAvatar* s = co_await avatars->CreateAnimatedAvatar(parent, index);
      if (parent)
        made = s;
      else
        none = s == nullptr;
    } catch (const std::exception&) {
      failed = true;
    }
  };
  engine::Spawn(create(&seat->transform(), 3));
  // Without a parent the avatar is loaded but not created, so the result is null and the seat ends
  // up with one child, from the call above.
  engine::Spawn(create(nullptr, 3));
  Advance(0.3);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().parent(), &seat->transform());
  EXPECT_TRUE(none);
  EXPECT_EQ(seat->transform().childCount(), 1);
  // No avatar data has index 8, and this shows up as an exception instead of a null result.
  engine::Spawn(create(&seat->transform(), 8));
  Advance(0.3);
  EXPECT_TRUE(failed);
}

TEST_F(AssetsTest, AuthorProfilesAreFoundWhateverTheLetterCase) {
  AddressablesAuthorProfileDictionary profiles;
  AuthorProfiles author;
  author.CommiterName = "SAMI";
  author.AndroidProfile.Name = "android";
  profiles.authorProfiles.push_back(author);
  // The name is stored in capitals and asked for in small letters.
  ASSERT_NE(profiles.GetAuthorProfiles("sami"), nullptr);
  EXPECT_EQ(profiles.GetAuthorProfiles("sami")->AndroidProfile.Name, "android");
  EXPECT_EQ(profiles.GetAuthorProfiles("omar"), nullptr);
  EXPECT_EQ(AddressablesGroupsSettings::Instance()->retryCount, 30);
  EXPECT_EQ(author.AndroidProfile.projectID.size(), 36u);
}

}  // namespace
