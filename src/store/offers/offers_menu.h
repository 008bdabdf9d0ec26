#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/scene_manager.h"
#include "foundation/custom_delegates.h"
#include "foundation/menu.h"

class Offer;
class Timer;
namespace ui {
class Button;
class Grid;
class Label;
class Sprite;
}  // namespace ui

// An offer's icon in the offers menu: its sprite and name, a countdown to its end, and the
// info button that opens its poster. At the end it closes the poster and raises
// OnOfferExpired.
class UI_OfferIconItem : public engine::Component {
 public:
  static constexpr const char* OFFER_NAME_PREFIX = "MM_OFFER_ICON_NAME_";
  static constexpr const char* kExpire = "OfferExpired";

  engine::Ref<ui::Sprite> s_offerContent;
  engine::Ref<ui::Button> b_info;
  engine::Ref<ui::Label> l_offerName;
  engine::Ref<Timer> cmp_timer;
  std::shared_ptr<Offer> offer;
  engine::Event<> OnOfferExpired;

  void Start() override;
  void UpdateUIData(std::shared_ptr<Offer> newOffer);
  void OnClickInfo();
  std::string GetOfferTicketID() const;

 private:
  void Expire();
};

// The offers menu: a grid of offer icons; personal offers bought leave it.
class OffersMenu : public Menu {
 public:
  static constexpr const char* kIconNamePrefix = "offerIconItem_";

  engine::Ref<ui::Grid> g_offers;
  engine::Prefab pfb_offerItem;
  std::vector<std::shared_ptr<Offer>> offers;

  void Start() override;
  void ShowOffersInGrid();
  void ShowOffersPopups();
  void HideOffer(std::shared_ptr<Offer> offer);
  // Asks the older back end for the user's offers after 2 s and shows them (their posters
  // too while the menu is open).
  void LoadOffers();

 private:
  void RepositionLater(float delay);
};

// The older back end's offers of the user.
class OffersGSRequests {
 public:
  static constexpr const char* kGetOffers = "action_GetOffers";
  using OffersDelegate = std::function<void(const CustomDelegates::ErrorResult&,
                                            const std::vector<std::shared_ptr<Offer>>&)>;
  // "action_GetOffers" → {"offers": [...]}: the offers that have a poster.
  static void GSReq_GetOffers(OffersDelegate del);
};
