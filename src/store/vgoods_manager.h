#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/currency.h"
#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "store/cost.h"
#include "store/vgoods_set.h"

namespace BrainCloud {
class Client;
}
class InventoryItem;

// A good bought, how it was paid and how many units.
class VGoodCostTypeIntUE : public engine::Event<std::shared_ptr<VGood>, CostType, int32_t> {};
class IntVgoodUE : public engine::Event<int32_t, std::shared_ptr<VGood>> {};
// A real-money purchase the app store completed: the good and the store's transaction id.
class UEIAPCompleted : public engine::Event<std::shared_ptr<VGood>, const std::string&> {};

// Owner of the catalogue and the one way goods are bought and used up. The catalogue loads
// after every authentication until one load has succeeded; game-currency purchases go to
// the back end's item store and are then applied to the phone's inventory and wallet, real
// money purchases go through the app store's purchase service and are granted by the back
// end for the store's receipt.
class VGoodsManager : public Singleton<VGoodsManager> {
 public:
  // The catalogue, reached by the whole app; replaced when a load starts.
  static inline std::shared_ptr<VGoodsSet> VGoodsDefs;

  engine::Event<> StoreUpdated;
  engine::Event<> OnStoreOpened;
  IntUE OnStoreTabOpened;
  VGoodCostTypeIntUE OnVGoodBought;
  engine::Event<> OnAllStoreFetched;
  // A load failed; the catalogue stays unfetched until the next load (the sign-in road
  // offers one instead of waiting for nothing).
  engine::Event<const Error&> OnStoreFetchFailed;
  VGoodsListUE OnIAPurchasableItemsLoaded;
  OnPlayerRewarded PlayerRewarded;
  UEIAPCompleted OnIAPCompleted;
  TwoStringsUE OnStoreItemClicked;
  OfferUE OnStoreOfferBought;

  // True once a load completed; never reset.
  bool IsStoreFetched = false;

  void Start() override;

  void LoadAllStore();
  std::vector<std::shared_ptr<VGood>> GetContentOfStoreTab(int tabIndex) const;
  std::vector<std::shared_ptr<VGood>> GetVGoodsByIDOfCategory(VGoodCategory category) const;

  // Buys `amount` units paying with the cost of the selected type. `del` is called once:
  // (none, user item id) after a game-currency purchase, (none, "") after a real-money one,
  // (error, "") on failure.
  void Buy(std::shared_ptr<VGood> vgood, CostType seletedCostType, int amount,
           CustomDelegates::StringErrorDelegate del);
  // Uses up one owned unit of the good; `del` is called once.
  void Consume(std::shared_ptr<VGood> vgood, CustomDelegates::DefaultErrorDelegate del);

  // Whether a load is under way (a second authentication meanwhile starts none).
  bool IsLoading() const { return _loading; }

 private:
  void OnAuthenticated();
  void BuyWithRealMoney(const std::shared_ptr<VGood>& vgood, CostType type,
                        CustomDelegates::StringErrorDelegate del);
  void ConsumeItem(const std::shared_ptr<VGood>& vgood, const std::shared_ptr<InventoryItem>& item,
                   CustomDelegates::DefaultErrorDelegate del);

  bool _loading = false;
  // Identifies the present load, so that the answers of a load given up are ignored.
  std::shared_ptr<int> _loadToken;
};

// The catalogue to look goods up in: the given one, else the manager's (null before load).
inline const VGoodsSet* CatalogueOr(const VGoodsSet* catalogue) {
  return catalogue ? catalogue : VGoodsManager::VGoodsDefs.get();
}

namespace Store::BrainCloud {

// The store's requests to the newer back end. Each reports once through its delegate and
// never throws to the caller; a back-end failure becomes the back end's Error.
class StoreRequests {
 public:
  // Pages 1 and 2 of the item catalogue into the set; then del(none).
  static void Req_LoadAllVGoods(std::shared_ptr<VGoodsSet> vgoodsSet,
                                CustomDelegates::DefaultErrorDelegate del);
  // The app store's sales inventory into the set (after the catalogue).
  static void Req_LoadInAppPurchasableItems(std::shared_ptr<VGoodsSet> vgoodsSet,
                                            CustomDelegates::DefaultErrorDelegate del);
  // del(none, the new user item id) on success.
  static void Req_Buy(std::shared_ptr<VGood> vgood, CostType seletedCostType, int amount,
                      CustomDelegates::StringErrorDelegate del);
  // Balances by currency after a purchase, as the back end reports them; empty when the
  // answer carries none.
  using Balances = std::vector<std::pair<Currency, int64_t>>;
  using BuyAnswer = std::function<void(const CustomDelegates::ErrorResult&,
                                       const std::string& itemUserId, const Balances& balances)>;
  // The same purchase, with the balances of the answer.
  static void Req_Buy(std::shared_ptr<VGood> vgood, CostType seletedCostType, int amount,
                      BuyAnswer del);
  static constexpr const char* kVerifyPurchaseScript = "root/events/store/store_verifyPurchase";
  using VerifyAnswer =
      std::function<void(const CustomDelegates::ErrorResult&, const Balances& balances)>;
  // Hands the app store's receipt of a real-money purchase to the back end, which checks it
  // and grants the product; del(none, the balances after the grant) when it did.
  static void Req_VerifyPurchase(const std::string& productId, const std::string& receipt,
                                 VerifyAnswer del);
  static void Req_Consume(std::shared_ptr<InventoryItem> invItem,
                          CustomDelegates::DefaultErrorDelegate del);
};

}  // namespace Store::BrainCloud
