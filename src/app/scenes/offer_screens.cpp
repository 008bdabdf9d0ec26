/*
 * Builds the offer-related screens in code and wires their buttons. AddOfferScreens is the entry
 * point: it creates the popups manager, then the offers list, one poster per ticket id, the live
 * event's poster and the low-money popup, and last the home button that opens the list. The menus
 * start with a panel alpha of 0, so building them shows nothing. A ticket id ties a poster
 * together, serving as its tag, its picture's name and part of its object name. Click handlers and
 * listeners hold plain pointers to these components, which therefore have to be alive whenever a
 * handler runs.
 */
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/one_time_popups.h"
#include "foundation/timer.h"
#include "store/offers/low_money_onboarding_menu.h"
#include "store/offers/offer.h"
#include "store/offers/offers_menu.h"
#include "store/offers/offers_popups_manager.h"
#include "store/ui_buy_button_legacy.h"
#include "store/ui_store_product_legacy.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

// An empty key skips the text assignment, which suits buttons that carry no term of their own.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key,
                   int depth = 10) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, depth, &label);
  if (!key.empty()) ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

// The panel's alpha hides the menu while its object stays active. The returned component sits on
// the same object as the panel, so callers hang further widgets on its transform.
template <class M>
M* AddHiddenMenu(Transform& parent, const std::string& name, int depth) {
  GameObject* g = GameObject::Create(name, &parent);
  auto* panel = g->AddComponent<ui::Panel>();
  panel->depth = depth;
  panel->alpha = 0;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  return g->AddComponent<M>();
}

// Callers pass a depth one above the picture the countdown belongs to: 32 over 31 on the icon, 47
// over 46 on the poster.
Timer* AddTimer(Transform& parent, int depth) {
  GameObject* g = GameObject::Create("Timer", &parent);
  auto* timer = g->AddComponent<Timer>();
  timer->l_timer = templates::AddPlainLabel(g->transform(), "Text", depth);
  return timer;
}

// An offer's icon: its picture, name, countdown and the info button to its poster.
void BuildOfferIcon(GameObject& root) {
  // Name, timer and info button are children of the root, beside Content and not under it, so
  // switching Content off would leave them in place.
  Transform& t = root.transform();
  GameObject* content = GameObject::Create("Content", &t);
  auto* sprite = content->AddComponent<ui::Sprite>();
  sprite->depth = 31;
  auto* icon = root.AddComponent<UI_OfferIconItem>();
  icon->s_offerContent = sprite;
  icon->l_offerName = templates::AddTermLabel(t, "Name", 32);
  icon->cmp_timer = AddTimer(t, 32);
  icon->b_info = templates::AddButton(t, "Info", 33);
}

// The poster of an offer, tagged with its ticket id, with the older store's product view
// of the offer inside.
void AddOfferPoster(Transform& uiRoot, const std::string& ticketId) {
  // For "offer_weekend" the object is named "OfferPoster_offer_weekend", while the tag is the bare
  // id.
  auto* poster = AddHiddenMenu<OfferPopup>(uiRoot, "OfferPoster_" + ticketId, 45);
  poster->gameObject().SetTag(ticketId);
  Transform& p = poster->transform();
  poster->b_closeBtns.emplace_back(Button(p, "Close", "CMN_CLOSE", 50));
  GameObject* productObject = GameObject::Create("Product", &p);
  auto* product = productObject->AddComponent<UI_StoreProduct_Offer>();
  GameObject* picture = GameObject::Create("Picture", &productObject->transform());
  auto* sprite = picture->AddComponent<ui::Sprite>();
  sprite->depth = 46;
  // The ticket id doubles as the sprite name, so adding a ticket also calls for a picture under
  // that name.
  sprite->spriteName = ticketId;
  product->s_displaySprite = sprite;
  product->cmp_timer = AddTimer(productObject->transform(), 47);
  GameObject* buy = GameObject::Create("Buy", &productObject->transform());
  auto* buyButton = buy->AddComponent<UI_BuyButton_Legacy>();
  buyButton->button = templates::AddButton(buy->transform(), "Button", 48);
  buyButton->priceLabel = templates::AddPlainLabel(buyButton->button->transform(), "Price", 49);
  // The purchase goes through the product component, not the poster.
  buyButton->button->onClick->Add(
      product, [product] { product->OnClickBuy(); }, "OnClickBuy");
  product->cmp_buyButton = buyButton;
  poster->cmp_storeProduct = product;

  // A loot box among the offer's goods shows in the older store's loot-box view (filled when
  // the poster opens), whose info button opens the box's info popup.
  GameObject* boxObject = GameObject::Create("LootBox", &p);
  auto* box = boxObject->AddComponent<UI_StoreProduct_LootBox>();
  GameObject* boxPicture = GameObject::Create("Picture", &boxObject->transform());
  auto* boxSprite = boxPicture->AddComponent<ui::Sprite>();
  boxSprite->depth = 46;
  box->s_displaySprite = boxSprite;
  box->b_openInfoButton = Button(boxObject->transform(), "Info", "", 48);
  box->hideSplitter = true;
  // Unlike the poster itself, which is only transparent, the loot-box view is inactive until
  // something activates it.
  boxObject->SetActive(false);
}

}  // namespace

// The posters that the menu scene holds, by ticket id.
const std::vector<std::string>& OfferPosterTickets() {
  // Built on the first call and kept for the rest of the program, so callers may hold the
  // reference. Adding an id here is enough to get another poster built.
  static const std::vector<std::string> tickets = {"offer_starter", "offer_weekend",
                                                   "offer_newYear"};
  return tickets;
}

// Each call creates a new manager and a full set of menus, so one scene should call it once. A
// null home is allowed.
void AddOfferScreens(Transform& uiRoot, HomeMenu* home) {
  auto* manager = GameObject::Create("OffersPopupsManager")->AddComponent<OffersPopupsManager>();

  auto* offers = AddHiddenMenu<OffersMenu>(uiRoot, "OffersMenu", 30);
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(offers->transform(), "Title", 5),
                                 "MM_OFFERS");
  ui::Button* back = Button(offers->transform(), "Back", "CMN_BACK", 35);
  back->onClick->Add(
      offers, [offers] { offers->Close(); }, "Back");
  GameObject* grid = GameObject::Create("Grid", &offers->transform());
  offers->g_offers = grid->AddComponent<ui::Grid>();
  // The prefab stores a builder function, so changes to an icon's layout belong in BuildOfferIcon.
  offers->pfb_offerItem = engine::Prefab{"OfferIconItem", BuildOfferIcon};

  for (const std::string& ticket : OfferPosterTickets()) AddOfferPoster(uiRoot, ticket);

  auto* event = AddHiddenMenu<EventPosterMenu>(uiRoot, "EventPoster_event_00", 45);
  // The id comes from the manager's constant; the object name above is a separate literal and does
  // not follow it.
  event->eventId = OffersPopupsManager::kLiveEventId;
  event->b_closeFromAnyWhere = Button(event->transform(), "Close", "CMN_CLOSE", 50);

  auto* lowMoney =
      AddHiddenMenu<Store::Offers::LowMoneyOnboardingMenu>(uiRoot, "LowMoneyOnboardingMenu", 40);
  lowMoney->b_closeFromAnyWhere = Button(lowMoney->transform(), "Next", "TUT_NEXT", 42);
  // The dialogue shows above the popup and lets its taps through to the popup's button.
  GameObject* dialogueObject = GameObject::Create("LowMoneyDialogue", &uiRoot);
  // Set up by hand because AddHiddenMenu would also add a screen catcher. Depth 41 falls between
  // the popup's panel at 40 and its button at 42.
  auto* dialoguePanel = dialogueObject->AddComponent<ui::Panel>();
  dialoguePanel->depth = 41;
  dialoguePanel->alpha = 0;
  auto* dialogue = dialogueObject->AddComponent<Menu>();
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(dialogue->transform(), "Text", 5),
                                 "MSG_LOW_MONEY_GIFT");
  lowMoney->dialogueMenu = dialogue;
  manager->OnFirstLowMoneyThresholdReached.AddListener(
      lowMoney,
      [manager, lowMoney](const RewardsList& rewards) {
        // The pending flag is set before the menu receives the rewards, so whatever ReadyToOpen
        // sets off already finds it raised.
        manager->SetPendingLowMoneyOfferPopup(true);
        lowMoney->ReadyToOpen(rewards);
      },
      "ReadyToOpen");

  // The home screen's offers button opens the list, fetches the offers and shows their
  // posters one after another.
  if (!home) return;
  // Reached only with a home menu; without one, all the screens above still exist and just this
  // button is left out.
  ui::Button* open = Button(home->transform(), "Offers", "MM_OFFERS");
  AddClickFeedback(*open);
  open->onClick->Add(
      offers,
      [offers] {
        // The list is opened before the fetch is requested, so opening does not wait for the
        // offers.
        offers->Open();
        offers->LoadOffers();
      },
      "OpenOffers");
}

}  // namespace app::scenes
