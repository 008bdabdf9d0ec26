/*
 * Loads the store's catalogue after sign-in and carries out purchases and the use of owned goods,
 * keeping the phone's inventory and wallet in step with the back end's answers. VGoodsManager
 * holds the state and raises the events, while StoreRequests sends one request at a time and turns
 * the answer into an error or a result. Loading goes from the item catalogue to the app store's
 * products and then to the bundle contents, since each step looks up goods from the ones before.
 * Purchases change the phone's data only after the back end has accepted them, and the caller's
 * callback runs last.
 */
#include "store/vgoods_manager.h"

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/inventory.h"
#include "account/inventory_item.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/data_error.h"
#include "data/enum_names.h"
#include "engine/log.h"
#include "progression/reward_manager.h"
#include "services/braincloud/client.h"
#include "services/device/in_app_purchases.h"
#include "services/locator.h"
#include "store/vgood.h"

namespace {

// Reported by Consume when the user does not hold the good, or when its back-end id is still
// unknown after a reload.
constexpr int kNotOwned = 111;

// The answer's "data" member, or null when the text is not such an answer.
std::optional<Json> DataOf(const std::string& response) {
  // With these arguments the parser does not throw on bad text but returns a discarded value,
  // which the next line tests.
  Json parsed = Json::parse(response, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  auto data = parsed.find("data");
  if (data == parsed.end() || !data->is_object()) return std::nullopt;
  // Returned as a copy, because parsed ends with this function.
  return *data;
}

// The value at data.<a>.<b>, or null when any step is missing or null.
const Json* Member(const Json& data, const char* a, const char* b = nullptr) {
  // The result points into data, so the caller must keep data alive for as long as it uses the
  // pointer. Without b the search stops at the first level.
  auto first = data.find(a);
  if (first == data.end() || first->is_null()) return nullptr;
  if (!b) return &*first;
  if (!first->is_object()) return nullptr;
  auto second = first->find(b);
  if (second == first->end() || second->is_null()) return nullptr;
  return &*second;
}

// Logs the problem and hands back an error, so a missing client reaches the caller through the
// usual callback.
Error ClientMissing() {
  engine::Debug::LogError("StoreRequests: no client of the newer back end");
  return Error(ErrorType::OtherError, "no back-end client");
}

}  // namespace

// ---------------------------------------------------------------- the manager

void VGoodsManager::Start() {
  LocalUserLoader::OnAuthenticated.AddListener(this, &VGoodsManager::OnAuthenticated,
                                               "LoadAllStore");
}

void VGoodsManager::OnAuthenticated() {
  // Signing in again is harmless, since LoadAllStore returns while a load is running or once the
  // store is fetched.
  LoadAllStore();
}

void VGoodsManager::LoadAllStore() {
  // After a failure both flags are false, so a later call starts over with a fresh set.
  if (IsStoreFetched || _loading) return;
  _loading = true;
  auto set = std::make_shared<VGoodsSet>();
  // Published before it is filled, so readers can see a partly loaded catalogue until
  // IsStoreFetched is true.
  VGoodsDefs = set;
  auto token = std::make_shared<int>(0);
  // Once this function returns, the member holds the only strong reference to the token and the
  // callbacks hold weak ones. Putting a new token here therefore expires the callbacks of the
  // earlier load.
  _loadToken = token;
  engine::Ref<VGoodsManager> self(this);
  std::weak_ptr<int> weakToken = token;
  // A stale answer (the manager gone, or a later load started) changes nothing.
  auto current = [self, weakToken]() -> VGoodsManager* {
    VGoodsManager* m = self.get();
    auto t = weakToken.lock();
    return m && t && m->_loadToken == t ? m : nullptr;
  };
  auto failed = [current](const Error& error) {
    VGoodsManager* m = current();
    if (!m) return;
    // Cleared before the event, so that a listener may start a new load from inside it.
    m->_loading = false;
    engine::Debug::LogWarning("The store catalogue did not load: " + error.Content);
    m->OnStoreFetchFailed.Invoke(error);
  };
  // The item catalogue comes first because a product finds the goods it grants by id, and leaves
  // out those the catalogue does not hold yet.
  Store::BrainCloud::StoreRequests::Req_LoadAllVGoods(
      set, [set, current, failed](const CustomDelegates::ErrorResult& error) {
        // Checked before the second request too, so a stale load stops here and sends nothing
        // further.
        if (!current()) return;
        if (error) return failed(*error);
        Store::BrainCloud::StoreRequests::Req_LoadInAppPurchasableItems(
            set, [set, current, failed](const CustomDelegates::ErrorResult& error) {
              VGoodsManager* m = current();
              if (!m) return;
              if (error) return failed(*error);
              const VGoodsList purchasable = set->GetIAPPurchasableItems();
              // The device's purchase service is optional. Without it the catalogue still loads,
              // and only the list of products is not handed over.
              if (auto iap = services::Locator::Find<services::InAppPurchases>()) {
                std::vector<services::IapProduct> products;
                for (const auto& good : purchasable) {
                  for (const auto& cost : good->PurchasePrice->Costs) {
                    // A good can have other costs beside its store price, and only those with a
                    // store product id become products.
                    if (!cost->IapId) continue;
                    products.push_back({*cost->IapId, good->Name, cost->Money.Amount, "USD"});
                  }
                }
                iap->SetProducts(std::move(products));
              }
              // Raised before the bundle contents are read, so a listener may find catalogue goods
              // whose BundleContent is still empty.
              m->OnIAPurchasableItemsLoaded.Invoke(purchasable);
              // Runs once items and products are both in the set, so a bundle can name a good from
              // either.
              set->FetchBundleContent();
              // Both flags are set before the event, so listeners see a finished store when they
              // ask.
              m->_loading = false;
              m->IsStoreFetched = true;
              m->OnAllStoreFetched.Invoke();
            });
      });
}

std::vector<std::shared_ptr<VGood>> VGoodsManager::GetContentOfStoreTab(int tabIndex) const {
  std::vector<std::shared_ptr<VGood>> out;
  if (!VGoodsDefs) return out;
  for (const auto& [id, good] : VGoodsDefs->MapByID) {
    for (int32_t tab : good->StoreTabIndexes) {
      if (tab == tabIndex) {
        out.push_back(good);
        // Stops at the first match, so a good that lists the same tab twice appears once.
        break;
      }
    }
  }
  return out;
}

std::vector<std::shared_ptr<VGood>> VGoodsManager::GetVGoodsByIDOfCategory(
    VGoodCategory category) const {
  if (!VGoodsDefs) return {};
  return VGoodsDefs->GetVGoodsByCategory(category);
}

// Sends a good with a store product id through the device's store, and any other good to the back
// end to be paid from the wallet. The callback gets either an error or the id of the user's new
// item.
void VGoodsManager::Buy(std::shared_ptr<VGood> vgood, CostType seletedCostType, int amount,
                        CustomDelegates::StringErrorDelegate del) {
  // An empty callback is replaced by one that does nothing, so the code below can call it without
  // testing.
  if (!del) del = [](const CustomDelegates::ErrorResult&, const std::string&) {};
  if (!vgood) {
    del(Error(ErrorType::OtherError, "no good to buy"), "");
    return;
  }
  if (vgood->IsIapurchasable()) {
    BuyWithRealMoney(vgood, seletedCostType, std::move(del));
    return;
  }
  // The callback holds a reference that may turn null, so a manager that goes away does not leave
  // it with a dangling pointer.
  engine::Ref<VGoodsManager> self(this);
  Store::BrainCloud::StoreRequests::Req_Buy(
      vgood, seletedCostType, amount,
      Store::BrainCloud::StoreRequests::BuyAnswer(
          [self, vgood, seletedCostType, amount, del](
              const CustomDelegates::ErrorResult& error, const std::string& itemUserId,
              const Store::BrainCloud::StoreRequests::Balances& balances) {
            if (!error) {
              // The back end charged the purchase; the phone's copy shows what it answered.
              if (const auto& user = LocalUserLoader::User) {
                // The item is recorded under the id the back end gave it, which Consume needs
                // later.
                if (user->Inventory) user->Inventory->UpdateVGoodBy(itemUserId, vgood, amount);
                // Balances are totals, not differences, so they overwrite the wallet. If the
                // wallet shows 500 and the answer says 260, it shows 260 whatever the price was.
                // Currencies the answer does not list keep their value.
                if (user->Wallet && !balances.empty()) {
                  for (const auto& [currency, balance] : balances)
                    user->Wallet->OverwriteMoney(currency, balance);
                } else if (user->Wallet) {
                  // An answer without balances: the price is taken on the phone too.
                  std::shared_ptr<Cost> cost =
                      vgood->PurchasePrice ? vgood->PurchasePrice->GetCostBy(seletedCostType)
                                           : nullptr;
                  if (cost) user->Wallet->DebitMoney(cost->Money, amount);
                }
              }
              // Without the manager only the events are skipped; the inventory, the wallet and the
              // callback are still served.
              if (VGoodsManager* m = self.get()) {
                m->OnVGoodBought.Invoke(vgood, seletedCostType, amount);
                m->StoreUpdated.Invoke();
              }
            }
            // Called after the data and the events, so the caller already sees the new state.
            del(error, error ? std::string() : itemUserId);
          }));
}

void VGoodsManager::BuyWithRealMoney(const std::shared_ptr<VGood>& vgood, CostType type,
                                     CustomDelegates::StringErrorDelegate del) {
  // Needs a good that has a price. Buy guarantees it, since IsIapurchasable is false without one.
  std::shared_ptr<Cost> cost = vgood->PurchasePrice->GetCostBy(type);
  // Another cost of the good may have the product id while the requested type has none. Nothing is
  // charged then, and the error is ProductUnavailable.
  if (!cost || !cost->IapId) {
    del(Error(ErrorType::OtherError,
              services::IapErrorKindName(services::IapErrorKind::ProductUnavailable)),
        "");
    return;
  }
  auto iap = services::Locator::Find<services::InAppPurchases>();
  if (!iap) {
    del(Error(ErrorType::OtherError,
              services::IapErrorKindName(services::IapErrorKind::NotInitialized)),
        "");
    return;
  }
  engine::Ref<VGoodsManager> self(this);
  // Copied, because the callbacks outlive this call.
  const std::string productId = *cost->IapId;
  iap->Buy(productId, [self, vgood, productId, del](const services::IapResult& result) {
    if (!result.ok()) {
      const services::IapError& e = *result.error;
      Error error(ErrorType::OtherError, services::IapErrorKindName(e.kind));
      // The kind's name is the error's main content, and the store's own message is kept beside it
      // for detail.
      error.AdditionalContent = e.message;
      del(error, "");
      return;
    }
    const std::string transactionId = result.transaction->transactionId;
    // The back end grants the good only for the store's receipt; the phone's copy follows
    // what it answered.
    Store::BrainCloud::StoreRequests::Req_VerifyPurchase(
        productId, result.transaction->receipt,
        [self, vgood, transactionId, del](
            const CustomDelegates::ErrorResult& error,
            const Store::BrainCloud::StoreRequests::Balances& balances) {
          // The device's store has completed the transaction, but without the back end's agreement
          // the phone grants nothing and the caller gets the error.
          if (error) {
            engine::Debug::LogWarning("The back end did not grant the purchase of " + vgood->ID);
            del(error, "");
            return;
          }
          // The rewards come before the balances, so the back end's figures have the last word for
          // the currencies it lists.
          if (vgood->BundleContent) RewardManager::Reward(*vgood->BundleContent, nullptr);
          if (const auto& user = LocalUserLoader::User; user && user->Wallet)
            for (const auto& [currency, balance] : balances)
              user->Wallet->OverwriteMoney(currency, balance);
          if (VGoodsManager* m = self.get()) {
            m->OnIAPCompleted.Invoke(vgood, transactionId);
            m->StoreUpdated.Invoke();
          }
          // A successful real-money purchase has no item id to report. Callers must judge success
          // by the missing error, not by the id.
          del(std::nullopt, "");
        });
  });
}

// Uses up one piece of an owned good. If the item has no back-end id yet, the user's data is
// reloaded once and the item looked up again.
void VGoodsManager::Consume(std::shared_ptr<VGood> vgood,
                            CustomDelegates::DefaultErrorDelegate del) {
  if (!del) del = [](const CustomDelegates::ErrorResult&) {};
  const auto& user = LocalUserLoader::User;
  // A missing good, user or inventory all end as a null item and get the same answer as a good
  // that is not owned.
  std::shared_ptr<InventoryItem> item =
      vgood && user && user->Inventory ? user->Inventory->GetOwnedItem(vgood->ID) : nullptr;
  if (!item) {
    del(Error(ErrorType::VantrelError, kNotOwned));
    return;
  }
  if (!item->UserItemID.empty()) {
    ConsumeItem(vgood, item, std::move(del));
    return;
  }
  // Granted on the phone and not yet known by its back-end id: the reload brings it.
  LocalUserLoader* loader = LocalUserLoader::Instance();
  if (!loader) {
    del(Error(ErrorType::VantrelError, kNotOwned));
    return;
  }
  engine::Ref<VGoodsManager> self(this);
  loader->ReloadUserData(
      [self, vgood, del] {
        // Read again from LocalUserLoader, because the item found before the reload may be out of
        // date.
        const auto& reloaded = LocalUserLoader::User;
        auto again = reloaded && reloaded->Inventory ? reloaded->Inventory->GetOwnedItem(vgood->ID)
                                                     : nullptr;
        VGoodsManager* m = self.get();
        // Gives up if the id is still missing, so one call cannot go round in repeated reloads.
        if (!again || again->UserItemID.empty() || !m) {
          del(Error(ErrorType::VantrelError, kNotOwned));
          return;
        }
        m->ConsumeItem(vgood, again, del);
      },
      true, del);
}

// Expects an item with a back-end id, which both calls in Consume make sure of.
void VGoodsManager::ConsumeItem(const std::shared_ptr<VGood>& vgood,
                                const std::shared_ptr<InventoryItem>& item,
                                CustomDelegates::DefaultErrorDelegate del) {
  engine::Ref<VGoodsManager> self(this);
  Store::BrainCloud::StoreRequests::Req_Consume(
      item, [self, vgood, del](const CustomDelegates::ErrorResult& error) {
        if (!error) {
          const auto& user = LocalUserLoader::User;
          // The phone's count drops by one only after the back end has agreed, so a failed request
          // leaves it as it was.
          if (user && user->Inventory) user->Inventory->DecrementVGoodBy(vgood->ID, 1);
          if (VGoodsManager* m = self.get()) m->StoreUpdated.Invoke();
        }
        del(error);
      });
}

// ---------------------------------------------------------------- the requests

namespace Store::BrainCloud {

namespace {

using ::BrainCloud::BCConfig;

// One page of the item catalogue, sorted by good id as the catalogue is read.
std::string PageContext(int pageNumber) {
  // PageContext(2) gives a pageNumber of 2 with empty search criteria. A fixed order by defId
  // keeps the pages consistent with each other.
  return R"({"pagination":{"pageNumber":)" + std::to_string(pageNumber) +
         R"(},"searchCriteria":{},"sortCriteria":{"defId":1}})";
}

::BrainCloud::FailureCallback FailTo(CustomDelegates::DefaultErrorDelegate del) {
  // Turns a client failure into the manager's error form, so requests without a result of their
  // own can share it.
  return [del](int status, int reasonCode, const std::string& error) {
    del(Error(status, reasonCode, error));
  };
}

// Adds one page's items to the set; false (with the error) when the answer is unreadable.
std::optional<Error> AddPage(VGoodsSet& set, const std::string& response) {
  auto data = DataOf(response);
  // The returned optional holds the error, so an empty one means the page was added.
  if (!data) return Error(ErrorType::OtherError, "an unreadable catalogue page");
  // A readable answer without items adds nothing and still counts as success.
  if (const Json* items = Member(*data, "results", "items")) set.FetchMainData(*items);
  return std::nullopt;
}

// The "balances" of an answer's data.
StoreRequests::Balances BalancesOf(const Json& data) {
  StoreRequests::Balances balances;
  // A missing or malformed list gives no balances, and Buy then debits the price on the phone
  // instead.
  if (const Json* reported = Member(data, "balances"); reported && reported->is_object()) {
    for (auto it = reported->begin(); it != reported->end(); ++it) {
      auto currency = EnumParse<Currency>(it.key());
      // A currency this client does not know, or a balance that is no whole number
      // within range, is left as the phone has it.
      if (!currency || *currency == Currency::none || !it.value().is_number_integer()) continue;
      const int64_t balance = it.value().get<int64_t>();
      // Up to 2^53 a double holds every whole number exactly, and amounts of money are built from
      // doubles in this code.
      if (balance < 0 || balance > (int64_t{1} << 53)) continue;
      balances.emplace_back(*currency, balance);
    }
  }
  return balances;
}

}  // namespace

// Requests pages 1 and 2 in turn and reports once: after the second page, or at the first error.
void StoreRequests::Req_LoadAllVGoods(std::shared_ptr<VGoodsSet> vgoodsSet,
                                      CustomDelegates::DefaultErrorDelegate del) {
  auto bc = BCConfig::AppClient();
  if (!bc) return del(ClientMissing());
  // The callback is handed to the client, so it keeps only a weak reference; a strong one could
  // keep the client alive through its own callback.
  std::weak_ptr<::BrainCloud::Client> weak = bc;
  bc->catalog().GetCatalogItemsPage(
      PageContext(1),
      [vgoodsSet, del, weak](const std::string& response) {
        // An unreadable first page ends the load before the second is requested.
        if (auto error = AddPage(*vgoodsSet, response)) return del(error);
        auto client = weak.lock();
        if (!client) return del(ClientMissing());
        client->catalog().GetCatalogItemsPage(
            PageContext(2),
            [vgoodsSet, del](const std::string& second) {
              if (auto error = AddPage(*vgoodsSet, second)) return del(error);
              del(std::nullopt);
            },
            FailTo(del));
      },
      FailTo(del));
}

// Adds the products to the set that already holds the catalogue. An answer without a
// productInventory is a success that adds none.
void StoreRequests::Req_LoadInAppPurchasableItems(std::shared_ptr<VGoodsSet> vgoodsSet,
                                                  CustomDelegates::DefaultErrorDelegate del) {
  auto bc = BCConfig::AppClient();
  if (!bc) return del(ClientMissing());
  bc->appStore().GetSalesInventory(
      "googlePlay", R"({"userCurrency":"USD"})",
      [vgoodsSet, del](const std::string& response) {
        auto data = DataOf(response);
        if (!data) return del(Error(ErrorType::OtherError, "an unreadable sales inventory"));
        if (const Json* products = Member(*data, "productInventory"))
          vgoodsSet->FetchInAppPurchasableItems(*products);
        del(std::nullopt);
      },
      FailTo(del));
}

void StoreRequests::Req_Buy(std::shared_ptr<VGood> vgood, CostType type, int amount,
                            CustomDelegates::StringErrorDelegate del) {
  // Serves callers that do not need the balances. The explicit BuyAnswer selects the overload
  // below.
  Req_Buy(std::move(vgood), type, amount,
          BuyAnswer([del](const CustomDelegates::ErrorResult& error, const std::string& itemUserId,
                          const Balances&) { del(error, itemUserId); }));
}

// The cost type is left unnamed because the request does not send it.
void StoreRequests::Req_Buy(std::shared_ptr<VGood> vgood, CostType, int amount, BuyAnswer del) {
  auto bc = BCConfig::AppClient();
  if (!bc) return del(ClientMissing(), "", {});
  bc->userItems().PurchaseUserItem(
      vgood->ID, amount, std::nullopt, true,
      [del](const std::string& response) {
        auto data = DataOf(response);
        const Json* items = data ? Member(*data, "items") : nullptr;
        // The item's id is the key of the first entry, so an empty or missing list cannot count as
        // a purchase.
        if (!items || !items->is_object() || items->empty())
          return del(Error(ErrorType::OtherError, "a purchase answer without its item"), "", {});
        del(std::nullopt, items->begin().key(), BalancesOf(*data));
      },
      [del](int status, int reasonCode, const std::string& error) {
        del(Error(status, reasonCode, error), "", {});
      });
}

// Runs the back end's script with the product id and the device store's receipt, and reports the
// balances it returns.
void StoreRequests::Req_VerifyPurchase(const std::string& productId, const std::string& receipt,
                                       VerifyAnswer del) {
  auto bc = BCConfig::AppClient();
  if (!bc) return del(ClientMissing(), {});
  Json args = Json::object();
  args["productId"] = productId;
  args["receipt"] = receipt;
  bc->scripts().Run(
      kVerifyPurchaseScript, args.dump(),
      [del](const std::string& response) {
        auto data = DataOf(response);
        // The script's own result sits one level deeper, under "response", so the balances are
        // read from there and not from the answer's data.
        const Json* result = data ? Member(*data, "response") : nullptr;
        if (!result || !result->is_object())
          return del(Error(ErrorType::OtherError, "an unreadable purchase answer"), {});
        del(std::nullopt, BalancesOf(*result));
      },
      [del](int status, int reasonCode, const std::string& error) {
        del(Error(status, reasonCode, error), {});
      });
}

void StoreRequests::Req_Consume(std::shared_ptr<InventoryItem> invItem,
                                CustomDelegates::DefaultErrorDelegate del) {
  auto bc = BCConfig::AppClient();
  if (!bc) return del(ClientMissing());
  // Success is taken from the success callback alone; the answer's text is not read.
  bc->userItems().UseUserItem(
      invItem->UserItemID, -1, "", false, [del](const std::string&) { del(std::nullopt); },
      FailTo(del));
}

}  // namespace Store::BrainCloud
