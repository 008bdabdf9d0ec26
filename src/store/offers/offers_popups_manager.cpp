/*
 * Opens offer posters in a chain, where closing one opens the next, opens the live event's poster,
 * and passes on the back end's low-money gift. Both kinds of showing go through the same gate:
 * while holdDisplayForTut is set they queue a callback in _afterWalkthrough and open nothing, and
 * WalkthroughCompleted later runs that queue. OffersDisplayed and eventsDisplayed remember what
 * has been shown; a login or log-out resets only the first. The queued, poster-closing and message
 * callbacks reach the manager through an engine::Ref and do nothing once it yields null.
 */
#include "store/offers/offers_popups_manager.h"

#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/gs_constants.h"
#include "foundation/one_time_popups.h"
#include "progression/live_events/active_events_set.h"
#include "services/gs/client.h"
#include "services/gs/response.h"
#include "services/json.h"
#include "services/locator.h"
#include "store/offers/offer.h"
#include "store/ui_store_product_legacy.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"
#include "tutorial/onboarding_listners.h"
#include "tutorial/tutorial_manager.h"
#include "ui/widget.h"

// An empty id gives null without a tag search. Of several objects with the tag, the first that
// carries an OfferPopup is returned; tagged objects without one are passed over.
OfferPopup* FindOfferPoster(const std::string& ticketId) {
  if (ticketId.empty()) return nullptr;
  for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag(ticketId))
    if (auto* poster = g->GetComponent<OfferPopup>()) return poster;
  return nullptr;
}

void OffersPopupsManager::Start() {
  // A login or a log-out starts the next automatic showing afresh.
  LocalUserLoader::LEGACY_UserLoggedIn.AddListener(
      this, [this] { OffersDisplayed = false; }, "ResetOffersDisplayed");
  LocalUserLoader::OnLogOut.AddListener(
      this, [this] { OffersDisplayed = false; }, "ResetOffersDisplayed");
  LocalUserLoader::UserLoggedInYesClicked.AddListener(
      this, [this] { HoldForTutorial(); }, "HoldForTutorial");
  if (auto* tutorials = TutorialManager::Instance()) {
    tutorials->OnHomeMenuOnboardingStarted.AddListener(
        this, [this] { HoldForTutorial(); }, "HoldForTutorial");
    tutorials->OnHomeMenuOnboardingComplete.AddListener(
        this, [this] { WalkthroughCompleted(); }, "WalkthroughComplete");
  }
  if (auto* onboarding = Onboarding::OnboardingListners::Instance())
    onboarding->OnMMOnboardingSkipped.AddListener(
        this, [this] { HoldForTutorial(); }, "HoldForTutorial");
  OnCanDisplayEventPoster.AddListener(
      this, [this] { ShowEventPopup(); }, "ShowEventPopup");
  // The older back end tells the user of the low-money gift it has just paid.
  if (auto gs = services::Locator::Find<GS::Client>()) {
    // The client is a separate service, so its listener holds a Ref instead of `this`. The
    // returned id is kept for OnDestroy, which needs it to remove the listener.
    engine::Ref<OffersPopupsManager> self(this);
    _lowMoneyListener =
        gs->AddScriptMessageListener(std::string(GSConstants::MSG_FIRST_LOW_MONEY_THRESHOLD_REACH),
                                     [self](const GS::Message& message) {
                                       if (OffersPopupsManager* manager = self.get())
                                         manager->OnLowMoneyMessage(message);
                                     });
  }
}

void OffersPopupsManager::OnLowMoneyMessage(const GS::Message& message) {
  // With exceptions turned off, malformed text gives a discarded value instead of throwing through
  // the client's message callback.
  const Json data = Json::parse(message.dataJson, nullptr, false);
  RewardsList rewards = JSONDataFetcher::CreateRewardsList(data, "rewards");
  if (rewards.empty()) {
    engine::Debug::LogWarning("A low-money gift without rewards");
    return;
  }
  // Stored before the event is raised, so a listener that reads lowMoneyOfferRewards finds this
  // gift and not an earlier one.
  lowMoneyOfferRewards = rewards;
  OnFirstLowMoneyThresholdReached.Invoke(rewards);
}

void OffersPopupsManager::WalkthroughCompleted() {
  // The queue is emptied before anything runs, because a held showing appends to _afterWalkthrough
  // again if the hold is back on. Such an entry then waits for the next completion and doesn't
  // change the vector being looped over.
  auto pending = std::move(_afterWalkthrough);
  _afterWalkthrough.clear();
  for (auto& run : pending) run();
}

void OffersPopupsManager::OnDestroy() {
  _afterWalkthrough.clear();
  if (_lowMoneyListener)
    if (auto gs = services::Locator::Find<GS::Client>()) gs->RemoveListener(_lowMoneyListener);
  _lowMoneyListener = 0;
}

void OffersPopupsManager::HoldForTutorial() {
  holdDisplayForTut = true;
}

void OffersPopupsManager::RunWhenWalkthroughCompletes(std::function<void()> then) {
  _afterWalkthrough.push_back(std::move(then));
}

void OffersPopupsManager::ShowOffers(std::vector<std::shared_ptr<Offer>> offers, int fromIndex,
                                     bool autoOpen) {
  if (OffersDisplayed && autoOpen) return;
  if (holdDisplayForTut) {
    engine::Ref<OffersPopupsManager> self(this);
    RunWhenWalkthroughCompletes([self, offers] {
      if (OffersPopupsManager* m = self.get()) {
        // The hold must be lifted before the repeated call, which would otherwise queue itself
        // again and open nothing.
        m->holdDisplayForTut = false;
        // autoOpen is false here so that the held showing still runs if OffersDisplayed was set in
        // the meantime.
        m->ShowOffers(offers, 0, false);
      }
    });
    return;
  }
  // This also ends the call for an empty list, where index 0 is already out of range, and leaves
  // OffersDisplayed unset.
  if (fromIndex < 0 || fromIndex >= int(offers.size())) return;
  std::function<void()> closeAction;
  // With three offers, index 0 opens with an action that calls index 1, index 1 with one that
  // calls index 2, and index 2 opens without an action.
  if (fromIndex != int(offers.size()) - 1) {
    engine::Ref<OffersPopupsManager> self(this);
    closeAction = [self, offers, fromIndex] {
      if (OffersPopupsManager* m = self.get()) m->ShowOffers(offers, fromIndex + 1, true);
    };
  } else {
    // Set at the last poster and not at the first, because the chain's own calls pass autoOpen as
    // true and the guard at the top would stop them.
    OffersDisplayed = true;
  }
  OpenOfferPopup(offers[size_t(fromIndex)], std::move(closeAction));
}

void OffersPopupsManager::OpenOfferPopup(const std::shared_ptr<Offer>& offer,
                                         std::function<void()> closeAction) {
  if (!offer) return;
  OfferPopup* poster = FindOfferPoster(offer->TicketID);
  if (!poster) {
    engine::Debug::Log("Offer : " + offer->TicketID + " doesn't have a poster");
    return;
  }
  if (closeAction) {
    // Once: the poster's next closing runs it.
    auto token = std::make_shared<engine::ListenerToken>();
    // The listener has to remove itself, but its token is known only after AddListener returns.
    // The shared token is therefore captured empty and filled by the assignment.
    engine::Ref<OfferPopup> ref(poster);
    *token = poster->OnClosingComplete.AddListener(
        poster,
        [token, ref, action = std::move(closeAction)] {
          if (OfferPopup* p = ref.get()) p->OnClosingComplete.RemoveListener(*token);
          action();
        },
        "OfferPosterClosed");
  }
  ShowOfferedLootBox(*poster, *offer);
  poster->Open();
}

// Picks by the order of VGoodIDs: for a coin pack, box A and box B, every view shows box A.
// Without loaded definitions no box is found and the views are hidden.
void OffersPopupsManager::ShowOfferedLootBox(OfferPopup& poster, const Offer& offer) {
  std::shared_ptr<VGood> box;
  if (const auto& defs = VGoodsManager::VGoodsDefs)
    for (const std::string& id : offer.VGoodIDs)
      if (auto good = defs->Find(id); good && good->Category == VGoodCategory::lootBox) {
        box = good;
        break;
      }
  for (auto* view : poster.GetComponentsInChildren<UI_StoreProduct_LootBox>(true)) {
    // Switched on as well as off, since an earlier offer without a box may have hidden the views
    // of this same poster.
    view->gameObject().SetActive(box != nullptr);
    if (!box) continue;
    if (view->s_displaySprite) view->s_displaySprite->spriteName = box->ID;
    view->UpdateProductData(box);
  }
}

void OffersPopupsManager::ShowEventPopup() {
  const auto& user = LocalUserLoader::User;
  const auto* events = user && user->MiscData ? user->MiscData->ActiveEventsSet.get() : nullptr;
  const auto map = events ? events->Source.BaseData() : nullptr;
  // Returning here leaves eventsDisplayed as it was, so a call made before the user's events are
  // loaded doesn't use up the showing.
  if (!map || map->empty() || eventsDisplayed) return;
  if (holdDisplayForTut) {
    engine::Ref<OffersPopupsManager> self(this);
    RunWhenWalkthroughCompletes([self] {
      if (OffersPopupsManager* m = self.get()) {
        m->holdDisplayForTut = false;
        m->ShowEventPopup();
      }
    });
    return;
  }
  // Set before the lookup: the first call that gets this far counts as the showing, whether or not
  // a matching event and poster are found.
  eventsDisplayed = true;
  if (!events->Source.ContainsKey(kLiveEventId)) return;
  for (EventPosterMenu* poster : engine::FindObjectsOfType<EventPosterMenu>(true)) {
    if (poster->eventId == kLiveEventId) {
      poster->Open();
      return;
    }
  }
}
