// Claimed rewards flying to their counters on the engine's manual clock: the program's
// claim effect template, the icons per amount, the counting labels, the jar of a counter
// and the top layer's coins counter that counts up as the icons land.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "foundation/home_menu.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/reward.h"
#include "store/money_entity.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

std::shared_ptr<Reward> Money(Currency currency, double amount) {
  return std::make_shared<Reward>(std::make_shared<MoneyEntity>(currency, amount));
}

class ClaimEffectsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    app::templates::RegisterClaimEffectTemplate();
    Build([&] {
      root = GameObject::Create("UI Root");
      root->SetTag("tag_MainUIRoot");
      GameObject::Create("EffectsRef")->AddComponent<EffectsRef>();
      coins = GameObject::Create("Coins", &root->transform());
      coins->SetTag("tag_coins");
      coinsLabel = coins->AddComponent<ui::Label>();
      coinsLabel->SetText("100");
      coins->AddComponent<UI_LabelCounterEffect>();
      auto* button = GameObject::Create("Claim", &root->transform());
      player = button->AddComponent<ClaimEffectPlayer>();
      CurrencyEffectsSettings settings;
      settings.currency = Currency::coins;
      settings.targetTag = "tag_coins";
      player->playableMoneyEffects.push_back(settings);
    });
    Frames(1);
    player->OnItemReachedDestination.AddListener([this] { ++arrived; });
    player->OnEffectFinished.AddListener([this] { ++finished; });
  }
  std::vector<ClaimEffect*> Effects() const { return engine::FindObjectsOfType<ClaimEffect>(); }

  GameObject* root = nullptr;
  GameObject* coins = nullptr;
  ui::Label* coinsLabel = nullptr;
  ClaimEffectPlayer* player = nullptr;
  int arrived = 0;
  int finished = 0;
};

// The template's thresholds: up to 100 three icons, up to 1000 six, beyond every icon.
TEST_F(ClaimEffectsTest, AClaimedRewardFliesOneIconPerThresholdToItsCounter) {
  struct Case {
    double amount;
    int icons;
  };
  for (const Case c : {Case{50, 3}, Case{100, 3}, Case{250, 6}, Case{5000, ClaimEffect::kItems}}) {
    arrived = finished = 0;
    player->RegisterClaimEffect(Money(Currency::coins, c.amount));
    player->Play();
    ASSERT_EQ(Effects().size(), 1u) << c.amount;
    EXPECT_EQ(Effects().front()->transform().parent(), &root->transform());
    EXPECT_EQ(Effects().front()->claimEffectItems.size(), size_t(ClaimEffect::kItems));
    Advance(3);
    EXPECT_EQ(arrived, c.icons) << c.amount;
    EXPECT_EQ(finished, 1) << c.amount;
    EXPECT_TRUE(Effects().empty()) << "the effect object goes once its icons are in";
  }
}

TEST_F(ClaimEffectsTest, OnlyRewardsWithSettingsAreQueuedAndEachFliesAtOnce) {
  // Gems have no settings here: nothing is queued.
  player->RegisterClaimEffect(Money(Currency::gems, 5));
  EXPECT_TRUE(player->IsEmptyEffects());
  player->RegisterClaimEffect(Money(Currency::coins, 50));
  player->RegisterClaimEffect(Money(Currency::coins, 50));
  EXPECT_FALSE(player->IsEmptyEffects());
  player->Play();
  EXPECT_TRUE(player->IsEmptyEffects());
  EXPECT_EQ(player->effectsStarted, 2);
  EXPECT_EQ(Effects().size(), 2u) << "two effects at the same time";
  Advance(3);
  EXPECT_EQ(arrived, 6);
  EXPECT_EQ(finished, 2);

  // Another source replaces `from` for this play and the later ones.
  GameObject* other = nullptr;
  Build([&] {
    other = GameObject::Create("Other", &root->transform());
    other->transform().SetLocalPosition({300, 0, 0});
  });
  player->RegisterClaimEffect(Money(Currency::coins, 50));
  player->Play(&other->transform());
  EXPECT_EQ(player->from.get(), &other->transform());
  player->RegisterClaimEffect(Money(Currency::coins, 50));
  player->Play();
  EXPECT_EQ(player->from.get(), &other->transform());

  // Without a target to fly to, nothing is made.
  coins->SetTag("Untagged");
  player->RegisterClaimEffect(Money(Currency::coins, 50));
  player->Play();
  EXPECT_EQ(player->effectsStarted, 4);
}

TEST_F(ClaimEffectsTest, ACounterCountsInStepsAwayFromZeroAndSettlesOnItsTarget) {
  struct Case {
    const char* shown;
    const char* target;
    int64_t defaultInitialValue;
    const char* afterFirstStep;
  };
  // With the defaults (1 s, 30 steps a second).
  const Case cases[] = {
      {"0", "101", 0, "4"},             // 101 / 30 rounded up
      {"100", "40", 0, "98"},           // -60 / 30
      {"1,000", "1030", 1000, "1001"},  // not a plain number: from the default
      {"", "-7", 0, "-1"},              // -7 / 30 rounded down
  };
  auto* counter = coins->GetComponent<UI_LabelCounterEffect>();
  for (const Case& c : cases) {
    counter->defaultInitialValue = c.defaultInitialValue;
    coinsLabel->SetText(c.shown);
    SetTextWithCounterEffect(coinsLabel, c.target);
    EXPECT_EQ(coinsLabel->text, c.afterFirstStep) << c.shown << " to " << c.target;
    EXPECT_FALSE(counter->IsTargetReached());
    int updates = 0;
    std::string last = coinsLabel->text;
    for (int frame = 0; frame < 120 && coinsLabel->text != c.target; ++frame) {
      Advance(1.0 / 60);
      if (coinsLabel->text != last) ++updates, last = coinsLabel->text;
    }
    EXPECT_EQ(coinsLabel->text, c.target);
    EXPECT_TRUE(counter->IsTargetReached());
    EXPECT_LE(updates, 30) << "about one update per step";
  }

  // The same number, a text that is no number and a hidden label are shown at once.
  coinsLabel->SetText("12");
  SetTextWithCounterEffect(coinsLabel, "12");
  EXPECT_EQ(coinsLabel->text, "12");
  SetTextWithCounterEffect(coinsLabel, "1.5K");
  EXPECT_EQ(coinsLabel->text, "1.5K");
  coins->SetActive(false);
  SetTextWithCounterEffect(coinsLabel, "500");
  EXPECT_EQ(coinsLabel->text, "500");
}

TEST_F(ClaimEffectsTest, ACountersJarIsOpenWhileIconsFlyToItAndPopsAsEachLands) {
  ClaimJar* jar = nullptr;
  Build([&] { jar = coins->AddComponent<ClaimJar>(); });
  int landed = 0;
  jar->OnItemLanded.AddListener([&] { ++landed; });
  player->RegisterClaimEffect(Money(Currency::coins, 50));  // three icons
  player->Play();
  EXPECT_TRUE(jar->IsOpen());
  Advance(0.6);
  EXPECT_EQ(landed, 0);
  EXPECT_TRUE(jar->IsOpen());
  Advance(0.2);
  EXPECT_GE(landed, 1);
  Advance(3);
  EXPECT_EQ(landed, 4) << "three pops and the close";
  EXPECT_FALSE(jar->IsOpen());

  // A flight cut short (its object gone) still closes the jar.
  player->RegisterClaimEffect(Money(Currency::coins, 50));
  player->Play();
  ASSERT_TRUE(jar->IsOpen());
  engine::Object::Destroy(&Effects().front()->gameObject());
  Frames(1);
  EXPECT_FALSE(jar->IsOpen());
}

// The top layer's coins counter, wired as the menu scene wires it: a claim's coins are
// granted as their icons set off, and the counter counts up to the new balance only once
// the first icon lands.
TEST_F(ClaimEffectsTest, TheTopLayersCoinsCountUpWhenTheirIconsLand) {
  auto user = std::make_shared<User>("me");
  user->Wallet = std::make_shared<Wallet>();
  for (auto [currency, amount] :
       {std::pair{Currency::coins, 100.0}, std::pair{Currency::gems, 7.0}})
    user->Wallet->OwnedMoney[currency] = std::make_shared<MoneyEntity>(currency, amount);
  LocalUserLoader::User = user;
  StaticLayerMenu* layer = nullptr;
  ui::Label* gemsLabel = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("StaticLayerMenu", &root->transform());
    g->AddComponent<ui::Panel>();
    auto counter = [&](const char* name, const char* tag, ui::Label** label) {
      auto* button = app::templates::AddButton(g->transform(), name, 5, label);
      (*label)->gameObject().AddComponent<UI_LabelCounterEffect>();
      button->gameObject().SetTag(tag);
      return button;
    };
    ui::Label* coinsText = nullptr;
    ui::Button* coinsButton = counter("Coins", "tag_coinsCounter", &coinsText);
    ui::Button* gemsButton = counter("Gems", "tag_gemsCounter", &gemsLabel);
    layer = g->AddComponent<StaticLayerMenu>();
    layer->_enableInAwake = true;
    layer->b_coins = coinsButton;
    layer->b_gems = gemsButton;
    layer->coinsJar = coinsButton->gameObject().AddComponent<ClaimJar>();
    layer->gemsJar = gemsButton->gameObject().AddComponent<ClaimJar>();
    coinsLabel = coinsText;
    player->playableMoneyEffects.front().targetTag = "tag_coinsCounter";
  });
  layer->Open();
  Advance(1.5);
  ASSERT_EQ(coinsLabel->text, "100");
  ASSERT_EQ(gemsLabel->text, "7");

  auto reward = Money(Currency::coins, 250);
  player->RegisterClaimEffect(reward);
  player->Play();
  user->Wallet->UpdateMoneyBy(std::dynamic_pointer_cast<MoneyEntity>(reward->Entity));
  user->Wallet->OverwriteMoney(Currency::gems, 9);  // no icons fly there: at once
  ASSERT_DOUBLE_EQ(user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 350);
  Advance(0.6);
  EXPECT_EQ(coinsLabel->text, "100") << "held while the icons fly";
  EXPECT_EQ(gemsLabel->text, "9");
  Advance(0.15);
  EXPECT_NE(coinsLabel->text, "100") << "counting once the first icon is in";
  EXPECT_NE(coinsLabel->text, "350");
  Advance(2);
  EXPECT_EQ(coinsLabel->text, "350");
  EXPECT_FALSE(layer->coinsJar->IsOpen());
  LocalUserLoader::User.reset();
}

}  // namespace
