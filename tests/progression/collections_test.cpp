/*
 * Checks the collections tab, the state of its items, the info popups and the VIP jar, lock and
 * promotion against a small catalogue parsed from JSON. The base fixture puts the catalogue and a
 * user into static holders; a test then changes the user's inventory, equips or VIP data, builds a
 * menu or popup from bare objects, opens it and reads its widgets back. That order matters,
 * because the displays are drawn from whatever the static holders contain at the time. The VIP
 * fixtures extend the same base, and expiries and delays run on a clock the tests advance by hand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "account/equips.h"
#include "account/inventory.h"
#include "account/inventory_item.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "data/date_time.h"
#include "data/time_span.h"
#include "engine/game_object.h"
#include "foundation/timer.h"
#include "progression/collections/collection_item.h"
#include "progression/collections/collections_manager.h"
#include "progression/collections/collections_menu.h"
#include "progression/info/info_popup.h"
#include "progression/vip/vip_data_set.h"
#include "progression/vip/vip_jar_menu.h"
#include "progression/vip/vip_perks.h"
#include "progression/vip/vip_promotion_popup.h"
#include "services/json.h"
#include "services/localization_term.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_frame.h"
#include "social/profile/ui_profile_holder.h"
#include "store/ads/ads_data_set.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

// A catalogue of card backs (one collected in ten shards, one common, one rare, one epic)
// and a user who owns some of them.
class CollectionsTest : public testing_support::EngineTest {
 protected:
  // The catalogue and the user are in place before the manager is created, so it never meets a
  // missing one.
  CollectionsTest() {
    auto set = std::make_shared<VGoodsSet>();
    // The number in an id is also its equip index: CardBgIndex 1 wears cardBg_01. Rarity 1, 2 and
    // 3 stand for the common, rare and epic tiers. cardBg_04 is kept out of the tab by its tag but
    // still belongs to the category, so the manager returns five items where the tab shows four.
    set->FetchMainData(Json::parse(R"([
      {"defId": "cardBg_00", "name": "a", "category": "cardBg", "tags": [], "buyPrice": null,
       "meta": {"rarity": 1}, "consumable": false},
      {"defId": "cardBg_01", "name": "b", "category": "cardBg", "tags": [], "buyPrice": null,
       "meta": {"rarity": 2}, "consumable": false},
      {"defId": "cardBg_02", "name": "c", "category": "cardBg", "tags": [], "buyPrice": null,
       "meta": {"rarity": 3}, "consumable": false},
      {"defId": "cardBg_03", "name": "d", "category": "cardBg", "tags": [], "buyPrice": null,
       "meta": {"rarity": 1, "maxShards": 10}, "consumable": false},
      {"defId": "cardBg_04", "name": "e", "category": "cardBg", "tags": ["collectionsExcluded"],
       "buyPrice": null, "meta": null, "consumable": false}
    ])"));
    VGoodsManager::VGoodsDefs = set;
    auto user = std::make_shared<User>("me");
    user->Inventory = std::make_shared<Inventory>();
    // Makes an empty map present; Own() reaches through OwnedVGoods and needs one to be there.
    user->Inventory->OwnedVGoods.emplace();
    user->Equips = std::make_shared<Equips>();
    user->MiscData = std::make_shared<MiscData>();
    LocalUserLoader::User = user;
    manager = GameObject::Create("CollectionsManager")->AddComponent<CollectionsManager>();
  }
  // Both holders are static and would otherwise carry this user and catalogue into the next test.
  ~CollectionsTest() override {
    LocalUserLoader::User.reset();
    VGoodsManager::VGoodsDefs.reset();
  }
  // The id must be in the catalogue. For a good collected in shards the quantity counts shards, so
  // 7 means 7 of 10. The third constructor argument is a duration in minutes, as the VIP test's 3
  // * 24 * 60 for three days shows; 0 gives a good without an end. Owning the same id again
  // replaces the entry.
  void Own(const std::string& id, int quantity) {
    auto def = VGoodsManager::VGoodsDefs->Find(id);
    auto item = std::make_shared<InventoryItem>(def, quantity, 0, 0);
    LocalUserLoader::User->Inventory->OwnedVGoods->insert_or_assign(id, item);
  }
  std::shared_ptr<CollectionItem> Item(const std::string& id) { return manager->GetItemByID(id); }

  // The collections menu with one card-back tab whose templates are one per tier (or one).
  CollectionsMenu* Menu(int templates) {
    GameObject* g = GameObject::Create("CollectionsMenu");
    g->AddComponent<ui::Panel>();
    GameObject* grid = GameObject::Create("Grid", &g->transform());
    CollectionsMenu::CategoryUIData data;
    data.category = VGoodCategory::cardBg;
    data.g_CategoryTab = grid->AddComponent<ui::Grid>();
    // Each template is a factory that builds a bare card and remembers its own index `t`, so a
    // test can tell which tier's template was picked.
    for (int t = 0; t < templates; ++t)
      data.pfbItemByTier.push_back([this, t](engine::Transform& parent) {
        GameObject* card = GameObject::Create("card", &parent);
        card->AddComponent<ui::Sprite>();
        auto* item = card->AddComponent<UI_CollectionItem>();
        // The expected alphas of 0.4 in the tab test come from this value.
        item->dimAlphaUnowned = 0.4f;
        item->l_numOwned = GameObject::Create("Num", &card->transform())->AddComponent<ui::Label>();
        GameObject* shards = GameObject::Create("Shards", &card->transform());
        item->goShards = engine::Ref<GameObject>(shards);
        item->twnShardsBar = shards->AddComponent<ui::ProgressBar>();
        item->goOwned = engine::Ref<GameObject>(GameObject::Create("Owned", &card->transform()));
        // Cards are made in display order, so this list lines up entry by entry with what Shown()
        // returns.
        templateUsed.push_back(t);
        return item;
      });
    auto* menu = g->AddComponent<CollectionsMenu>();
    menu->defaultCategory = VGoodCategory::cardBg;
    menu->CategoryUIDataItems.push_back(std::move(data));
    Frames(1);
    return menu;
  }
  // Gives the ids in the order of the cards, so a comparison checks the sorting and the filtering
  // at once.
  std::vector<std::string> Shown(CollectionsMenu* menu) {
    std::vector<std::string> ids;
    for (const auto& card : menu->CardsOf(VGoodCategory::cardBg))
      ids.push_back(card->collectionItem->VGoodRef->ID);
    return ids;
  }

  CollectionsManager* manager = nullptr;
  std::vector<int> templateUsed;
};

// The shard's id keeps the category and the number and drops any suffix: frame_06_gold becomes
// frameShard_06. The count is held between 0 and the maximum, so 12 of 10 becomes 10 and -3
// becomes 0.
TEST_F(CollectionsTest, ShardInfoNamesTheShardAndHoldsTheCountToTheMaximum) {
  const ShardInfo a("avatar_05", 12, 10);
  EXPECT_EQ(a.ShardID, "avatarShard_05");
  EXPECT_EQ(a.CollectedNumber, 10);
  EXPECT_EQ(a.MaxCollectNumber, 10);
  EXPECT_EQ(ShardInfo("frame_06_gold", -3, 4).ShardID, "frameShard_06");
  EXPECT_EQ(ShardInfo("frame_06_gold", -3, 4).CollectedNumber, 0);
}

// One good stands for each situation: not held, worn, held at quantity 0, and partly collected.
// Owning is not the same as being unlocked: cardBg_01 is owned twice and worn, yet IsUnlocked() is
// false. Seven of ten shards count as seven owned while the good stays locked.
TEST_F(CollectionsTest, ItemStatesFollowTheInventoryAndTheEquips) {
  Own("cardBg_01", 2);
  Own("cardBg_02", 0);  // held at quantity 0: not owned
  Own("cardBg_03", 7);  // 7 of 10 shards
  LocalUserLoader::User->Equips->CardBgIndex = 1;
  // Fetched after the inventory and the equips are set, since the items point into the inventory
  // through InventoryItemRef.
  manager->FetchVgoodsContent();
  struct Case {
    const char* id;
    bool equipped, unlocked, locked;
    int owned;
  };
  for (const Case& k :
       {Case{"cardBg_00", false, false, false, 0}, Case{"cardBg_01", true, false, false, 2},
        Case{"cardBg_02", false, false, false, 0}, Case{"cardBg_03", false, false, true, 7}}) {
    auto item = Item(k.id);
    ASSERT_TRUE(item) << k.id;
    EXPECT_EQ(item->IsEquipped(), k.equipped) << k.id;
    EXPECT_EQ(item->IsUnlocked(), k.unlocked) << k.id;
    EXPECT_EQ(item->IsLocked(), k.locked) << k.id;
    EXPECT_EQ(item->NumOwned(), k.owned) << k.id;
  }
  // An entry with quantity 0 is treated as if it were absent: the item gets no inventory reference
  // at all.
  EXPECT_EQ(Item("cardBg_02")->InventoryItemRef, nullptr);
  EXPECT_EQ(Item("nothing_01"), nullptr);
  // A category the content lacks answers an error.
  bool failed = false;
  // With the content emptied, the request below has to gather it again by itself, and it returns
  // all five goods, the excluded one included.
  manager->dictCollectionContent.clear();
  manager->GetCollectionsContent(VGoodCategory::cardBg, [&](const auto& error, const auto& items) {
    EXPECT_FALSE(error);
    EXPECT_EQ(items.size(), 5u);
  });
  // 99 is a value no good in the catalogue has. `failed` is read straight after the call, so the
  // callback has to run before the call returns.
  manager->GetCollectionsContent(static_cast<VGoodCategory>(99),
                                 [&](const auto& error, const auto& items) {
                                   failed = error.has_value();
                                   EXPECT_TRUE(items.empty());
                                 });
  EXPECT_TRUE(failed);
}

// The user owns three goods in different numbers and lacks cardBg_01, so the order, the dimming
// and the choice of template can all be read from one opening.
TEST_F(CollectionsTest, TheTabShowsTheMostOwnedFirstAndLockedShardGoodsDimmed) {
  Own("cardBg_00", 3);
  Own("cardBg_02", 5);
  Own("cardBg_03", 7);
  CollectionsMenu* menu = Menu(3);
  menu->Open();
  Frames(2);
  // 7 shards, 5, 3, then the good not owned; the excluded good is not shown.
  EXPECT_EQ(Shown(menu),
            (std::vector<std::string>{"cardBg_03", "cardBg_02", "cardBg_00", "cardBg_01"}));
  const auto& cards = menu->CardsOf(VGoodCategory::cardBg);
  UI_CollectionItem* shards = cards[0].get();
  // A good still being collected shows its shard bar in place of the owned mark. With 7 of 10
  // shards the label reads "7 / 10" and the bar stands at 0.7.
  EXPECT_TRUE(shards->goShards->activeSelf());
  EXPECT_FALSE(shards->goOwned->activeSelf());
  EXPECT_EQ(shards->l_numOwned->text, "7 / 10");
  EXPECT_FLOAT_EQ(shards->twnShardsBar->value(), 0.7f);
  // Incomplete shards dim the card just as not owning it does, although its count is the highest
  // in the tab.
  EXPECT_FLOAT_EQ(shards->GetComponent<ui::Sprite>()->alpha(), 0.4f);
  EXPECT_EQ(cards[1]->l_numOwned->text, "5");
  EXPECT_FLOAT_EQ(cards[1]->GetComponent<ui::Sprite>()->alpha(), 1);
  EXPECT_FLOAT_EQ(cards[3]->GetComponent<ui::Sprite>()->alpha(), 0.4f);
  // The factory names each object "card"; the menu renames it after its good.
  EXPECT_EQ(cards[0]->gameObject().name(), "cardBg_03");
  // Templates by tier: common (and the shard good) the first, rare the second, epic the third.
  EXPECT_EQ(templateUsed, (std::vector<int>{0, 2, 0, 1}));
}

TEST_F(CollectionsTest, OneTemplateServesEveryTierAndClosingClearsTheNewMarks) {
  Own("cardBg_02", 1);
  auto& item = *LocalUserLoader::User->Inventory->OwnedVGoods->at("cardBg_02");
  // Both fields are set because the query used below asks for items that are new and unlocked.
  item.UnlockState = UnlockState::unlocked;
  item.IsNew = true;
  CollectionsMenu* menu = Menu(1);
  menu->Open();
  Frames(2);
  // An epic good would take the third template, but only one exists, so every tier falls back to
  // index 0 instead of reaching past the end of the list.
  EXPECT_EQ(templateUsed, (std::vector<int>{0, 0, 0, 0}));
  // Opening the tab leaves the mark in place; it is the close that clears it.
  EXPECT_TRUE(
      LocalUserLoader::User->Inventory->HasNewUnlockedItemsOfCategory(VGoodCategory::cardBg));
  menu->Close();
  EXPECT_FALSE(
      LocalUserLoader::User->Inventory->HasNewUnlockedItemsOfCategory(VGoodCategory::cardBg));
  // Closing keeps the category, so the menu still knows which tab was open last.
  EXPECT_EQ(menu->currentOpenCategory, VGoodCategory::cardBg);
}

// A good whose time runs out while worn is taken off locally, and the equip index falls back to 0.
// The event count makes sure this is announced once and not on every later check.
TEST_F(CollectionsTest, AWornGoodComesOffOnThePhoneAtItsUtcExpiry) {
  Own("cardBg_01", 1);
  Own("cardBg_02", 1);
  auto& running = *LocalUserLoader::User->Inventory->OwnedVGoods->at("cardBg_01");
  // The end lies 90 s ahead on the clock that Advance() moves: after 89 s the good is still worn,
  // after 91 s it is gone.
  running.ExpiryDate = DateTime::Now() + TimeSpan::FromSeconds(90);
  LocalUserLoader::User->Equips->CardBgIndex = 1;
  int updates = 0;
  LocalUserLoader::OnEquipsUpdated.AddListener(
      manager, [&] { ++updates; }, "count");
  Advance(89);
  EXPECT_EQ(LocalUserLoader::User->Equips->CardBgIndex, 1);
  Advance(2);
  EXPECT_EQ(LocalUserLoader::User->Equips->CardBgIndex, 0);
  EXPECT_EQ(updates, 1);
  // A good without an end stays on.
  LocalUserLoader::User->Equips->CardBgIndex = 2;
  // The index was written directly, which raises no event, so the count stays at 1 unless the
  // manager wrongly takes this good off too.
  Advance(5);
  EXPECT_EQ(LocalUserLoader::User->Equips->CardBgIndex, 2);
  EXPECT_EQ(updates, 1);
}

// The popup has three sections and shows exactly one per good: owned, found in loot boxes, or only
// given as a reward. Four of ten shards do not count as owned, and with no box listing it
// cardBg_03 lands in the last section.
TEST_F(CollectionsTest, TheInfoPopupTellsWhereAGoodComesFrom) {
  Own("cardBg_01", 1);
  LocalUserLoader::User->Inventory->OwnedVGoods->at("cardBg_01")->UnlockState =
      UnlockState::unlocked;
  Own("cardBg_03", 4);  // 4 of 10 shards
  // The number ends up in the id, and the popup lights the icon at that position: box(3) becomes
  // lootBox_03 and switches on the fourth icon, index 3.
  auto box = [](int n) {
    auto good = std::make_shared<VGood>();
    good->ID = "lootBox_0" + std::to_string(n);
    good->Category = VGoodCategory::lootBox;
    return good;
  };
  // Changes the shared catalogue entry itself, which is fine here because the fixture parses a new
  // catalogue for each test.
  VGoodsManager::VGoodsDefs->Find("cardBg_02")->AvailableInLootBoxes =
      std::vector<std::shared_ptr<VGood>>{box(1), box(3)};
  GameObject* g = GameObject::Create("InfoPopup_CardBg");
  g->AddComponent<ui::Panel>();
  auto* popup = g->AddComponent<InfoPopup_CardBg>();
  auto part = [&](const char* name) {
    return engine::Ref<GameObject>(GameObject::Create(name, &g->transform()));
  };
  popup->common.goOwned = part("Owned");
  popup->common.goAvailablePacks = part("Packs");
  popup->common.goOnlyReward = part("OnlyReward");
  // Four icons cover the indexes 0 to 3, so the boxes 1 and 3 leave gaps that must stay dark.
  for (int i = 0; i < 4; ++i) popup->common.tPacksInGrid.push_back(part("Box"));
  Frames(1);
  auto shown = [&] {
    return std::vector<bool>{popup->common.goOwned->activeSelf(),
                             popup->common.goAvailablePacks->activeSelf(),
                             popup->common.goOnlyReward->activeSelf()};
  };
  popup->Open("cardBg_01");
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  // The same popup is opened again without a close in between, so each Open() must also hide the
  // section left by the one before.
  popup->Open("cardBg_03");
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  popup->Open("cardBg_02");
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  std::vector<bool> icons;
  for (const auto& icon : popup->common.tPacksInGrid) icons.push_back(icon->activeSelf());
  EXPECT_EQ(icons, (std::vector<bool>{false, true, false, true}));
}

// The logo takes the index without a leading zero, avatarPack_7, while the face emojis keep two
// digits and add the button's position: fEmojie_07_00, then fEmojie_07_01.
TEST_F(CollectionsTest, TheAvatarPackPopupNamesItsPicturesByThePacksIndex) {
  GameObject* g = GameObject::Create("InfoPopup_AvatarPack");
  g->AddComponent<ui::Panel>();
  auto* popup = g->AddComponent<InfoPopup_AvatarPack>();
  popup->s_transLogo = GameObject::Create("Logo", &g->transform())->AddComponent<ui::Sprite>();
  for (int i = 0; i < 2; ++i) {
    GameObject* b = GameObject::Create("Face", &g->transform());
    b->AddComponent<ui::Sprite>();
    popup->goFEmojiesBtns.emplace_back(b->AddComponent<ui::Button>());
  }
  Frames(1);
  popup->Open("avatar_07");
  EXPECT_EQ(popup->s_transLogo->spriteName, "storeIcon_avatarPack_7");
  EXPECT_EQ(popup->goFEmojiesBtns[0]->GetComponent<ui::Sprite>()->spriteName, "fEmojie_07_00");
  EXPECT_EQ(popup->goFEmojiesBtns[1]->GetComponent<ui::Sprite>()->spriteName, "fEmojie_07_01");
  // Without a preview seat a face emoji's click does nothing.
  popup->goFEmojiesBtns[0]->onClick->Execute();
}

// The VIP jar's display by its points and the day's extra-point advertisement.
class VipJarTest : public CollectionsTest {
 protected:
  // Writes the jar's points and the day's ad uses into the user first, then builds a new menu and
  // opens it. A test can call it again with other numbers; that replaces the user's data and adds
  // a second menu beside the first.
  VIP::VIPJarMenu* Jar(int collected, int limit, bool adLeft) {
    auto set = std::make_shared<VIP::VipDataSet>(Json::parse(
        R"({"vipJarData": {"jarLimit": )" + std::to_string(limit) + R"(, "collectedPoints": )" +
        std::to_string(collected) + R"(, "rewards": []}})"));
    LocalUserLoader::User->MiscData->VipDataSet = set;
    // The ad is spent when its uses reach the limit: 0 of 3 leaves some, 3 of 3 leaves none.
    LocalUserLoader::User->MiscData->AdsDataSet = std::make_shared<Ads::AdsDataSet>(
        BCGSData(std::string(R"({"vipJarPoint": {"uses": )") + (adLeft ? "0" : "3") +
                 R"(, "limit": 3, "lastUseDayDate": 1767225600000}})"));
    GameObject* g = GameObject::Create("VIPJarMenu");
    g->AddComponent<ui::Panel>();
    auto button = [&](const char* name) {
      GameObject* b = GameObject::Create(name, &g->transform());
      b->AddComponent<ui::Sprite>();
      b->AddComponent<ui::BoxCollider>();
      return b->AddComponent<ui::Button>();
    };
    auto* jar = g->AddComponent<VIP::VIPJarMenu>();
    jar->b_claimBonus = button("Claim");
    jar->b_watchExtraPointAd = button("Ad");
    jar->nextDayTimer = GameObject::Create("Timer", &g->transform())->AddComponent<Timer>();
    jar->menuNotifMark = engine::Ref<GameObject>(GameObject::Create("Mark", &g->transform()));
    Frames(1);
    jar->Open();
    Frames(1);
    return jar;
  }
};

// An ad use is deliberately left over, to show that a full jar hides the ad button and the timer
// even so.
TEST_F(VipJarTest, AFullJarOffersOnlyTheClaimAndShowsItsBadge) {
  VIP::VIPJarMenu* jar = Jar(7, 7, true);
  EXPECT_TRUE(jar->b_claimBonus->gameObject().activeSelf());
  EXPECT_TRUE(jar->b_claimBonus->isEnabled());
  EXPECT_FALSE(jar->b_watchExtraPointAd->gameObject().activeSelf());
  EXPECT_FALSE(jar->nextDayTimer->gameObject().activeSelf());
  EXPECT_TRUE(jar->menuNotifMark->activeSelf());
}

TEST_F(VipJarTest, AJarNotFullCountsToUtcMidnightAndOffersTheAdWhileItHasUses) {
  VIP::VIPJarMenu* jar = Jar(3, 7, false);
  EXPECT_TRUE(jar->b_claimBonus->gameObject().activeSelf());
  // With neither a full jar nor an ad to offer, the claim button stays visible but cannot be
  // pressed.
  EXPECT_FALSE(jar->b_claimBonus->isEnabled());
  EXPECT_FALSE(jar->b_watchExtraPointAd->gameObject().activeSelf());
  EXPECT_TRUE(jar->nextDayTimer->gameObject().activeSelf());
  EXPECT_FALSE(jar->menuNotifMark->activeSelf());
  // The manual clock starts at midnight UTC: a whole day to go.
  EXPECT_EQ(jar->nextDayTimer->CurrentSpanValue().TotalHours() > 23.9, true);

  // The same 3 of 7 points with an ad left: the ad button now takes the place of the disabled
  // claim button.
  VIP::VIPJarMenu* withAd = Jar(3, 7, true);
  EXPECT_FALSE(withAd->b_claimBonus->gameObject().activeSelf());
  EXPECT_TRUE(withAd->b_watchExtraPointAd->gameObject().activeSelf());
}

// Exactly one of the two offers is visible in each case. An ad left over is not enough without an
// action to run after it, and actions are of no use once the single ad use is spent.
TEST_F(VipJarTest, AVipLockOffersTheUnlockOnlyWithActionsAndAnAdLeft) {
  struct Case {
    bool actions, adLeft, offersAd;
  };
  for (const Case& k :
       {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
    LocalUserLoader::User->MiscData->AdsDataSet = std::make_shared<Ads::AdsDataSet>(
        BCGSData(std::string(R"({"vipUnlock": {"uses": )") + (k.adLeft ? "0" : "1") +
                 R"(, "limit": 1, "lastUseDayDate": 1767225600000}})"));
    GameObject* g = GameObject::Create("VipLock");
    // Each button sits inside a holder object, and it is the holder that the lock switches on and
    // off; that is why the checks below look at the button's parent.
    auto holder = [&](const char* name) {
      GameObject* h = GameObject::Create(name, &g->transform());
      GameObject* b = GameObject::Create("Button", &h->transform());
      b->AddComponent<ui::Sprite>();
      b->AddComponent<ui::BoxCollider>();
      return b->AddComponent<ui::Button>();
    };
    auto* lock = g->AddComponent<VIP::UI_VipLock>();
    lock->b_openVipMenu = holder("Info");
    lock->b_openWatchAdMenu = holder("Ad");
    // Added before the first frame, so the lock already has its action when it first decides what
    // to show.
    if (k.actions) lock->adActions.push_back([] {});
    Frames(1);
    EXPECT_EQ(lock->b_openWatchAdMenu->transform().parent()->gameObject().activeSelf(), k.offersAd);
    EXPECT_EQ(lock->b_openVipMenu->transform().parent()->gameObject().activeSelf(), !k.offersAd);
  }
}

// The VIP promotion with its frame menu, profile, time-left label and continue button.
class VipPromotionTest : public CollectionsTest {
 protected:
  // Builds the popup with a nested frame menu that holds the profile, its picture and the frame
  // sprite, wired by hand from the inside out. The delay of 2 s set here is what the test waits
  // for before it expects the continue button.
  VIP::VipPromotionPopup* Popup() {
    GameObject* g = GameObject::Create("VipPromotionPopup");
    g->AddComponent<ui::Panel>();
    auto* popup = g->AddComponent<VIP::VipPromotionPopup>();
    GameObject* frameMenu = GameObject::Create("FrameRewardMenu", &g->transform());
    frameMenu->AddComponent<ui::Panel>();
    // The leading :: is needed: inside this fixture the plain name Menu finds the base fixture's
    // method Menu(int), which hides the class.
    popup->FrameRewardMenu = frameMenu->AddComponent<::Menu>();
    GameObject* holderObject = GameObject::Create("Profile", &frameMenu->transform());
    auto* holder = holderObject->AddComponent<UI_ProfileHolder>();
    GameObject* pictureObject = GameObject::Create("Picture", &holderObject->transform());
    auto* picture = pictureObject->AddComponent<UI_AvatarAndPictureWithFrame>();
    GameObject* frame = GameObject::Create("Frame", &pictureObject->transform());
    picture->uiFrame = frame->AddComponent<UI_Frame>();
    picture->uiFrame->s_mainFrame = frame->AddComponent<ui::Sprite>();
    holder->uiAvatarAndPictureWithFrame = picture;
    holder->l_playerName =
        GameObject::Create("Name", &holderObject->transform())->AddComponent<ui::Label>();
    popup->profile = holder;
    GameObject* expiresIn = GameObject::Create("ExpiresIn", &g->transform());
    popup->l_expiresIn = expiresIn->AddComponent<ui::Label>();
    // Gives the label a term to hold, so the test can compare the key and need not depend on a
    // translated text.
    expiresIn->AddComponent<services::LocalizationTerm>();
    GameObject* next = GameObject::Create("Next", &g->transform());
    next->AddComponent<ui::Sprite>();
    next->AddComponent<ui::BoxCollider>();
    popup->b_nextButton = next->AddComponent<ui::Button>();
    popup->endAnimationDelay = 2;
    Frames(1);
    return popup;
  }
  // Returns an empty string when the label has no term component, so a missing one shows up as a
  // failed comparison and not as a crash.
  static std::string Term(ui::Label* label) {
    auto* term = label->GetComponent<services::LocalizationTerm>();
    return term ? term->Term() : std::string();
  }
};

TEST_F(VipPromotionTest, ShowsTheUserInTheVipFrameWithTheTimeLeftThenTheContinueButton) {
  // The VIP good comes from a set of its own and is not added to the shared catalogue; the popup
  // can reach it only through the inventory entry.
  auto vip = std::make_shared<VGoodsSet>();
  vip->FetchMainData(Json::parse(R"([
    {"defId": "ticket_08", "name": "vip", "category": "ticket", "tags": [], "buyPrice": null,
     "meta": null, "consumable": false}])"));
  auto def = vip->Find("ticket_08");
  ASSERT_TRUE(def);
  // Three days of VIP.
  LocalUserLoader::User->Inventory->OwnedVGoods->insert_or_assign(
      "ticket_08", std::make_shared<InventoryItem>(def, 1, 3 * 24 * 60, 0));
  LocalUserLoader::User->Name = "Salem";
  LocalUserLoader::User->Equips->AvatarIndex = 4;
  // A badge is set on purpose, so that the -1 expected below proves the badge was taken off and
  // not merely absent from the start.
  LocalUserLoader::User->Equips->BadgeIndex = 3;
  VIP::VipPromotionPopup* popup = Popup();
  // A raw pointer would dangle once the popup is destroyed; the Ref turns false instead, which the
  // last check relies on.
  engine::Ref<VIP::VipPromotionPopup> ref(popup);
  EXPECT_FALSE(popup->b_nextButton->gameObject().activeSelf());
  popup->Open();
  Frames(30);
  ASSERT_TRUE(popup->FrameRewardMenu->IsOpen);
  // The profile mixes two sources: name and avatar come from the signed-in user, while the frame
  // is replaced by the VIP one, the badge is removed and the card back is 0.
  const auto shown = popup->profile->profileUser;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Name, "Salem");
  EXPECT_EQ(shown->Equips->FrameIndex, VIP::VipPromotionPopup::kVipFrameIndex);
  EXPECT_EQ(shown->Equips->AvatarIndex, 4);
  EXPECT_EQ(shown->Equips->BadgeIndex, -1);
  EXPECT_EQ(shown->Equips->CardBgIndex, 0);
  // The sprite's name follows from the frame index: 6 gives frame_06.
  EXPECT_EQ(popup->profile->uiAvatarAndPictureWithFrame->uiFrame->s_mainFrame->spriteName,
            "frame_06");
  EXPECT_TRUE(popup->l_expiresIn->gameObject().activeSelf());
  // Three days are left, so the term for days is chosen.
  EXPECT_EQ(Term(popup->l_expiresIn.get()), "MM_EXPIRES_IN_DAYS");
  // The continue button comes after the animation and closes the popup for good.
  EXPECT_FALSE(popup->b_nextButton->gameObject().activeSelf());
  // The 30 frames before this were not enough for the button to appear; another 2.1 s take the
  // clock past the 2 s delay.
  Advance(2.1);
  ASSERT_TRUE(popup->b_nextButton->gameObject().activeSelf());
  popup->b_nextButton->onClick->Execute();
  Frames(2);
  EXPECT_FALSE(ref);
}

// The inventory holds no VIP ticket, so there is no end date to show. The profile still appears in
// frame 6, which therefore does not depend on owning the good.
TEST_F(VipPromotionTest, WithoutTheVipGoodNoTimeIsShown) {
  VIP::VipPromotionPopup* popup = Popup();
  popup->Open();
  Frames(30);
  EXPECT_FALSE(popup->l_expiresIn->gameObject().activeSelf());
  ASSERT_TRUE(popup->profile->profileUser);
  EXPECT_EQ(popup->profile->profileUser->Equips->FrameIndex, 6);
}

// Only the presence of collectedNewPoint counts: its value here is false and the mark is still
// set. The second document lacks both that key and the rewards, and must parse all the same.
TEST(VipDataSet, TheNewPointMarkIsThePresenceOfItsKey) {
  const auto with = VIP::VipDataSet(Json::parse(
      R"({"vipJarData": {"jarLimit": 5, "collectedPoints": 9, "collectedNewPoint": false,
          "rewards": [{"type": "money", "currency": "coins", "amount": 500}]}})"));
  EXPECT_TRUE(with.VipJar.HasCollectedNewJarPoint);
  // 9 points against a limit of 5: a jar filled past its limit counts as full too.
  EXPECT_TRUE(with.IsJarFull());
  EXPECT_EQ(with.VipJar.JarRewards.size(), 1u);
  const auto without =
      VIP::VipDataSet(Json::parse(R"({"vipJarData": {"jarLimit": 5, "collectedPoints": -4}})"));
  EXPECT_FALSE(without.VipJar.HasCollectedNewJarPoint);
  // A negative count is raised to 0, so -4 points read as an empty jar.
  EXPECT_EQ(without.VipJar.CollectedJarPoints, 0);
  EXPECT_FALSE(without.IsJarFull());
}

}  // namespace
