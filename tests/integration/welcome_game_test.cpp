#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "account/bc_config.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/wallet.h"
#include "app/autoplay/screen.h"
#include "app/autoplay/table_autoplayer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "foundation/question_popup.h"
#include "foundation/settings_manager.h"
#include "integration/program_run_fixture.h"
#include "progression/rewards_anim_menu.h"
#include "services/braincloud/client.h"
#include "services/braincloud/operations.h"
#include "store/ui_virtual_entity.h"
#include "table/t_emojies_manager.h"
#include "table/ui_game_play_manager.h"
#include "table/win_lose_menu.h"
#include "tutorial/end_game_vizudo_menu.h"
#include "tutorial/helper_dialogue_menu.h"
#include "tutorial/onboarding_home_menu.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/vizudo_welcome_menu.h"
#include "tutorial/welcome_gamplay_manager.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace integration {
namespace {

namespace screen = app::autoplay::screen;

// The card the local server's welcome game script turns up: the jack of hearts (suit 0,
// rank 5).
constexpr int32_t kScriptedBiddingCard = 5;
// What the local server's welcome game pays a new account (coins), and what the host shows
// of it.
constexpr double kWelcomeCoins = 3000;
constexpr const char* kShownWelcomeReward = "x4000";
// Frames the host's reward step is given to draw its card.
constexpr int kRewardWaitFrames = 600;

// How long the welcome game may take on the wall clock; BALOOT_TEST_TIME_SCALE stretches it
// for slower builds.
double WelcomeLimitSeconds() {
  const char* scale = std::getenv("BALOOT_TEST_TIME_SCALE");
  const double factor = scale ? std::atof(scale) : 1.0;
  return 240 * (factor >= 1 ? factor : 1.0);
}

// A fresh install against the local server, played as a person would: the home screen's
// invitation starts the welcome game, the table is played through taps on what it shows,
// and the host's dialogue at the end leads back home.
class WelcomeGameRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (IsSkipped()) return;
    StartServer({"--testing", "--seed", "7", "--fill-seconds", "1", "--room-time-scale", "0.05"});
  }

  // Taps the object when a touch would reach it.
  static bool TapReachable(engine::GameObject* object) {
    if (!object || !screen::Reachable(object)) return false;
    ui::Tap(object);
    return true;
  }
  template <class C>
  static bool TapReachable(const engine::Ref<C>& component) {
    return component && TapReachable(&component->gameObject());
  }

  // The welcome menu of the home screen's queue, when it is open.
  static VizudoWelcomeMenu* WelcomeInvitation() {
    auto* menu = engine::FindObjectOfType<VizudoWelcomeMenu>(true);
    return menu && menu->IsOpen ? menu : nullptr;
  }

  // The home onboarding, when it is open.
  static Onboarding::OnboardingHomeMenu* HomeOnboarding() {
    auto* menu = engine::FindObjectOfType<Onboarding::OnboardingHomeMenu>(true);
    return menu && menu->IsOpen ? menu : nullptr;
  }

  // Next on every home step, then the play-now step's way out.
  void WalkTheHomeOnboarding() {
    ASSERT_TRUE(PumpUntil([] { return HomeOnboarding() != nullptr; }))
        << "the home onboarding does not follow the welcome game";
    Onboarding::OnboardingHomeMenu* menu = HomeOnboarding();
    int nexts = 0;
    int cooldown = 0;
    ASSERT_TRUE(PumpUntil([&] {
      if (cooldown > 0) {
        --cooldown;
        return false;
      }
      if (HomeOnboarding()) {
        const int32_t step = menu->currentOnboardingPart;
        if (step >= 0 && step < int32_t(menu->OnboardingScreenParts.size()) &&
            TapReachable(menu->OnboardingScreenParts[size_t(step)].NextButton)) {
          ++nexts;
          cooldown = 10;
        }
        return false;
      }
      return true;
    })) << "the home steps did not end";
    EXPECT_EQ(nexts, int(menu->OnboardingScreenParts.size()));
    Onboarding::OnboardingPlayNow* playNow = menu->playNowOnboarding.get();
    ASSERT_NE(playNow, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return TapReachable(playNow->roomTicketPart.SkipButton); }))
        << "the play-now step does not offer its way out";
    EXPECT_TRUE(PumpUntil([&] { return !playNow->IsOpen; }, 30));
  }

  // Gives the signed-in account a good on the server, and the phone its copy.
  void GrantOnTheServer(const std::string& defId) {
    auto bc = BrainCloud::BCConfig::AppClient();
    ASSERT_TRUE(bc);
    bool granted = false;
    bc->scripts().Run(
        "root/testing/grantItem", nlohmann::json{{"defId", defId}, {"quantity", 1}}.dump(),
        [&](const std::string&) { granted = true; },
        [&](int, int, const std::string& error) {
          ADD_FAILURE() << error;
          granted = true;
        });
    ASSERT_TRUE(PumpUntil([&] { return granted; }));
    bool reloaded = false;
    LocalUserLoader::Instance()->ReloadUserData(
        [&] { reloaded = true; }, false,
        [&](const CustomDelegates::ErrorResult&) { reloaded = true; });
    ASSERT_TRUE(PumpUntil([&] { return reloaded; }));
  }

  int WelcomeGamesOnTheServer() const {
    return LocalUserLoader::User && LocalUserLoader::User->Stats
               ? LocalUserLoader::User->Stats->WelcomeGames
               : -1;
  }

  struct Run {
    // Skip the game once the table is dealt, confirming the question.
    bool skip = false;
    bool skipped = false;
    bool nextTapped = false;
    bool choiceMade = false;
    bool dialogueShown = false;
    int choicesOffered = 0;
    // What the script reached on the local server's scripted deal.
    int biddingCard = -1;
    bool kahwaAnswered = false;
    std::set<int32_t> thrownEmojis;
    bool skipHiddenInTheEighthTrick = false;
    // The host's reward step: the amount its first card shows ("" when none came), and the
    // phone's coins while it shows.
    std::string shownReward;
    double coinsAtTheReward = -1;
    int rewardWaitFrames = 0;
  };

  static double Coins() {
    const auto& user = LocalUserLoader::User;
    return user && user->Wallet ? user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins) : -1;
  }

  // The host's first reward card, once the reward menu has drawn it.
  static UI_VirtualEntity* FirstRewardCard(EndGameVizudoMenu& host) {
    RewardsAnimMenu* menu = host.gameCongratsMenu.get();
    if (!menu || !menu->IsOpen || !menu->g_rewards) return nullptr;
    for (engine::Transform* child : menu->g_rewards->transform().children())
      if (child->gameObject().activeSelf() && child->gameObject().name() == "Reward_00")
        return child->gameObject().GetComponent<UI_VirtualEntity>();
    return nullptr;
  }

  // The script's reactions seen so far: the Kahwa answer (its event, raised when the Kahwa
  // hold ends), the thrown emojis of tricks 3 and 5, and the skip button leaving in trick 8.
  static void WatchTheScript(WelcomeGamplayManager& table, Run& run,
                             std::shared_ptr<engine::Event<>>& kahwaEvent) {
    if (table._biddingCardIndex >= 0) run.biddingCard = table._biddingCardIndex;
    if (table.onKahwaTaken && table.onKahwaTaken != kahwaEvent) {
      kahwaEvent = table.onKahwaTaken;
      kahwaEvent->AddListener([&run] { run.kahwaAnswered = true; });
    }
    if (auto* emojis = TEmojiesManager::Instance())
      for (int32_t emoji : {8, 9, 21})
        if (size_t(emoji) < emojis->EmojiPrefabs.size() &&
            emojis->EmojiInstances.count(emojis->EmojiPrefabs[size_t(emoji)].name))
          run.thrownEmojis.insert(emoji);
    if (table.lastTricksCounter == 7 && table.b_skip && !table.b_skip->gameObject().activeSelf())
      run.skipHiddenInTheEighthTrick = true;
  }

  // Plays the welcome game from its table to the home screen.
  void PlayTheWelcomeGame(Run& run) {
    app::autoplay::TableAutoPlayer::Plan plan;
    plan.claimSawa = false;
    plan.callCheat = false;
    app::autoplay::TableAutoPlayer player(plan);
    int cooldown = 0;
    bool choiceWasOpen = false;
    std::shared_ptr<engine::Event<>> kahwaEvent;
    const bool home = PumpUntil(
        [&] {
          if (ActiveScene() == "MenuScene") return true;
          auto* table = engine::FindObjectOfType<WelcomeGamplayManager>(true);
          if (!table) return false;
          if (!run.skip) WatchTheScript(*table, run, kahwaEvent);
          if (cooldown > 0) {
            --cooldown;
            return false;
          }
          auto tapped = [&](bool done) {
            if (done) cooldown = 10;
            return done;
          };
          if (run.skip && !run.skipped) {
            if (tapped(TapReachable(table->b_skip))) return false;
            for (QuestionPopup* question : engine::FindObjectsOfType<QuestionPopup>(false))
              if (question->IsOpen && tapped(TapReachable(question->b_confirm))) {
                run.skipped = true;
                return false;
              }
          }
          // The opening conversation: its next button cuts a line short.
          if (tapped(TapReachable(table->b_fullScreenNext))) {
            run.nextTapped = true;
            return false;
          }
          // The card-play choice: tapping, as the table player plays.
          CardPlayOptionsMenu* choice = table->cardPlayOptionsMenu.get();
          const bool choiceOpen = choice && choice->IsOpen;
          if (choiceOpen && !choiceWasOpen) ++run.choicesOffered;
          choiceWasOpen = choiceOpen;
          if (choiceOpen) {
            if (tapped(TapReachable(choice->b_cardTapOption))) run.choiceMade = true;
            return false;
          }
          // The host's dialogue after the result screen.
          EndGameVizudoMenu* host = table->_endGameVizudoMenu.get();
          if (host && host->IsOpen) {
            run.dialogueShown = true;
            // The reward step waits for its card (a while at most: a missing card fails
            // below rather than here).
            if (host->CurrentStep() == 3 && run.shownReward.empty() &&
                ++run.rewardWaitFrames < kRewardWaitFrames) {
              UI_VirtualEntity* card = FirstRewardCard(*host);
              if (!card || !card->l_amount) return false;
              run.shownReward = card->l_amount->text;
              run.coinsAtTheReward = Coins();
            }
            for (const auto* next : {&host->b_fullScreenNextPart11, &host->b_later,
                                     &host->b_fullScreenNextPart2, &host->b_fullScreenNextPart3})
              if (tapped(TapReachable(*next))) return false;
            return false;
          }
          // The result screen's exit opens the host's dialogue.
          auto* hud = UIGamePlayManager::Instance();
          if (hud && hud->winLoseScreen && hud->winLoseScreen->IsOpen()) {
            tapped(TapReachable(hud->winLoseScreen->b_exit));
            return false;
          }
          if (!run.skip) player.Step();
          return false;
        },
        WelcomeLimitSeconds());
    if (!home || !run.dialogueShown) {
      // The client's last words, to tell where it stopped.
      const auto& entries = engine::Logger::Instance().Entries();
      for (size_t i = entries.size() > 40 ? entries.size() - 40 : 0; i < entries.size(); ++i)
        std::cout << "  log: " << entries[i].message << "\n";
    }
    ASSERT_TRUE(home) << "stuck in " << ActiveScene() << " after " << player.cardsPlayed
                      << " cards";
    ASSERT_TRUE(run.dialogueShown) << "back home without the host's dialogue";
  }
};

TEST_F(WelcomeGameRunTest, AFreshInstallPlaysTheWelcomeGameOnceAndLaterStartsGoHome) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  ASSERT_TRUE(PumpUntil([] { return WelcomeInvitation() != nullptr; }))
      << "the home screen does not invite a new user into the welcome game";
  EXPECT_TRUE(TutorialManager::IsFirstTimeVizudoGame());
  const double coins = Coins();
  ASSERT_GE(coins, 0);
  ASSERT_TRUE(PumpUntil([] { return TapReachable(WelcomeInvitation()->b_startWelcomeGame); }));
  ASSERT_TRUE(ReachesScene("WelcomeGameScene")) << "stuck in " << ActiveScene();

  Run run;
  ASSERT_NO_FATAL_FAILURE(PlayTheWelcomeGame(run));
  // Without the rename ticket the host welcomes the user back and shows no reward; the
  // result screen gave the phone what the server paid.
  EXPECT_EQ(run.shownReward, "");
  EXPECT_DOUBLE_EQ(Coins(), coins + kWelcomeCoins);
  EXPECT_TRUE(run.nextTapped);
  EXPECT_TRUE(run.choiceMade);
  EXPECT_EQ(run.choicesOffered, 1);
  // The local server deals the scripted hand (the jack of hearts turned up) and its
  // computer players bid the Kahwa; every trick reaction of the script is reached.
  EXPECT_EQ(run.biddingCard, kScriptedBiddingCard);
  EXPECT_TRUE(run.kahwaAnswered) << "no Kahwa bid was answered";
  EXPECT_EQ(run.thrownEmojis, (std::set<int32_t>{8, 9, 21}));
  EXPECT_TRUE(run.skipHiddenInTheEighthTrick);
  // The choice is the settings' card-play preference.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingsManager::CARD_CONT_KEY, -1),
            static_cast<int>(CardPlayController::Tabbing));
  EXPECT_FALSE(TutorialManager::IsFirstTimeVizudoGame());
  // Home again, the invitation is not made once more: the home onboarding follows, and
  // its steps lead to the play-now step, whose way out ends it.
  ASSERT_NO_FATAL_FAILURE(WalkTheHomeOnboarding());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Onboarding::OnboardingHomeMenu::PPKEY_HOME_MENU, 0), 1);
  EXPECT_EQ(WelcomeInvitation(), nullptr);
  EXPECT_FALSE(PumpUntil([] { return WelcomeInvitation() != nullptr || HomeOnboarding(); }, 3));

  // The next start (the server's count, read at sign-in) goes straight home.
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  ASSERT_TRUE(PumpUntil([&] { return WelcomeGamesOnTheServer() >= 0; }));
  EXPECT_EQ(WelcomeGamesOnTheServer(), 1);
  // The account was paid once, on the server.
  EXPECT_DOUBLE_EQ(Coins(), coins + kWelcomeCoins);
  EXPECT_FALSE(PumpUntil([] { return WelcomeInvitation() != nullptr || HomeOnboarding(); }, 4));

  // Without the phone's own record (a reinstall keeps only the device's sign-in), the
  // account's count on the server still decides.
  engine::PlayerPrefs::DeleteKey(TutorialManager::PPKEY_PLAYED_WELCOME_GAME);
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  EXPECT_TRUE(TutorialManager::IsFirstTimeVizudoGame());
  EXPECT_FALSE(PumpUntil([] { return WelcomeInvitation() != nullptr; }, 3));
}

// A skip, confirmed, clears the table; the server plays the rest for the user, and the
// result screen and the host's dialogue still lead home. The skip counts on the server.
TEST_F(WelcomeGameRunTest, ASkippedWelcomeGameStillEndsWithTheHostsDialogueAndCounts) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  ASSERT_TRUE(PumpUntil([] { return WelcomeInvitation() != nullptr; }));
  ASSERT_TRUE(PumpUntil([] { return TapReachable(WelcomeInvitation()->b_startWelcomeGame); }));
  ASSERT_TRUE(ReachesScene("WelcomeGameScene")) << "stuck in " << ActiveScene();
  Run run;
  run.skip = true;
  ASSERT_NO_FATAL_FAILURE(PlayTheWelcomeGame(run));
  EXPECT_TRUE(run.skipped);
  EXPECT_TRUE(run.dialogueShown);
  EXPECT_FALSE(TutorialManager::IsFirstTimeVizudoGame());
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  ASSERT_TRUE(PumpUntil([&] { return WelcomeGamesOnTheServer() >= 0; }));
  EXPECT_EQ(WelcomeGamesOnTheServer(), 1);
}

// A new user holding the rename ticket is asked for a name (later: none), welcomed and
// shown the welcome reward: the server's 3000 coins as the host's 4000, while the phone
// holds what was paid. A skipped game pays it too, and the account is paid once.
TEST_F(WelcomeGameRunTest, WithTheRenameTicketTheHostShowsTheWelcomeRewardPaidOnce) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  ASSERT_NO_FATAL_FAILURE(GrantOnTheServer(EndGameVizudoMenu::kRenameTicket));
  const double coins = Coins();
  ASSERT_GE(coins, 0);
  ASSERT_TRUE(PumpUntil([] { return WelcomeInvitation() != nullptr; }));
  ASSERT_TRUE(PumpUntil([] { return TapReachable(WelcomeInvitation()->b_startWelcomeGame); }));
  ASSERT_TRUE(ReachesScene("WelcomeGameScene")) << "stuck in " << ActiveScene();
  Run run;
  run.skip = true;
  ASSERT_NO_FATAL_FAILURE(PlayTheWelcomeGame(run));
  EXPECT_TRUE(run.skipped);
  EXPECT_EQ(run.shownReward, kShownWelcomeReward);
  EXPECT_DOUBLE_EQ(run.coinsAtTheReward, coins + kWelcomeCoins);

  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  ASSERT_TRUE(PumpUntil([&] { return WelcomeGamesOnTheServer() >= 0; }));
  EXPECT_EQ(WelcomeGamesOnTheServer(), 1);
  EXPECT_DOUBLE_EQ(Coins(), coins + kWelcomeCoins);
}

// Putting the welcome game off shows the main-menu walkthrough instead: its four steps go
// one by one through the helper's full-screen button and the last one closes it; the home
// onboarding does not open over it, and the next start invites the user again.
TEST_F(WelcomeGameRunTest, PuttingTheWelcomeGameOffRunsTheMainMenuWalkthrough) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  ASSERT_TRUE(PumpUntil([] { return WelcomeInvitation() != nullptr; }));
  ASSERT_TRUE(PumpUntil([] { return TapReachable(WelcomeInvitation()->b_closeFromAnyWhere); }));
  auto* walkthrough = TutMainMenuScenario::Instance();
  ASSERT_NE(walkthrough, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return walkthrough->Running(); }, 30))
      << "putting the welcome game off does not start the walkthrough";
  HelperDialogueMenu* helper = walkthrough->cmp_DialogueMenu.get();
  ASSERT_NE(helper, nullptr);
  int nexts = 0;
  int cooldown = 0;
  bool onboardingOverIt = false;
  ASSERT_TRUE(PumpUntil([&] {
    onboardingOverIt |= HomeOnboarding() != nullptr;
    if (!walkthrough->Running()) return true;
    if (cooldown > 0) {
      --cooldown;
      return false;
    }
    // One press per step, once the step's text is up.
    if (helper->IsOpen && walkthrough->StepsRun() == nexts + 1 &&
        TapReachable(helper->b_fullScreenNext)) {
      ++nexts;
      cooldown = 60;
    }
    return false;
  })) << "the walkthrough did not end";
  EXPECT_EQ(nexts, TutMainMenuScenario::STEPS_NUMBER);
  EXPECT_EQ(walkthrough->StepsRun(), TutMainMenuScenario::STEPS_NUMBER);
  EXPECT_TRUE(PumpUntil([&] { return !helper->IsOpen; }, 30)) << "the last step leaves it open";
  EXPECT_FALSE(PumpUntil([&] { return HomeOnboarding() != nullptr; }, 3));
  EXPECT_FALSE(onboardingOverIt);

  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  EXPECT_TRUE(PumpUntil([] { return WelcomeInvitation() != nullptr; }))
      << "a welcome game put off is offered again";
}

}  // namespace
}  // namespace integration
