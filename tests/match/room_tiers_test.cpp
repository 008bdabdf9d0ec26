// The room-tier tickets: the lock by level, the cost check and the start of a match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/bcgs_data.h"
#include "engine/game_object.h"
#include "match/challenge_manager.h"
#include "match/match_shell.h"
#include "match/room_tiers_menu.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

class RoomTiersTest : public testing_support::EngineTest {
 protected:
  // Both hooks write to the same list, so an exact comparison with `shown` also proves that no
  // message of the other kind appeared.
  void SetUp() override {
    MatchShell::Hooks hooks;
    hooks.showMessage = [this](const std::string& key) { shown.push_back(key); };
    hooks.showError = [this](const Error& e) { shown.push_back(e.Content); };
    MatchShell::Install(std::move(hooks));
    // The token is kept because OnMainMenuBtnClicked is static and outlives the fixture; without
    // removal in TearDown its lambda would go on holding a dead `this`.
    reported = LocalUserLoader::OnMainMenuBtnClicked.AddListener(
        [this](MainMenuBtnType t) { clicks.push_back(t); });
    Build([this] {
      auto* managers = engine::GameObject::Create("Managers");
      managers->AddComponent<ChallengeManager>();
      auto* g = engine::GameObject::Create("RoomTiersSelectionMenu");
      g->AddComponent<ui::Panel>();
      menu = g->AddComponent<RoomTiersSelectionMenu>();
      for (int tier = 1; tier <= 3; ++tier) {
        auto* t = engine::GameObject::Create("Tier" + std::to_string(tier), &g->transform());
        auto* ticket = t->AddComponent<UI_RoomTicket>();
        // The ticket's own index counts from 1, while roomTicketTiers counts from 0; Ticket()
        // makes up the difference.
        ticket->roomTicketIndex = tier;
        ticket->l_cost =
            engine::GameObject::Create("Cost", &t->transform())->AddComponent<ui::Label>();
        ticket->l_requiredLevel =
            engine::GameObject::Create("Level", &t->transform())->AddComponent<ui::Label>();
        ticket->s_locked =
            engine::GameObject::Create("Lock", &t->transform())->AddComponent<ui::Sprite>();
        menu->roomTicketTiers.emplace_back(ticket);
      }
    });
    Frames(1);
  }

  // The listener, the user and the hooks are static state, so whatever stays here would be seen by
  // the next test.
  void TearDown() override {
    LocalUserLoader::OnMainMenuBtnClicked.RemoveListener(reported);
    LocalUserLoader::User.reset();
    MatchShell::Reset();
  }

  // Replaces the whole user, so a test can call it again to change the balance without rebuilding
  // the menu. A click is judged by the user signed in at that moment: the same tier 2 ticket is
  // refused with 50 coins and accepted with 600.
  void SignIn(int level, int64_t coins) {
    auto user = std::make_shared<User>("me", "Me", AITypes::none, 0);
    user->Level = level;
    user->Wallet = std::make_shared<Wallet>(
        BCGSData(R"({"coins":{"balance":)" + std::to_string(coins) + R"(},"gems":{"balance":0}})"));
    LocalUserLoader::User = user;
  }

  // Tier n takes entry n - 1 of both arrays: tier 2 costs 500 coins and opens at level 5. Entries
  // are appended to the manager's cache, so a second call in one test would add each tier twice.
  void FillTickets() {
    auto& cache = ChallengeManager::Instance()->RoomsTicketsDataCache;
    const int amounts[] = {100, 500, 2000};
    const int levels[] = {0, 5, 10};
    for (int tier = 1; tier <= 3; ++tier)
      cache.emplace_back(GameType::playNow, tier,
                         BCGSData(R"({"cost":{"type":"original","currency":"coins","amount":)" +
                                  std::to_string(amounts[tier - 1]) + R"(},"unlockLevel":)" +
                                  std::to_string(levels[tier - 1]) + "}"));
  }

  UI_RoomTicket& Ticket(int tier) { return *menu->roomTicketTiers[size_t(tier - 1)]; }

  RoomTiersSelectionMenu* menu = nullptr;
  std::vector<std::string> shown;
  std::vector<MainMenuBtnType> clicks;
  engine::ListenerToken reported;
};

// Level 9 lies between the limits 5 and 10, which leaves tiers 1 and 2 open and tier 3 locked. The
// 600 coins cover the 500 of tier 2.
TEST_F(RoomTiersTest, TicketsLockByLevelAndCheckTheCostBeforeASearch) {
  SignIn(9, 600);
  // Opened before the tickets are known: the widgets stay as they were, then fill.
  menu->Open();
  EXPECT_FALSE(Ticket(1).HasTicket());
  // The menu is already open and Open() is not called again, so the tickets have to notice the
  // filled cache by themselves within the next frame.
  FillTickets();
  Frames(1);
  ASSERT_TRUE(Ticket(3).HasTicket());

  struct Case {
    int tier;
    bool locked;
    std::string cost;
  };
  for (const Case& c : {Case{1, false, "100"}, Case{2, false, "500"}, Case{3, true, "2000"}}) {
    SCOPED_TRACE(c.tier);
    EXPECT_EQ(Ticket(c.tier).IsLocked(), c.locked);
    EXPECT_EQ(Ticket(c.tier).l_cost->text, c.cost);
    EXPECT_EQ(Ticket(c.tier).s_locked->gameObject().activeSelf(), c.locked);
  }
  EXPECT_EQ(Ticket(3).l_requiredLevel->text, "10");

  // A locked Pro tier says so and starts nothing.
  Ticket(3).OnClickPlay();
  EXPECT_EQ(shown, (std::vector<std::string>{"MM_LOCKED_TILL_PRO_LEVEL"}));
  EXPECT_TRUE(clicks.empty());

  // A tier the wallet cannot pay: the error, no search.
  SignIn(9, 50);
  // The list only grows, so it is emptied before each new click. `clicks` needs no clearing, since
  // the refused clicks must add nothing to it.
  shown.clear();
  Ticket(2).OnClickPlay();
  EXPECT_EQ(shown, (std::vector<std::string>{"ERR_111"}));
  EXPECT_TRUE(clicks.empty());

  // An affordable, open tier reports a quick play-now and starts the search.
  SignIn(9, 600);
  shown.clear();
  Ticket(2).OnClickPlay();
  EXPECT_TRUE(shown.empty());
  // One entry for the whole test: the two refused clicks before this one left no report.
  EXPECT_EQ(clicks, (std::vector<MainMenuBtnType>{MainMenuBtnType::QuickPlayNow}));
}

// With 5000 coins the 500 of tier 2 are no obstacle, so level 2 against the required 5 is the one
// reason to refuse. The cache is filled before Open() here, and the lock is right without a frame
// in between.
TEST_F(RoomTiersTest, TheAmateurTierSaysItsOwnLevel) {
  SignIn(2, 5000);
  FillTickets();
  menu->Open();
  ASSERT_TRUE(Ticket(2).IsLocked());
  Ticket(2).OnClickPlay();
  EXPECT_EQ(shown, (std::vector<std::string>{"MM_LOCKED_TILL_AMATURE_LEVEL"}));
}

}  // namespace
