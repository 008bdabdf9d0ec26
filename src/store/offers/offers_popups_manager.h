#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/menu.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

class Offer;
class OfferPopup;
namespace GS {
struct Message;
}

// The poster of a live event, placed in the menu scene for its event id.
class EventPosterMenu : public Menu {
 public:
  std::string eventId;
};

// Shows the offers' posters one after another after login or once the home-menu walkthrough
// is over, opens the live event's poster once per app run, and keeps the flag of the
// low-money popup.
class OffersPopupsManager : public Singleton<OffersPopupsManager> {
 public:
  static constexpr const char* kLiveEventId = "event_00";

  OnPlayerRewarded OnFirstLowMoneyThresholdReached;
  // Raised by the daily bonus menu when it closes.
  engine::Event<> OnCanDisplayEventPoster;
  RewardsList lowMoneyOfferRewards;

  bool OffersDisplayed = false;
  bool holdDisplayForTut = false;
  bool eventsDisplayed = false;

  bool PendingLowMoneyOfferPopup() const { return _pendingLowMoneyOfferPopup; }
  void SetPendingLowMoneyOfferPopup(bool pending) { _pendingLowMoneyOfferPopup = pending; }

  void Start() override;
  void OnDestroy() override;

  // Opens the poster of offers[fromIndex]; its closing opens the next one. An automatic
  // showing (autoOpen) runs once per login; while the walkthrough holds the posters back,
  // the list is shown from its start when the walkthrough completes.
  void ShowOffers(std::vector<std::shared_ptr<Offer>> offers, int fromIndex, bool autoOpen);
  // The OfferPopup of the scene object tagged with the offer's ticket id; `closeAction`
  // runs when it closes. Without such an object, logs and opens nothing. The poster's
  // loot-box views show the first loot box among the offer's goods, or hide without one.
  void OpenOfferPopup(const std::shared_ptr<Offer>& offer, std::function<void()> closeAction = {});
  // The live event's poster, at most once per app run and only while the event is active.
  void ShowEventPopup();
  // The home-menu walkthrough is over: the showings it held back run.
  void WalkthroughCompleted();
  // The older back end's "FirstLowMoneyThresholdReach" {"rewards"}: the gift it paid, kept
  // and raised as OnFirstLowMoneyThresholdReached. A message without readable rewards is
  // ignored.
  void OnLowMoneyMessage(const GS::Message& message);

 private:
  void HoldForTutorial();
  static void ShowOfferedLootBox(OfferPopup& poster, const Offer& offer);
  void RunWhenWalkthroughCompletes(std::function<void()> then);

  bool _pendingLowMoneyOfferPopup = false;
  int _lowMoneyListener = 0;
  std::vector<std::function<void()>> _afterWalkthrough;
};

// The offer poster of a ticket id: the OfferPopup on the scene object tagged with it.
OfferPopup* FindOfferPoster(const std::string& ticketId);
