/*
 * Loads the offers from the back end, shows one icon for each in a grid and takes icons away as
 * offers end or are bought. LoadOffers replaces the list only after a successful answer, then
 * rebuilds the grid and, if the menu is open, shows the posters. Each icon schedules its own end;
 * its event makes the menu drop the offer and rebuild the grid. Icons are created anew at each
 * rebuild and take their time from the offer, so the list is the state that lasts.
 */
#include "store/offers/offers_menu.h"

#include <algorithm>
#include <cstdio>

#include "account/json_data_fetcher.h"
#include "data/data_error.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "foundation/one_time_popups.h"
#include "foundation/timer.h"
#include "services/gs/client.h"
#include "services/locator.h"
#include "store/offers/offer.h"
#include "store/offers/offers_popups_manager.h"
#include "store/vgoods_manager.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

// ---------------------------------------------------------------- the icon

void UI_OfferIconItem::Start() {
  if (b_info)
    b_info->onClick->Add(
        this, [this] { OnClickInfo(); }, "OnClickInfo");
}

void UI_OfferIconItem::UpdateUIData(std::shared_ptr<Offer> newOffer) {
  offer = std::move(newOffer);
  if (!offer) return;
  // The icon's sprite is named after the ticket; the template sizes it.
  if (s_offerContent) s_offerContent->spriteName = offer->TicketID;
  if (l_offerName)
    ArabicHelper::AssignKeyToLabel(l_offerName.get(), OFFER_NAME_PREFIX + offer->TicketID);
  // An icon may be given a second offer, so the listeners and the pending expiry of the first one
  // are removed before new ones are set.
  OnOfferExpired.RemoveAllListeners();
  CancelInvoke(kExpire);
  const TimeSpan left = offer->GetTimeLeft();
  // An offer without an end never expires; one that has ended expires at once.
  if (offer->ExpiryHours != 0) {
    // With 90 seconds left the icon expires in 90; an offer that ended 40 seconds ago gives -40,
    // which becomes a delay of 0. The upper bound of 3.0e7 seconds is about 347 days.
    const double seconds = std::max(0.0, left.TotalSeconds());
    Invoke(kExpire, float(std::min(seconds, 3.0e7)), [this] { Expire(); });
  }
  // An endless offer that has already started has a negative time left, so its timer is given
  // zero.
  if (cmp_timer) cmp_timer->StartCountingDown(left.TotalSeconds() > 0 ? left : TimeSpan());
}

void UI_OfferIconItem::OnClickInfo() {
  if (auto* manager = OffersPopupsManager::Instance()) manager->OpenOfferPopup(offer);
}

// Gives an empty string while no offer is set, so HideOffer can compare icons without a null test.
std::string UI_OfferIconItem::GetOfferTicketID() const {
  return offer ? offer->TicketID : std::string();
}

void UI_OfferIconItem::Expire() {
  // The poster is closed before the event is raised, because the menu's listener answers the event
  // by destroying and rebuilding the icons.
  if (offer)
    if (OfferPopup* poster = FindOfferPoster(offer->TicketID); poster && poster->IsOpen)
      poster->Close();
  OnOfferExpired.Invoke();
}

// ---------------------------------------------------------------- the menu

void OffersMenu::Start() {
  Menu::Start();
  if (auto* goods = VGoodsManager::Instance())
    goods->OnStoreOfferBought.AddListener(
        this, [this](std::shared_ptr<Offer> offer) { HideOffer(std::move(offer)); }, "HideOffer");
  RepositionLater(2.0f);
}

void OffersMenu::RepositionLater(float delay) {
  Invoke("RepositionGrid", delay, [this] {
    // The grid is tested when the delay is over, not when the call is scheduled, as it may have
    // gone in between.
    if (g_offers) g_offers->Reposition();
  });
}

void OffersMenu::ShowOffersInGrid() {
  if (!g_offers) return;
  std::vector<engine::GameObject*> old;
  // Only children with an offer icon are collected; anything else placed in the grid stays.
  for (engine::Transform* child : g_offers->transform().children())
    if (child->gameObject().GetComponent<UI_OfferIconItem>()) old.push_back(&child->gameObject());
  for (engine::GameObject* g : old) engine::Object::Destroy(g);
  if (!pfb_offerItem) return;
  for (size_t i = 0; i < offers.size(); ++i) {
    engine::GameObject* g = engine::Instantiate(pfb_offerItem, &g_offers->transform());
    if (!g) continue;
    const std::string index = std::to_string(i);
    // Pads the index to two digits: 3 ends the name in 03, 12 ends it in 12.
    g->SetName(kIconNamePrefix + std::string(index.size() < 2 ? "0" : "") + index);
    if (auto* icon = g->GetComponent<UI_OfferIconItem>()) {
      // This must come before the listener is added, since UpdateUIData removes all listeners of
      // OnOfferExpired.
      icon->UpdateUIData(offers[i]);
      engine::Ref<OffersMenu> self(this);
      std::shared_ptr<Offer> offer = offers[i];
      icon->OnOfferExpired.AddListener(
          this,
          [self, offer] {
            if (OffersMenu* m = self.get()) {
              // The offer is erased before the rebuild, or the grid would get a new icon for it
              // that expires at once, over and over.
              m->offers.erase(std::remove(m->offers.begin(), m->offers.end(), offer),
                              m->offers.end());
              m->ShowOffersInGrid();
            }
          },
          "OfferExpired");
    }
  }
  RepositionLater(0.2f);
}

void OffersMenu::ShowOffersPopups() {
  if (offers.empty()) return;
  if (auto* manager = OffersPopupsManager::Instance()) manager->ShowOffers(offers, 0, true);
}

void OffersMenu::HideOffer(std::shared_ptr<Offer> offer) {
  // A global offer stays for the next purchase; a personal one is used up.
  if (!offer || offer->IsGlobal || !offer->DisplayPosterFlag || !g_offers) return;
  for (engine::Transform* child : g_offers->transform().children()) {
    auto* icon = child->gameObject().GetComponent<UI_OfferIconItem>();
    // Matched by ticket id, so the bought offer need not be the same object as the one the icon
    // holds.
    if (icon && icon->GetOfferTicketID() == offer->TicketID)
      engine::Object::Destroy(&child->gameObject());
  }
  RepositionLater(0.2f);
}

void OffersMenu::LoadOffers() {
  engine::Ref<OffersMenu> self(this);
  Invoke("LoadOffers", 2.0f, [self] {
    OffersGSRequests::GSReq_GetOffers([self](const CustomDelegates::ErrorResult& error,
                                             const std::vector<std::shared_ptr<Offer>>& loaded) {
      OffersMenu* m = self.get();
      // An error leaves the present offers and icons as they are.
      if (!m || error) return;
      m->offers.clear();
      // An offer whose end has passed is not shown.
      for (const auto& o : loaded)
        if (o && !o->IsExpired()) m->offers.push_back(o);
      m->ShowOffersInGrid();
      // Opened by the user: the posters follow, once per login.
      if (m->IsOpen) m->ShowOffersPopups();
    });
  });
}

// ---------------------------------------------------------------- requests

void OffersGSRequests::GSReq_GetOffers(OffersDelegate del) {
  auto gs = services::Locator::Find<GS::Client>();
  if (!gs) {
    del(Error(ErrorType::OtherError, "no client of the older back end"), {});
    return;
  }
  gs->Send(GS::EventRequest(kGetOffers), [del](const GS::Response& response) {
    if (response.HasErrors()) {
      del(JSONDataFetcher::GetErrorMsgCode(response), {});
      return;
    }
    // An answer without script data is read as an empty object, since an empty string is not valid
    // JSON.
    const GSData data(response.ScriptDataJson().empty() ? std::string("{}")
                                                        : response.ScriptDataJson());
    try {
      // The list is built before the delegate is entered, so an unreadable offer leads to the
      // error below and not to a partial list.
      del(std::nullopt, JSONDataFetcher::CreateOffersList(data.GetObjectList("offers").get()));
    } catch (const DataError& e) {
      engine::Debug::LogWarning(std::string("Unreadable offers: ") + e.what());
      del(Error(ErrorType::OtherError, e.what()), {});
    }
  });
}
