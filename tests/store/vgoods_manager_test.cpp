/*
 * Drives the goods manager against a fake back end and a recording app store, frame by frame. The
 * base fixture scripts the catalogue and product answers, and raising the authentication event
 * starts the load: page 1, page 2, then the products, each asked for only after the one before
 * succeeded. A parameterised fixture makes one of those requests fail and then retries. The
 * purchase fixture starts from a loaded catalogue and a signed-in user, and its tests follow
 * buying and consuming through the requests sent, the wallet, the inventory and the events raised.
 */
#include "store/vgoods_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/user_model_test_support.h"
#include "account/wallet.h"
#include "engine/game_object.h"
#include "progression/vgood_entity.h"
#include "services/device/in_app_purchases.h"
#include "services/locator.h"
#include "store/vgood.h"
#include "support/fake_braincloud.h"

namespace {

using testing_support::BrainCloudAnswer;
using testing_support::BrainCloudCall;
using testing_support::FakeBrainCloud;
using user_model_testing::LoadJson;

// The catalogue answers of the fake back end: the fixture items split over pages 1 and 2
// (and a page 3 that must never be read), the fixture products as the sales inventory.
class VGoodsManagerTest : public user_model_testing::UserModelTest {
 protected:
  // The client is made from the fake, so `fake` has to stay declared ahead of `bc`: members are
  // initialised in declaration order.
  VGoodsManagerTest() : fake(FakeBrainCloud::Create(engine())), bc(fake->Install(engine())) {
    Json items = LoadJson("catalogue_items.json");
    // Items 0 to 5 go to page 1 and the rest to page 2.
    for (size_t i = 0; i < items.size(); ++i) pages[i < 6 ? 0 : 1].push_back(items[i]);
    pages[2].push_back(Json::parse(
        R"({"defId":"avatar_77","name":"Late","category":"avatar","tags":[],
            "buyPrice":{"coins":1},"meta":null,"consumable":false})"));
    // Page numbers start at 1 and the array at 0. Page 2 still answers moreAfter as true (2 < 3),
    // so a manager that followed that flag would go on to page 3 and pick up avatar_77.
    fake->Respond("catalog", "GET_CATALOG_ITEMS_PAGE", [this](const BrainCloudCall& call) {
      const int page = call.Data()["context"]["pagination"]["pageNumber"].get<int>();
      Json results = {
          {"count", 17}, {"page", page}, {"moreAfter", page < 3}, {"items", pages[page - 1]}};
      return BrainCloudAnswer::Ok(Json{{"results", results}}.dump());
    });
    fake->Respond(
        "appStore", "GET_SALES_INVENTORY",
        BrainCloudAnswer::Ok(Json{{"productInventory", LoadJson("store_products.json")}}.dump()));
    // Registered before the manager is created, so that the manager finds this recorder whenever
    // it looks the service up.
    iap = std::make_shared<services::RecordingInAppPurchases>();
    services::Locator::Set<services::InAppPurchases>(iap);
    Build([&] {
      manager = engine::GameObject::Create("VGoodsManager")->AddComponent<VGoodsManager>();
    });
    // The listeners are attached before the first frame runs, so no event raised from then on is
    // missed.
    manager->OnAllStoreFetched.AddListener([this] { ++fetched; }, "test");
    manager->OnStoreFetchFailed.AddListener(
        [this](const Error& e) { failures.push_back(e.Content); }, "test");
    manager->OnIAPurchasableItemsLoaded.AddListener(
        [this](const VGoodsList& goods) {
          for (const auto& g : goods) realMoneyGoods.push_back(g->ID);
        },
        "test");
    Frames(1);
  }
  // The authentication event and the locator are static and outlive the fixture. Left in place,
  // their entries would carry over into the next test and could reach a manager that is gone.
  ~VGoodsManagerTest() override {
    LocalUserLoader::OnAuthenticated.RemoveAllListeners();
    services::Locator::Remove<services::InAppPurchases>();
  }

  // Raises the event directly, with no sign-in behind it. The six frames leave room for three
  // requests in a row, each waiting for the previous answer.
  void Authenticate() {
    LocalUserLoader::OnAuthenticated.Invoke();
    Frames(6);
  }
  // Keeps the order of the calls, so one comparison with a list checks which requests were made,
  // how many and in what sequence.
  std::vector<std::string> Operations() const {
    std::vector<std::string> ops;
    for (const auto& c : fake->Calls()) ops.push_back(c.service + "/" + c.operation);
    return ops;
  }

  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> bc;
  std::shared_ptr<services::RecordingInAppPurchases> iap;
  // Set to arrays explicitly: a default Json is null, and a page with no items would then be sent
  // as null instead of an empty list.
  Json pages[3] = {Json::array(), Json::array(), Json::array()};
  VGoodsManager* manager = nullptr;
  int fetched = 0;
  std::vector<std::string> failures;
  std::vector<std::string> realMoneyGoods;
};

TEST_F(VGoodsManagerTest, LoadsTwoCataloguePagesThenTheProductsOnceAfterAuthentication) {
  Authenticate();
  ASSERT_TRUE(manager->IsStoreFetched);
  EXPECT_EQ(fetched, 1);
  // The exact list also shows that page 3 was not asked for, although page 2 said there was more.
  EXPECT_EQ(Operations(), (std::vector<std::string>{"catalog/GET_CATALOG_ITEMS_PAGE",
                                                    "catalog/GET_CATALOG_ITEMS_PAGE",
                                                    "appStore/GET_SALES_INVENTORY"}));
  const auto catalogCalls = fake->CallsTo("catalog", "GET_CATALOG_ITEMS_PAGE");
  // Compared as raw text, so the order of the keys counts here; the later checks compare parsed
  // JSON, where spacing does not matter.
  EXPECT_EQ(catalogCalls[0].dataText,
            R"({"context":{"pagination":{"pageNumber":1},"searchCriteria":{},)"
            R"("sortCriteria":{"defId":1}}})");
  EXPECT_EQ(catalogCalls[1].Data()["context"]["pagination"]["pageNumber"], 2);
  const auto store = fake->LastCall("appStore", "GET_SALES_INVENTORY")->Data();
  EXPECT_EQ(store["platform"], "googlePlay");
  EXPECT_EQ(store["priceInfoCriteria"], Json::parse(R"({"userCurrency":"USD"})"));

  const auto& goods = VGoodsManager::VGoodsDefs;
  EXPECT_TRUE(goods->Find("pass_02"));      // page 2
  EXPECT_FALSE(goods->Find("avatar_77"));   // page 3 is never read
  EXPECT_TRUE(goods->Find("gemsPack_01"));  // a product
  // Bundles resolved once every good was known; the product's items named catalogue goods.
  ASSERT_TRUE(goods->Find("lootBox_04")->BundleContent);
  EXPECT_EQ(goods->Find("lootBox_04")->BundleContent->size(), 2u);
  EXPECT_EQ(goods->Find("gemsPack_01")->BundleContent->size(), 4u);
  EXPECT_EQ(realMoneyGoods, std::vector<std::string>{"gemsPack_01"});
  ASSERT_EQ(iap->products.size(), 1u);
  EXPECT_EQ(iap->products[0].id, "com.baloot.gems60");
  // Compared as floats within a few units in the last place, so the check does not depend on how
  // exactly 4.99 is held.
  EXPECT_FLOAT_EQ(static_cast<float>(iap->products[0].price), 4.99f);

  EXPECT_EQ(manager->GetContentOfStoreTab(1).size(), 2u);
  EXPECT_EQ(manager->GetVGoodsByIDOfCategory(VGoodCategory::ticket).size(), 3u);

  // With the calls cleared, anything recorded now would come from the second authentication. A
  // store already fetched asks for nothing and does not raise its event again.
  fake->ClearCalls();
  Authenticate();
  EXPECT_TRUE(fake->Calls().empty());
  EXPECT_EQ(fetched, 1);
}

// One request of the load that is made to fail, with the calls expected up to and including it.
struct FailedLoad {
  const char* name;
  const char* service;
  const char* operation;
  // Both pages share one operation, so the name alone cannot pick out page 2. When false, every
  // call of the operation fails.
  bool pageTwoOnly;
  std::vector<std::string> askedBeforeStopping;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const FailedLoad& c, std::ostream* os) { *os << c.name; }
};

class VGoodsFailedLoadTest : public VGoodsManagerTest,
                             public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(VGoodsFailedLoadTest, StaysUnfetchedAndTheNextAuthenticationLoadsAgain) {
  const FailedLoad& c = GetParam();
  // The handler below captures this by reference, so clearing it later turns the same handler from
  // refusing to answering.
  bool failing = true;
  const Json products = LoadJson("store_products.json");
  // Replaces the fixture's answer for this one operation; the other requests keep theirs. The
  // catalogue answer here has no moreAfter, and the retry still has to reach page 2.
  fake->Respond(c.service, c.operation, [&](const BrainCloudCall& call) {
    const bool isCatalog = call.service == "catalog";
    const int page = isCatalog ? call.Data()["context"]["pagination"]["pageNumber"].get<int>() : 0;
    // For the PageTwo case, page 1 gives false || false and is answered, while page 2 gives false
    // || true and is refused. The products use page 0, which no page test matches.
    if (failing && (!c.pageTwoOnly || page == 2))
      return BrainCloudAnswer::Fail(500, 40001, "refused");
    if (!isCatalog) return BrainCloudAnswer::Ok(Json{{"productInventory", products}}.dump());
    return BrainCloudAnswer::Ok(Json{{"results", {{"items", pages[page - 1]}}}}.dump());
  });
  Authenticate();
  EXPECT_EQ(Operations(), c.askedBeforeStopping);
  EXPECT_FALSE(manager->IsStoreFetched);
  EXPECT_EQ(fetched, 0);
  // One event for the whole load, whose content is built from the reason code 40001, not from the
  // status 500 or the message.
  EXPECT_EQ(failures, std::vector<std::string>{"ERR_40001"});
  // Page 1's goods are in, yet the catalogue does not count as fetched.
  if (c.pageTwoOnly) {
    EXPECT_TRUE(VGoodsManager::VGoodsDefs->Find("avatar_01"));
  }

  // A failed load must leave the manager ready to start again, so the same event now runs the load
  // to its end.
  failing = false;
  Authenticate();
  EXPECT_TRUE(manager->IsStoreFetched);
  EXPECT_EQ(fetched, 1);
  EXPECT_TRUE(VGoodsManager::VGoodsDefs->Find("pass_02"));
}

// Each row fails one step later than the row before, so its expected list is one call longer.
INSTANTIATE_TEST_SUITE_P(Requests, VGoodsFailedLoadTest,
                         ::testing::Values(FailedLoad{"PageOne",
                                                      "catalog",
                                                      "GET_CATALOG_ITEMS_PAGE",
                                                      false,
                                                      {"catalog/GET_CATALOG_ITEMS_PAGE"}},
                                           FailedLoad{"PageTwo",
                                                      "catalog",
                                                      "GET_CATALOG_ITEMS_PAGE",
                                                      true,
                                                      {"catalog/GET_CATALOG_ITEMS_PAGE",
                                                       "catalog/GET_CATALOG_ITEMS_PAGE"}},
                                           FailedLoad{"Products",
                                                      "appStore",
                                                      "GET_SALES_INVENTORY",
                                                      false,
                                                      {"catalog/GET_CATALOG_ITEMS_PAGE",
                                                       "catalog/GET_CATALOG_ITEMS_PAGE",
                                                       "appStore/GET_SALES_INVENTORY"}}),
                         [](const ::testing::TestParamInfo<FailedLoad>& info) {
                           // The name becomes the end of the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return info.param.name;
                         });

// A signed-in user and a loaded catalogue.
class VGoodsPurchaseTest : public VGoodsManagerTest {
 protected:
  // The base constructor has already built the manager, so the catalogue can be loaded here. Its
  // calls are then cleared, to keep the load out of what the tests look up.
  VGoodsPurchaseTest() {
    Authenticate();
    fake->ClearCalls();
    user = SignInFixtureUser();
    manager->OnVGoodBought.AddListener(
        [this](std::shared_ptr<VGood> g, CostType t, int32_t n) {
          bought.push_back(g->ID + ":" + std::string(EnumToString(t)) + ":" + std::to_string(n));
        },
        "test");
    manager->StoreUpdated.AddListener([this] { ++storeUpdates; }, "test");
  }
  // Gives null for an id that is not in the catalogue.
  std::shared_ptr<VGood> Def(const std::string& id) { return VGoodsManager::VGoodsDefs->Find(id); }
  double Coins() const { return user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins); }
  double Gems() const { return user->Wallet->GetOwnedMoneyOfCurrency(Currency::gems); }

  // What a purchase callback reported. `calls` lets a test tell a single answer from none or
  // several; `error` stays empty on success.
  struct Answer {
    int calls = 0;
    std::optional<Error> error;
    std::string itemId;
  };
  // The callback writes into `a` by reference, so the Answer must live until the callback has run;
  // the tests run their frames while it is still in scope.
  CustomDelegates::StringErrorDelegate Record(Answer& a) {
    return [&a](const CustomDelegates::ErrorResult& e, const std::string& id) {
      ++a.calls;
      a.error = e;
      a.itemId = id;
    };
  }

  std::shared_ptr<User> user;
  std::vector<std::string> bought;
  int storeUpdates = 0;
};

TEST_F(VGoodsPurchaseTest, AGameCurrencyPurchaseEntersTheGoodAndDebitsEveryUnit) {
  // Only ui-900 names the good that was bought. The bare ui-1 entry checks that the item is picked
  // by its defId.
  fake->Respond("userItems", "PURCHASE_USER_ITEM",
                BrainCloudAnswer::Ok(R"({"items":{"ui-900":{"defId":"ticket_02"},"ui-1":{}}})"));
  const double coins = Coins();
  Answer a;
  manager->Buy(Def("ticket_02"), CostType::inGame, 3, Record(a));
  Frames(2);
  ASSERT_EQ(a.calls, 1);
  EXPECT_FALSE(a.error);
  EXPECT_EQ(a.itemId, "ui-900");
  // The answer carries no balance, so the debit is worked out on the client: 3 units at 2000 take
  // 6000 coins.
  EXPECT_DOUBLE_EQ(Coins(), coins - 3 * 2000);
  auto item = user->Inventory->GetOwnedItem("ticket_02");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->UserItemID, "ui-900");
  EXPECT_EQ(item->Quantity, 3);
  EXPECT_EQ(bought, std::vector<std::string>{"ticket_02:inGame:3"});
  EXPECT_EQ(storeUpdates, 1);
  // The request names the good and the quantity but neither a price nor a cost type.
  const Json sent = fake->LastCall("userItems", "PURCHASE_USER_ITEM")->Data();
  EXPECT_EQ(sent,
            Json::parse(R"({"defId":"ticket_02","quantity":3,"shopId":null,"includeDef":true})"));
}

TEST_F(VGoodsPurchaseTest, AFailedPurchaseChangesNothing) {
  fake->Respond("userItems", "PURCHASE_USER_ITEM", BrainCloudAnswer::Fail(400, 40385, "funds"));
  const double coins = Coins();
  // Taken beforehand, since the check is that the count does not move, whatever the user starts
  // with.
  const int owned = user->Inventory->GetOwnedQuantity("avatar_01");
  Answer a;
  manager->Buy(Def("avatar_01"), CostType::original, 1, Record(a));
  Frames(2);
  ASSERT_EQ(a.calls, 1);
  ASSERT_TRUE(a.error);
  EXPECT_EQ(a.error->Content, "ERR_40385");
  EXPECT_EQ(a.itemId, "");
  EXPECT_DOUBLE_EQ(Coins(), coins);
  EXPECT_EQ(user->Inventory->GetOwnedQuantity("avatar_01"), owned);
  EXPECT_TRUE(bought.empty());
  EXPECT_EQ(storeUpdates, 0);
}

TEST_F(VGoodsPurchaseTest, ARealMoneyPurchaseGoesThroughTheAppStoreAndGrantsTheBundle) {
  const double gems = Gems();
  // The script answers with the new total, not the amount added: a user with 40 gems would get
  // 100. The cast keeps the number whole, as to_string on a double would write decimals.
  fake->RespondScript(
      Store::BrainCloud::StoreRequests::kVerifyPurchaseScript,
      R"({"orderId":"o-1","balances":{"gems":)" + std::to_string(int(gems) + 60) + "}}");
  Answer a;
  manager->Buy(Def("gemsPack_01"), CostType::original, 1, Record(a));
  Frames(3);
  ASSERT_EQ(a.calls, 1);
  EXPECT_FALSE(a.error);
  // A success without an item id: unlike a game-currency purchase, this one has no single back-end
  // item to report.
  EXPECT_EQ(a.itemId, "");
  EXPECT_EQ(iap->purchases, std::vector<std::string>{"com.baloot.gems60"});
  // The store's receipt went to the back end, which granted the product.
  const auto verify = fake->ScriptCalls(Store::BrainCloud::StoreRequests::kVerifyPurchaseScript);
  ASSERT_EQ(verify.size(), 1u);
  EXPECT_EQ(verify[0].ScriptData()["productId"], "com.baloot.gems60");
  ASSERT_EQ(iap->completed.size(), 1u);
  // The receipt must reach the back end exactly as the app store handed it over.
  EXPECT_EQ(verify[0].ScriptData()["receipt"], iap->completed[0].receipt);
  EXPECT_DOUBLE_EQ(Gems(), gems + 60);
  // The gems come from the balance in the answer, the ticket from the product's bundle.
  EXPECT_EQ(user->Inventory->GetOwnedQuantity("ticket_01"), 1);
  EXPECT_TRUE(fake->CallsTo("userItems", "PURCHASE_USER_ITEM").empty());

  // The second attempt fails in the app store itself. The callback still gets an error, and the
  // gems stay at the total left by the first purchase.
  iap->FailNext("com.baloot.gems60", {services::IapErrorKind::Cancelled, "cancelled"});
  Answer refused;
  manager->Buy(Def("gemsPack_01"), CostType::original, 1, Record(refused));
  Frames(1);
  ASSERT_TRUE(refused.error);
  EXPECT_DOUBLE_EQ(Gems(), gems + 60);
}

TEST_F(VGoodsPurchaseTest, ARealMoneyPurchaseTheBackEndRefusesGrantsNothing) {
  const double gems = Gems();
  // The app store accepts this purchase; the refusal comes only when the receipt is verified.
  fake->RespondScript(Store::BrainCloud::StoreRequests::kVerifyPurchaseScript,
                      BrainCloudAnswer::Fail(400, 40482, "the receipt's signature does not match"));
  int completed = 0;
  manager->OnIAPCompleted.AddListener(
      [&](std::shared_ptr<VGood>, const std::string&) { ++completed; }, "test");
  Answer a;
  manager->Buy(Def("gemsPack_01"), CostType::original, 1, Record(a));
  Frames(3);
  ASSERT_EQ(a.calls, 1);
  ASSERT_TRUE(a.error);
  EXPECT_DOUBLE_EQ(Gems(), gems);
  EXPECT_EQ(user->Inventory->GetOwnedQuantity("ticket_01"), 0);
  // The completion event must wait for the back end, so a payment that only the app store accepted
  // does not raise it.
  EXPECT_EQ(completed, 0);
}

TEST_F(VGoodsPurchaseTest, ConsumingUsesTheBackEndItemOrReloadsToFindIt) {
  std::vector<std::optional<Error>> answers;
  auto record = [&](const CustomDelegates::ErrorResult& e) { answers.push_back(e); };

  // Not owned at all.
  manager->Consume(Def("ticket_01"), record);
  // No frame has run yet: a good the user does not own is refused before Consume returns.
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0]);
  EXPECT_EQ(answers[0]->Content, "ERR_111");

  // Owned with its back-end id.
  const int stickers = user->Inventory->GetOwnedQuantity("sticker_05");
  manager->Consume(Def("sticker_05"), record);
  Frames(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[1]);
  EXPECT_EQ(user->Inventory->GetOwnedQuantity("sticker_05"), stickers - 1);
  EXPECT_EQ(
      fake->LastCall("userItems", "USE_USER_ITEM")->Data(),
      Json::parse(R"({"itemId":"ui-004","version":-1,"newItemData":null,"includeDef":false})"));
  EXPECT_EQ(storeUpdates, 1);

  // Granted on the phone: the reload brings its back-end id, then it is used.
  Build([] { engine::GameObject::Create("LocalUserLoader")->AddComponent<LocalUserLoader>(); });
  // Two tickets are added straight to the inventory, without a back-end id, so Consume has nothing
  // to name in its request yet.
  user->Inventory->UpdateVGoodBy(VGoodEntity(Def("ticket_01"), 2, Rarity::none, 0, 0));
  // The reload returns the fixture user with the same two tickets, now under the id ui-777.
  Json reloaded = LoadJson("user_data.json");
  reloaded["userData"]["inventory"]["items"].push_back(
      {{"defId", "ticket_01"}, {"itemId", "ui-777"}, {"quantity", 2}});
  fake->RespondScript("root/events/user/user_load", reloaded.dump());
  // Cleared after the setup, so the single user_load counted below is the one Consume caused.
  fake->ClearCalls();
  manager->Consume(Def("ticket_01"), record);
  // Twice the frames of the direct case, as the reload has to answer before the use request can
  // carry its id.
  Frames(4);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_FALSE(answers[2]);
  EXPECT_EQ(fake->ScriptCalls("root/events/user/user_load").size(), 1u);
  EXPECT_EQ(fake->LastCall("userItems", "USE_USER_ITEM")->Data()["itemId"], "ui-777");
  // Read from the loader's current user, where the reloaded data lands: 2 tickets less the one
  // used leave 1.
  EXPECT_EQ(LocalUserLoader::User->Inventory->GetOwnedQuantity("ticket_01"), 1);
}

}  // namespace
