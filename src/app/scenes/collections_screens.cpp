/*
 * Builds the collections screen, the info popups for its goods, the VIP jar screen with two VIP
 * menus, and the lock for VIP content. The popups are made before the tabs, since each tab's card
 * factory carries a copy of the references to them. A card's openInfo looks a good up by id and
 * opens the popup for its category. Panel depths decide what covers what: 20 for the collections,
 * 25 for the jar, 40 for the info popups, 46 for the VIP menus and 48 for the loot-box popup.
 */
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/timer.h"
#include "progression/collections/collection_item.h"
#include "progression/collections/collections_menu.h"
#include "progression/info/info_popup.h"
#include "progression/reward.h"
#include "progression/vip/vip_jar_menu.h"
#include "progression/vip/vip_perks.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"
#include "store/virtual_entity.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

// An empty key leaves the label as AddButton made it; any other key is assigned to the label to
// supply its text.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key,
                   int depth = 10) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, depth, &label);
  if (!key.empty()) ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

// Gives the sprite a depth but no sprite name, and returns a reference so that the result can go
// straight into a menu's field.
engine::Ref<GameObject> Mark(Transform& parent, const std::string& name, int depth) {
  GameObject* g = GameObject::Create(name, &parent);
  g->AddComponent<ui::Sprite>()->depth = depth;
  return engine::Ref<GameObject>(g);
}

ui::Label* TermText(Transform& parent, const std::string& name, const std::string& key,
                    int depth = 6) {
  ui::Label* label = templates::AddTermLabel(parent, name, depth);
  ArabicHelper::AssignKeyToLabel(label, key);
  return label;
}

ui::ProgressBar* Bar(Transform& parent, const std::string& name) {
  GameObject* g = GameObject::Create(name, &parent);
  auto* bar = g->AddComponent<ui::ProgressBar>();
  bar->foreground = GameObject::Create("Foreground", &g->transform())->AddComponent<ui::Sprite>();
  return bar;
}

// M must be a component with a Close() that can be called without arguments, since the close
// button calls it. The popup is not deactivated here.
template <class M>
M* AddPopup(Transform& uiRoot, const std::string& name, int depth) {
  GameObject* g = GameObject::Create(name, &uiRoot);
  g->AddComponent<ui::Panel>()->depth = depth;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  M* menu = g->AddComponent<M>();
  Button(g->transform(), "Close", "CMN_CLOSE")
      ->onClick->Add(
          menu, [menu] { menu->Close(); }, "Close");
  return menu;
}

// Copied by value into the card factories and handlers, so the set outlives the function that
// filled it. An entry that is not set makes openInfo fall back to the misc popup.
struct InfoPopups {
  engine::Ref<InfoPopup_AvatarPack> avatarPack;
  engine::Ref<InfoPopup_CardBg> cardBg;
  engine::Ref<InfoPopup_RoomBg> roomBg;
  engine::Ref<InfoPopup_ChatBubbleBg> chatBubbleBg;
  engine::Ref<InfoPopup_LootBox> lootBox;
  engine::Ref<InfoPopup_TEmoji> tEmoji;
  engine::Ref<InfoPopup_Misc> misc;
};

// Four entries, in order white, light blue, purple and gold.
std::vector<engine::Color> TierColors() {
  return {engine::Color::white(), engine::Color(0.6f, 0.8f, 1, 1), engine::Color(0.7f, 0.4f, 1, 1),
          engine::Color(1, 0.8f, 0.2f, 1)};
}

// The card, room, avatar and bubble popups share this Common type, so one function fills it for
// all four. Pass the transform of the popup that owns c, or the widgets appear in another popup
// than the one that refers to them.
void AddCommonInfo(InfoPopup_CardBg::Common& c, Transform& t) {
  c.l_name = templates::AddTermLabel(t, "Name", 5);
  c.l_tier = templates::AddTermLabel(t, "Tier", 5);
  c.s_tierColor = GameObject::Create("TierColor", &t)->AddComponent<ui::Sprite>();
  c.tiersColors = TierColors();
  // Each of the three availability notes is an object with its text as a child, so one switch on
  // the object shows or hides the whole note.
  c.goOwned = engine::Ref<GameObject>(GameObject::Create("Owned", &t));
  TermText(c.goOwned->transform(), "Text", "MM_OWNED");
  c.goAvailablePacks = engine::Ref<GameObject>(GameObject::Create("AvailablePacks", &t));
  TermText(c.goAvailablePacks->transform(), "Text", "MM_IN_LOOT_BOXES");
  c.goOnlyReward = engine::Ref<GameObject>(GameObject::Create("OnlyReward", &t));
  TermText(c.goOnlyReward->transform(), "Text", "MM_ONLY_AS_REWARD");
  GameObject* grid = GameObject::Create("LootBoxes", &t);
  c.g_lootBoxes = grid->AddComponent<ui::Grid>();
  // The slots lootBox_0 to lootBox_3 are made up front, so the popup has four places for loot
  // boxes.
  for (int i = 0; i < 4; ++i)
    c.tPacksInGrid.push_back(Mark(grid->transform(), "lootBox_" + std::to_string(i), 6));
}

// The popups hang directly from the UI root and not from the collections menu, so hiding that menu
// does not hide them and other screens can open them.
InfoPopups AddInfoPopups(Transform& uiRoot) {
  InfoPopups popups;
  auto* cardBg = AddPopup<InfoPopup_CardBg>(uiRoot, "InfoPopup_CardBg", 40);
  cardBg->s_cardBg = GameObject::Create("CardBg", &cardBg->transform())->AddComponent<ui::Sprite>();
  AddCommonInfo(cardBg->common, cardBg->transform());
  popups.cardBg = cardBg;

  auto* roomBg = AddPopup<InfoPopup_RoomBg>(uiRoot, "InfoPopup_RoomBg", 40);
  Transform& r = roomBg->transform();
  roomBg->t_roomBg = GameObject::Create("RoomBg", &r)->AddComponent<ui::Texture>();
  AddCommonInfo(roomBg->common, r);
  roomBg->b_playSoundTrack = Button(r, "PlaySoundTrack", "MM_PREVIEW_MUSIC");
  roomBg->pb_soundTrack = Bar(r, "SoundTrack");
  roomBg->s_playIcon = GameObject::Create("PlayIcon", &r)->AddComponent<ui::Sprite>();
  roomBg->s_pauseIcon = GameObject::Create("PauseIcon", &r)->AddComponent<ui::Sprite>();
  popups.roomBg = roomBg;

  // The avatar pack's popup; its face emojis and quick-chat lines are shown by name (no
  // preview seat in this layout).
  auto* pack = AddPopup<InfoPopup_AvatarPack>(uiRoot, "InfoPopup_AvatarPack", 40);
  Transform& p = pack->transform();
  pack->s_transLogo = GameObject::Create("Logo", &p)->AddComponent<ui::Sprite>();
  GameObject* faces = GameObject::Create("FaceEmojis", &p);
  // The four face buttons are handed to the popup one by one, whereas the quick-chat entries below
  // are reached through their grid.
  for (int i = 0; i < 4; ++i) {
    GameObject* b = GameObject::Create("fEmojie_" + std::to_string(i), &faces->transform());
    b->AddComponent<ui::Sprite>()->depth = 8;
    b->AddComponent<ui::BoxCollider>();
    pack->goFEmojiesBtns.emplace_back(b->AddComponent<ui::Button>());
  }
  GameObject* chats = GameObject::Create("QuickChat", &p);
  pack->g_fChat = chats->AddComponent<ui::Grid>();
  for (int j = 0; j < 4; ++j) {
    GameObject* b = GameObject::Create("fChat_" + std::to_string(j), &chats->transform());
    b->AddComponent<ui::Sprite>()->depth = 8;
    b->AddComponent<ui::BoxCollider>();
    b->AddComponent<ui::Button>();
    templates::AddPlainLabel(b->transform(), "Text", 9);
  }
  pack->g_tEmojies = GameObject::Create("TEmojis", &p)->AddComponent<ui::Grid>();
  // The entity's ID doubles as the sprite name. A reward that is null or has no entity still makes
  // an item, with no sprite name set, so each call adds one cell to the grid.
  pack->pfb_tEmojieItem = [](Transform& grid, const std::shared_ptr<Reward>& reward) {
    auto* sprite = GameObject::Create("tEmojieItem", &grid)->AddComponent<ui::Sprite>();
    if (reward && reward->Entity) sprite->spriteName = reward->Entity->ID;
  };
  pack->l_avatarName = templates::AddTermLabel(p, "AvatarName", 5);
  AddCommonInfo(pack->common, p);
  popups.avatarPack = pack;

  auto* bubble = AddPopup<InfoPopup_ChatBubbleBg>(uiRoot, "InfoPopup_ChatBubbleBg", 40);
  bubble->s_displaySprite =
      GameObject::Create("Bubble", &bubble->transform())->AddComponent<ui::Sprite>();
  AddCommonInfo(bubble->common, bubble->transform());
  popups.chatBubbleBg = bubble;

  // Above the offer posters, whose loot-box views open it.
  auto* box = AddPopup<InfoPopup_LootBox>(uiRoot, "InfoPopup_LootBox", 48);
  Transform& b = box->transform();
  box->s_lootBox = GameObject::Create("LootBox", &b)->AddComponent<ui::Sprite>();
  box->l_lootBoxName = templates::AddTermLabel(b, "Name", 5);
  box->l_tier = templates::AddTermLabel(b, "Tier", 5);
  box->s_tierColor = GameObject::Create("TierColor", &b)->AddComponent<ui::Sprite>();
  box->tiersColors = TierColors();
  box->s_lootBoxTierSpecial = GameObject::Create("TierSpecial", &b)->AddComponent<ui::Sprite>();
  // As many names as there are tier colours, so a tier number that fits one list fits the other.
  box->tiersSpecialSprites = {"lootBoxTier_0", "lootBoxTier_1", "lootBoxTier_2", "lootBoxTier_3"};
  box->l_guaranteedDesc = templates::AddTermLabel(b, "Guaranteed", 5);
  box->l_chanceDesc = templates::AddTermLabel(b, "Chance", 5);
  box->l_OwnedNum = templates::AddPlainLabel(b, "OwnedNum", 5);
  popups.lootBox = box;

  auto* emoji = AddPopup<InfoPopup_TEmoji>(uiRoot, "InfoPopup_TEmoji", 40);
  Transform& e = emoji->transform();
  emoji->s_temoji = GameObject::Create("TEmoji", &e)->AddComponent<ui::Sprite>();
  // Name and tier are built by hand, as in the loot-box popup, because these two show an owned
  // count in place of the availability notes that AddCommonInfo adds.
  emoji->l_tEmojiName = templates::AddTermLabel(e, "Name", 5);
  emoji->l_tier = templates::AddTermLabel(e, "Tier", 5);
  emoji->s_tierColor = GameObject::Create("TierColor", &e)->AddComponent<ui::Sprite>();
  emoji->tiersColors = TierColors();
  emoji->l_OwnedNum = templates::AddPlainLabel(e, "OwnedNum", 5);
  popups.tEmoji = emoji;

  // The fallback popup: picture, name and owned count, with no tier, so it can stand for a good of
  // any category.
  auto* misc = AddPopup<InfoPopup_Misc>(uiRoot, "InfoPopup_Misc", 40);
  misc->s_contentImage =
      GameObject::Create("Content", &misc->transform())->AddComponent<ui::Sprite>();
  misc->l_contentName = templates::AddTermLabel(misc->transform(), "Name", 5);
  misc->l_OwnedNum = templates::AddPlainLabel(misc->transform(), "OwnedNum", 5);
  popups.misc = misc;
  return popups;
}

// A card of the collections; goods that are worn get the equip button.
UI_CollectionItem* Card(Transform& grid, VGoodCategory category, const InfoPopups& info) {
  GameObject* g = GameObject::Create("collectionItem", &grid);
  g->AddComponent<ui::Sprite>()->depth = 4;
  UI_CollectionItem* card = nullptr;
  // The category picks the component class, while nearly all that follows goes through the base
  // pointer. A category without a case still gets a working plain card from the default.
  switch (category) {
    case VGoodCategory::avatar:
      card = g->AddComponent<UI_CollectionItem_Avatar>();
      break;
    case VGoodCategory::cardBg:
      card = g->AddComponent<UI_CollectionItem_CardBg>();
      break;
    case VGoodCategory::roomBg:
      card = g->AddComponent<UI_CollectionItem_RoomBg>();
      break;
    case VGoodCategory::chatBubbleBg:
      card = g->AddComponent<UI_CollectionItem_ChatBubbleBg>();
      break;
    case VGoodCategory::tEmojie:
      card = g->AddComponent<UI_CollectionItem_TEmoji>();
      break;
    case VGoodCategory::frame: {
      // The badge is filled through the frame's own pointer type, before the card is held as its
      // base class.
      auto* frame = g->AddComponent<UI_CollectionItem_Frame>();
      frame->s_badge = GameObject::Create("Badge", &g->transform())->AddComponent<ui::Sprite>();
      card = frame;
      break;
    }
    default:
      card = g->AddComponent<UI_CollectionItem>();
      break;
  }
  Transform& t = g->transform();
  card->dimAlphaUnowned = 0.5f;
  card->s_displaySprite = GameObject::Create("Picture", &t)->AddComponent<ui::Sprite>();
  card->s_displaySprite->depth = 5;
  card->l_displayName = templates::AddTermLabel(t, "Name", 6);
  card->goEffects = Mark(t, "Effects", 5);
  card->goOwned = engine::Ref<GameObject>(GameObject::Create("Owned", &t));
  card->l_numOwned = templates::AddPlainLabel(t, "NumOwned", 7);
  // The bar sits inside Shards, so hiding that object removes the bar as well.
  card->goShards = engine::Ref<GameObject>(GameObject::Create("Shards", &t));
  card->twnShardsBar = Bar(card->goShards->transform(), "ShardsBar");
  card->cmp_IsNewNotifMark = Mark(t, "New", 8);
  // The card keeps only the timer, not this wrapper around it.
  GameObject* timeLimit = GameObject::Create("LimitedTime", &t);
  auto* timer = GameObject::Create("Timer", &timeLimit->transform())->AddComponent<Timer>();
  timer->l_timer = templates::AddPlainLabel(timer->transform(), "Label", 7);
  card->limitedTime = timer;
  card->b_openInfoButton = Button(t, "Info", "MM_INFO", 9);
  // Of the six categories that have a tab, tEmojie is the one left out, so emoji cards get no
  // equip part and their uiEquipItem is not set.
  const bool wearable = category == VGoodCategory::avatar || category == VGoodCategory::cardBg ||
                        category == VGoodCategory::roomBg ||
                        category == VGoodCategory::chatBubbleBg || category == VGoodCategory::frame;
  if (wearable) {
    GameObject* e = GameObject::Create("Equip", &t);
    ui::Button* equipButton = Button(e->transform(), "b_Equip", "MM_EQUIP", 9);
    auto* equip = e->AddComponent<UI_EquipItem>();
    equip->equipCategory = category;
    equip->b_Equip = equipButton;
    equip->goEquipped = Mark(e->transform(), "Equipped", 8);
    TermText(equip->goEquipped->transform(), "Text", "MM_EQUIPPED", 9);
    // The not-equipped state is the button's own object, so hiding it takes the button away and
    // leaves the Equipped mark to be shown in its place.
    equip->goNotEquipped = engine::Ref<GameObject>(&equipButton->gameObject());
    // Depth 10 puts the loading sprite over the button at 9 and the Equipped mark at 8.
    equip->go_loadingSprite = Mark(e->transform(), "Loading", 10);
    equip->qustionBeforeEquip = "MSG_EQUIP_QUESTION";
    card->uiEquipItem = equip;
  }
  // The handler below outlives this call, so it captures its own copy of the popups. The card is
  // captured as a Ref and tested on use, not as a raw pointer.
  InfoPopups popups = info;
  engine::Ref<UI_CollectionItem> cardRef(card);
  card->openInfo = [popups, cardRef](const std::string& id) {
    // Needed just for the emoji popup's owned count; when the card or its item is gone, that count
    // is 0.
    UI_CollectionItem* card = cardRef.get();
    const auto& catalogue = VGoodsManager::VGoodsDefs;
    // The catalogue is read on each call, so a card built before the goods are loaded works once
    // they are. Without a catalogue, or with an id it does not hold, nothing opens.
    auto good = catalogue ? catalogue->Find(id) : nullptr;
    if (!good) return;
    // The good's own category decides, not the one the card was built for. A branch is taken only
    // when its popup is there too; otherwise the chain runs on to the misc popup. A frame has no
    // branch, so it ends there, and so does an avatar when avatarPack is unset.
    if (good->Category == VGoodCategory::avatar && popups.avatarPack)
      popups.avatarPack->Open(id);
    else if (good->Category == VGoodCategory::cardBg && popups.cardBg)
      popups.cardBg->Open(id);
    else if (good->Category == VGoodCategory::roomBg && popups.roomBg)
      popups.roomBg->Open(id);
    else if (good->Category == VGoodCategory::chatBubbleBg && popups.chatBubbleBg)
      popups.chatBubbleBg->Open(id);
    else if (good->Category == VGoodCategory::lootBox && popups.lootBox)
      popups.lootBox->Open(id);
    else if (good->Category == VGoodCategory::tEmojie && popups.tEmoji)
      popups.tEmoji->Open(id, int32_t(good->Rarity),
                          card && card->collectionItem ? card->collectionItem->NumOwned() : 0);
    else if (popups.misc)
      popups.misc->Open(id);
  };
  return card;
}

}  // namespace

Menu* AddCollectionsMenu(Transform& uiRoot, engine::GameObject* newMark) {
  const InfoPopups info = AddInfoPopups(uiRoot);
  GameObject* g = GameObject::Create("CollectionsMenu", &uiRoot);
  g->AddComponent<ui::Panel>()->depth = 20;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  Transform& m = g->transform();
  TermText(m, "Title", "MM_Collections", 5);
  GameObject* tabs = GameObject::Create("Tabs", &m);
  GameObject* loading = GameObject::Create("Loading", &m);
  loading->AddComponent<ui::Sprite>()->depth = 30;
  AddLoadingSweep(*loading);
  // Made here, but its handler is added at the end of the function, because it is registered with
  // the menu component that does not exist yet.
  ui::Button* back = Button(m, "Back", "CMN_BACK");
  auto* menu = g->AddComponent<CollectionsMenu>();
  menu->goLoading = engine::Ref<GameObject>(loading);
  // With a null newMark the field is left alone, and AddCollectionsBadge can set it once the
  // button exists.
  if (newMark) menu->cmp_HasNewNotifMark = engine::Ref<GameObject>(newMark);
  // This order is the order in which the toggles are created and in which CategoryUIDataItems is
  // filled. Adding a category here gives it a tab; whether its cards can be equipped is decided
  // separately in Card.
  static constexpr VGoodCategory kTabs[] = {VGoodCategory::avatar,       VGoodCategory::frame,
                                            VGoodCategory::cardBg,       VGoodCategory::roomBg,
                                            VGoodCategory::chatBubbleBg, VGoodCategory::tEmojie};
  for (VGoodCategory category : kTabs) {
    // The enum's name is used three times: for the toggle object, after "MM_TAB_" in the text key
    // and after "Tab_" in the content object. Renaming an enum value therefore also changes the
    // key that must exist for the tab's text.
    const std::string name(EnumToString(category));
    CollectionsMenu::CategoryUIData data;
    data.category = category;
    GameObject* toggleObject = GameObject::Create(name, &tabs->transform());
    toggleObject->AddComponent<ui::Sprite>()->depth = 10;
    toggleObject->AddComponent<ui::BoxCollider>();
    TermText(toggleObject->transform(), "Text", "MM_TAB_" + name, 11);
    auto* toggle = toggleObject->AddComponent<ui::Toggle>();
    // All the tabs share one group number, which makes their toggles a single set.
    toggle->group = 41;
    AddToggleLook(*toggle);
    data.tog_CategoryTab = toggle;
    data.ui_newNotif = Mark(toggleObject->transform(), "New", 12);
    // The content hangs from the menu and not from its toggle, so it can be hidden while the
    // toggle stays in view. Its panel is at 21, one above the menu's own.
    GameObject* tab = GameObject::Create("Tab_" + name, &m);
    tab->AddComponent<ui::Panel>()->depth = 21;
    data.cmp_TabMenu = tab->AddComponent<Menu>();
    GameObject* grid = GameObject::Create("Grid", &tab->transform());
    data.g_CategoryTab = grid->AddComponent<ui::Grid>();
    // One factory is stored, so the list has a single entry whatever the tier. It copies category
    // and info, since both are locals that are gone by the time a card is made after this function
    // returns.
    data.pfbItemByTier.push_back(
        [category, info](Transform& parent) { return Card(parent, category, info); });
    // data is moved away here, so each of its fields must be filled before this line.
    menu->CategoryUIDataItems.push_back(std::move(data));
  }
  // Back runs the layer's home action and does not close this menu itself. The current layer is
  // looked up at the tap; if there is none, the tap does nothing.
  back->onClick->Add(
      menu,
      [] {
        if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
      },
      "Back");
  return menu;
}

// Does nothing when the button is null, or when the menu is null or not a CollectionsMenu.
// Otherwise the new badge takes the place of any mark given to AddCollectionsMenu, so call this
// after it.
void AddCollectionsBadge(Menu* collections, ui::Button* button) {
  auto* menu = dynamic_cast<CollectionsMenu*>(collections);
  if (!menu || !button) return;
  engine::Ref<GameObject> badge = Mark(button->transform(), "New", 12);
  // Hidden from the start, so the button shows no badge until something turns it on.
  badge->SetActive(false);
  menu->cmp_HasNewNotifMark = badge;
}

namespace {

// The VIP information menu and the one-time unlock menu that the VIP locks open, above
// the screens that hold locks.
void AddVipMenus(Transform& uiRoot) {
  // At 46 both menus lie above the info popups at 40 and the jar at 25, but below the loot-box
  // popup at 48.
  auto* info = AddPopup<VIP::VipInfoMenu>(uiRoot, "VipInfoMenu", 46);
  TermText(info->transform(), "Title", "MM_VIP_INFO", 5);
  TermText(info->transform(), "Perks", "MSG_VIP_PRIVILEGES", 5);
  info->b_goToStore = Button(info->transform(), "GoToStore", "MM_GO_TO_STORE");

  auto* unlock = AddPopup<VIP::VipAdUnlockMenu>(uiRoot, "VipAdUnlockMenu", 46);
  TermText(unlock->transform(), "Text", "MSG_VIP_UNLOCK_BY_AD", 5);
  unlock->b_watchAd = Button(unlock->transform(), "WatchAd", "MM_WATCH_AD");
  unlock->b_goToStore = Button(unlock->transform(), "GoToStore", "MM_GO_TO_STORE");
}

}  // namespace

// The lock offers two buttons, each in a wrapper of its own so that either can be shown without
// the other. Both are one level above the lock's sprite: with depth 12 the sprite is at 12 and the
// buttons at 13.
GameObject* AddVipLock(Transform& parent, int depth) {
  GameObject* g = GameObject::Create("VipLock", &parent);
  g->AddComponent<ui::Sprite>()->depth = depth;
  auto* lock = g->AddComponent<VIP::UI_VipLock>();
  GameObject* ad = GameObject::Create("WatchAd", &g->transform());
  lock->b_openWatchAdMenu = Button(ad->transform(), "Button", "MM_VIP_UNLOCK_ONCE", depth + 1);
  GameObject* vip = GameObject::Create("Vip", &g->transform());
  lock->b_openVipMenu = Button(vip->transform(), "Button", "MM_VIP_ONLY", depth + 1);
  // Unlocked once, the lock goes until the locked content is shown again.
  engine::Ref<GameObject> self(g);
  // The action holds a Ref and not the raw pointer, because the lock may have been destroyed by
  // the time it runs; get() then gives null and nothing happens.
  lock->adActions.push_back([self] {
    if (GameObject* o = self.get()) o->SetActive(false);
  });
  return g;
}

// Builds the two VIP menus as well, so a second call under the same root would add a second pair
// of them.
void AddVipJarMenu(Transform& uiRoot, HomeMenu* home) {
  GameObject* g = GameObject::Create("VIPJarMenu", &uiRoot);
  g->AddComponent<ui::Panel>()->depth = 25;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  Transform& t = g->transform();
  TermText(t, "Title", "MM_VIP_JAR", 5);
  auto* menu = g->AddComponent<VIP::VIPJarMenu>();
  menu->b_claimBonus = Button(t, "Claim", "CMN_CLAIM");
  menu->b_watchExtraPointAd = Button(t, "WatchAd", "MM_VIP_JAR_AD_POINT");
  menu->jarProggressBar = Bar(t, "JarProgress");
  menu->l_jarPoints = templates::AddPlainLabel(t, "JarPoints", 6);
  auto* timer = GameObject::Create("NextDayTimer", &t)->AddComponent<Timer>();
  timer->l_timer = templates::AddPlainLabel(timer->transform(), "Label", 6);
  menu->nextDayTimer = timer;
  Button(t, "Close", "CMN_CLOSE")
      ->onClick->Add(
          menu, [menu] { menu->Close(); }, "Close");
  AddVipMenus(uiRoot);
  // What VIP gives, from the jar.
  Button(t, "VipInfo", "MM_VIP_INFO")
      ->onClick->Add(
          menu,
          [] {
            // Searched for at the tap, since AddVipMenus returns no pointer to keep; if no such
            // menu is found, the tap does nothing.
            if (auto* info = engine::FindObjectOfType<VIP::VipInfoMenu>(true)) info->Open();
          },
          "OpenVipInfo");
  // Without a home menu the jar is still built, but b_openMenu and menuNotifMark are not set.
  if (home) {
    ui::Button* open = Button(home->transform(), "VipJar", "MM_VIP_JAR");
    AddClickFeedback(*open);
    menu->b_openMenu = open;
    // The mark belongs to the home screen's button and not to the jar, so it can show there while
    // the jar is closed.
    menu->menuNotifMark = Mark(open->transform(), "Full", 12);
  }
}

}  // namespace app::scenes
