#pragma once

// Shared by the tests of the user model, the store, progression and social: loading the
// JSON fixtures, a catalogue from them, and a record of the local user loader's events.

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "services/json.h"
#include "store/money_entity.h"
#include "store/vgoods_manager.h"
#include "support/engine_fixture.h"

namespace user_model_testing {

inline Json LoadJson(const std::string& name) {
  std::ifstream in(std::string(BALOOT_SOURCE_DIR) + "/tests/data/" + name);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// The fixture catalogue: the items, then the store products, then bundle contents.
inline std::shared_ptr<VGoodsSet> LoadCatalogue() {
  auto set = std::make_shared<VGoodsSet>();
  set->FetchMainData(LoadJson("catalogue_items.json"));
  set->FetchInAppPurchasableItems(LoadJson("store_products.json"));
  set->FetchBundleContent();
  return set;
}

// The loader's events in the order raised: "stats", "exp", "wallet", "money:coins:300",
// "inventory", "equips", "avatar:12". Listens while it lives.
class LoaderEventLog {
 public:
  LoaderEventLog() {
    Add(LocalUserLoader::OnStatsUpdated, "stats");
    Add(LocalUserLoader::OnExpUpdated, "exp");
    Add(LocalUserLoader::OnWalletUpdated, "wallet");
    Add(LocalUserLoader::OnInventoryUpdated, "inventory");
    Add(LocalUserLoader::OnEquipsUpdated, "equips");
    _money = LocalUserLoader::OnMoneyIncreased.AddListener(
        [this](std::shared_ptr<MoneyEntity> m) {
          increases.push_back(m);
          std::ostringstream s;
          s << "money:" << EnumToString(m->Currency) << ":" << m->Amount;
          events.push_back(s.str());
        },
        "LoaderEventLog");
    _avatar = LocalUserLoader::OnAvatarEquipped.AddListener(
        [this](int32_t index) { events.push_back("avatar:" + std::to_string(index)); },
        "LoaderEventLog");
  }
  ~LoaderEventLog() {
    for (auto& [event, token] : _plain) event->RemoveListener(token);
    LocalUserLoader::OnMoneyIncreased.RemoveListener(_money);
    LocalUserLoader::OnAvatarEquipped.RemoveListener(_avatar);
  }
  LoaderEventLog(const LoaderEventLog&) = delete;
  LoaderEventLog& operator=(const LoaderEventLog&) = delete;

  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
  std::vector<std::shared_ptr<MoneyEntity>> increases;

 private:
  void Add(engine::Event<>& event, std::string name) {
    _plain.emplace_back(
        &event, event.AddListener([this, name] { events.push_back(name); }, "LoaderEventLog"));
  }
  std::vector<std::pair<engine::Event<>*, engine::ListenerToken>> _plain;
  engine::ListenerToken _money, _avatar;
};

// A fresh engine, the fixture catalogue as the goods manager's, no signed-in user.
class UserModelTest : public testing_support::EngineTest {
 protected:
  UserModelTest() {
    catalogue = LoadCatalogue();
    VGoodsManager::VGoodsDefs = catalogue;
    LocalUserLoader::User.reset();
  }
  ~UserModelTest() override {
    LocalUserLoader::User.reset();
    VGoodsManager::VGoodsDefs.reset();
  }

  std::shared_ptr<VGood> Good(const std::string& id) const {
    auto good = catalogue->Find(id);
    EXPECT_TRUE(good) << "no good " << id << " in the fixture catalogue";
    return good;
  }

  // The fixture user, as the signed-in user's reload reads it.
  std::shared_ptr<User> SignInFixtureUser() {
    auto user = std::make_shared<User>("pending");
    user->UpdateData(LoadJson("user_data.json"), true, true, true);
    LocalUserLoader::User = user;
    return user;
  }

  std::shared_ptr<VGoodsSet> catalogue;
  LoaderEventLog log;
};

}  // namespace user_model_testing
