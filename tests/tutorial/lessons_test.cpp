/*
 * Covers the tutorial from its data to its screens. The first tests read the lesson files and
 * reject damaged ones; the later ones run the manager against a fake back end, the onboarding
 * flags, the highlighting dialogue, the lesson list and the advice screens. Two kinds of state
 * cross between the parts: the static LocalUserLoader::User, which fixtures that set it also
 * clear, and the engine's preferences, through which progress survives a rebuilt manager or
 * loader. Lessons are indexed from 0 in code and shown from 1 in messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/prefs.h"
#include "services/localization.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"
#include "tutorial/helper_dialogue_menu.h"
#include "tutorial/onboarding_manager.h"
#include "tutorial/tutorial_helper.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorials_menu.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;

// Each lesson's file: its step count, its deal, and every dialogue key with both texts.
TEST(LessonFiles, EachLessonIsReadFromItsFileWithItsDealAndTexts) {
  // `taker` is the seat whose full hand must contain the bidding card.
  struct Case {
    int lesson, steps, bidCard, taker;
  };
  // The last row reads: lesson index 3 has 20 steps, turns up card 27, and seat 2 ends up holding
  // it.
  const Case cases[] = {{0, 17, 27, 0}, {1, 21, 5, 0}, {2, 24, 27, 0}, {3, 20, 27, 2}};
  auto tables = services::LocalizationTables::LoadFolder(std::string(BALOOT_TEST_SOURCE_DIR) +
                                                         "/data/localization");
  ASSERT_TRUE(tables);
  // LessonsFolder returns a reference to the setting itself, so this assignment must come before
  // the first Lesson call.
  TutorialHelper::LessonsFolder() = std::string(BALOOT_TEST_SOURCE_DIR) + "/data/tutorials";
  for (const Case& c : cases) {
    SCOPED_TRACE("lesson " + std::to_string(c.lesson + 1));
    auto script = TutorialHelper::Lesson(c.lesson);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->totalStepsNumber(), c.steps);
    EXPECT_EQ(script->biddingCardIndex, c.bidCard);
    // Collects the full hands of all four seats. As a set it drops repeats, so a card dealt to two
    // seats makes the final count fall short.
    std::set<int> dealt;
    for (size_t seat = 0; seat < 4; ++seat) {
      const auto& full = script->handP2[seat];
      // The first deal must be a subset of the seat's full hand, and the bidding card can't be in
      // it because it still lies face up at that point.
      for (int card : script->handP1[seat]) {
        EXPECT_NE(std::find(full.begin(), full.end(), card), full.end()) << card;
        EXPECT_NE(card, c.bidCard);
      }
      dealt.insert(full.begin(), full.end());
    }
    // Four hands of eight with no repeats give 32; one card dealt twice in such a deal would give
    // 31.
    EXPECT_EQ(dealt.size(), 32u);
    const auto& takerHand = script->handP2[size_t(c.taker)];
    EXPECT_NE(std::find(takerHand.begin(), takerHand.end(), c.bidCard), takerHand.end());
    // Every step ends in the one action it waits for, or marks itself done.
    for (size_t i = 0; i < script->steps.size(); ++i) {
      int awaits = 0;
      for (const TutAction& a : script->steps[i].actions) {
        // `rfind(text, 0) == 0` is a prefix test, so "awaitNext" counts and an operation with
        // "await" further inside doesn't. Two waits in one step fail the check just as none does.
        if (a.op.rfind("await", 0) == 0 || a.op == "done") ++awaits;
        if (a.op != "say") continue;
        // Every loaded language is searched for the key, so a text added to only one of them fails
        // and the message names the language that lacks it.
        for (const auto& [code, terms] : tables->terms)
          EXPECT_TRUE(terms.count(a.key)) << a.key << " has no " << code << " text";
      }
      EXPECT_EQ(awaits, 1) << "step " << i + 1;
    }
  }
}

TEST(LessonFiles, AMalformedLessonIsRefusedWithItsReason) {
  // A JSON fragment, not a document: it ends in a comma so that it can be spliced in front of
  // "elements". The hands hold cards 0 to 31 once each, and each first deal is the start of its
  // seat's full hand.
  const std::string hands =
      R"("handP1": [[0,1,2,3,4],[5,6,7,8,9],[10,11,12,13,14],[15,16,17,18,19]],
      "handP2": [[0,1,2,3,4,20,21,22],[5,6,7,8,9,23,24,25],[10,11,12,13,14,26,27,28],
                 [15,16,17,18,19,29,30,31]],)";
  const std::string good = R"({"lesson": 1, "biddingCardIndex": 27, "dealerIndex": 1,
      "nextBidderIndex": 2, )" +
                           hands + R"( "elements": {"a": "element"},
      "steps": [[{"awaitNext": true}]]})";
  // Proves that the shared skeleton parses, so the rejections of the last three cases come from
  // the one value each of them changes.
  EXPECT_EQ(TutorialHelper::ParseLesson(good).totalStepsNumber(), 1);
  // In order: text that isn't JSON, a lesson number of 9 with the other fields absent, a bidding
  // card of 40 when the cards run from 0 to 31, an element of the unknown kind "rocket", and a
  // wait of 3600.
  const std::string cases[] = {
      "not json",
      R"({"lesson": 9})",
      R"({"lesson": 1, "biddingCardIndex": 40, "dealerIndex": 1, "nextBidderIndex": 2, )" + hands +
          R"( "elements": {}, "steps": [[{"awaitNext": true}]]})",
      R"({"lesson": 1, "biddingCardIndex": 27, "dealerIndex": 1, "nextBidderIndex": 2, )" + hands +
          R"( "elements": {"a": "rocket"}, "steps": [[{"awaitNext": true}]]})",
      R"({"lesson": 1, "biddingCardIndex": 27, "dealerIndex": 1, "nextBidderIndex": 2, )" + hands +
          R"( "elements": {}, "steps": [[{"wait": 3600}]]})",
  };
  // The expected type matters: nlohmann's own exceptions derive from std::exception and not from
  // std::runtime_error, so a bare parse error escaping from ParseLesson would fail the first case.
  for (const std::string& text : cases)
    EXPECT_THROW(TutorialHelper::ParseLesson(text), std::runtime_error) << text;
}

// Runs a TutorialManager against a fake back end whose answers are set per test. The manager can
// be replaced mid-test, while the user object and the preferences stay.
class TutorialCompletionTest : public testing_support::EngineTest {
 protected:
  // The back end and the user are in place before StartManager, because a new manager may use both
  // as soon as it starts. A LastTutCompleted of -1 means that no lesson is done, since 0 already
  // stands for the first.
  void SetUp() override {
    backEnd = FakeBrainCloud::Create(engine());
    backEnd->Install(engine());
    LocalUserLoader::User = std::make_shared<User>("me");
    LocalUserLoader::User->Stats->LastTutCompleted = -1;
    StartManager();
  }
  void TearDown() override { LocalUserLoader::User.reset(); }
  // A fresh manager, as after a restart of the program (the preferences stay).
  void StartManager() {
    // The old manager is destroyed and given a frame to go away before its successor is built, so
    // two of them never answer the same user-data event. On the first call the pointer is null and
    // only the frame runs.
    if (manager) engine::Object::Destroy(&manager->gameObject());
    Frames(1);
    Build([&] {
      manager = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    });
    Frames(2);
  }
  // Counts every call of the completion script since SetUp, across restarts, which is why the
  // expected total rises from 1 to 2 below.
  size_t Sent() const { return backEnd->ScriptCalls(TutorialManager::kCompleteScript).size(); }

  std::shared_ptr<FakeBrainCloud> backEnd;
  TutorialManager* manager = nullptr;
};

TEST_F(TutorialCompletionTest, ACompletionIsSentOnceAndAFailedOneIsSentAgainAfterARestart) {
  // The answer is set before the trigger, so the first request meets a failure.
  backEnd->RespondScript(std::string(TutorialManager::kCompleteScript),
                         BrainCloudAnswer::Fail(500, 40001, "down"));
  manager->currentSelectedTutorial = 0;
  manager->ProcessTrainingTutComplete();
  manager->ProcessTrainingTutComplete();  // a second trigger while the answer is due
  Advance(0.5);
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(backEnd->ScriptCalls(TutorialManager::kCompleteScript)[0].ScriptData().dump(),
            R"({"tutorialIndex":"0"})");
  // The preference holds the index of the lesson still to be claimed, here 0, and -1 stands for
  // nothing pending. After the failure it has to stay, as it is the only trace that a new manager
  // can pick up.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pendingClaimTut", -1), 0);
  // Progress moves only on a confirmed answer, so the failed request leaves the user where they
  // were.
  EXPECT_EQ(LocalUserLoader::User->Stats->LastTutCompleted, -1);

  StartManager();
  backEnd->RespondScript(std::string(TutorialManager::kCompleteScript),
                         R"({"reward": {"type": "money", "currency": "coins", "amount": 100}})");
  int rewarded = 0;
  // Adding `lesson + 1` makes lesson 0 count as 1. Adding the bare index would leave the sum at 0
  // whether or not the event fired.
  manager->OnTutorialFirstTimeCompleted.AddListener([&](int32_t lesson) { rewarded += lesson + 1; },
                                                    "test");
  LocalUserLoader::OnUserDataReloaded.Invoke();  // the next start's user data
  Advance(0.5);
  EXPECT_EQ(Sent(), 2u);
  EXPECT_EQ(rewarded, 1);
  // Once the answer succeeds the claim is cleared, otherwise the next user-data event would send
  // it again.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pendingClaimTut", -1), -1);
  EXPECT_EQ(LocalUserLoader::User->Stats->LastTutCompleted, 0);
  EXPECT_EQ(manager->currentSelectedTutorial, -1);

  // Nothing more goes out: not on another start, not for the lesson played again.
  LocalUserLoader::OnUserDataReloaded.Invoke();
  manager->currentSelectedTutorial = 0;
  // LastTutCompleted is already 0, so finishing lesson 0 again sends nothing, yet the selection is
  // still cleared to -1.
  manager->ProcessTrainingTutComplete();
  Advance(0.5);
  EXPECT_EQ(Sent(), 2u);
  EXPECT_EQ(manager->currentSelectedTutorial, -1);
}

class OnboardingKeysTest : public testing_support::EngineTest {};

// The inner scope destroys the first loader, so the second one can't draw on its members and has
// to find the progress in the preferences.
TEST_F(OnboardingKeysTest, ProgressFlagsAndTheStageSurviveARestart) {
  {
    Onboarding::OnboardingLoader loader;
    EXPECT_FALSE(loader.LoadSettings(Onboarding::OnboardingType::TutPart2).IsComplete());
    // The value passed is 5, but the stored flag is expected to be 1: the store keeps complete or
    // not complete, not the amount.
    loader.ChangeSettings(Onboarding::OnboardingType::TutPart2, 5);
    Onboarding::OnboardingStageTracker::Instance().SaveStageProgress(3);
  }
  EXPECT_EQ(engine::PlayerPrefs::GetInt("onboarding_tutPart2"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("onboarding_tutPart1"), 0);
  // Any value other than 0 and 1 is out of the flag's range; 7 must load as complete instead of
  // failing.
  engine::PlayerPrefs::SetInt("onboarding_tutPart3", 7);  // a damaged store
  Onboarding::OnboardingLoader again;
  EXPECT_TRUE(again.LoadSettings(Onboarding::OnboardingType::TutPart2).IsComplete());
  EXPECT_TRUE(again.LoadSettings(Onboarding::OnboardingType::TutPart3).IsComplete());
  EXPECT_FALSE(again.LoadSettings(Onboarding::OnboardingType::TutsEnded).IsComplete());
  EXPECT_EQ(Onboarding::OnboardingStageTracker::Instance().GetCurrentStage(), 3);
}

class HelperDialogueTest : public testing_support::EngineTest {};

// Builds a button panel at depth 3 under a home panel at depth 2, and a dialogue at depth 45 whose
// text sits at 46. Lifting reparents the button and shifts its depth; the reset has to undo both
// and detach the press callback.
TEST_F(HelperDialogueTest, ALiftedObjectStandsAboveTheDimmingAndGoesBackOnReset) {
  HelperDialogueMenu* menu = nullptr;
  engine::GameObject* home = nullptr;
  engine::GameObject* playNow = nullptr;
  ui::Panel* textPanel = nullptr;
  Build([&] {
    home = engine::GameObject::Create("Home");
    home->AddComponent<ui::Panel>()->depth = 2;
    playNow = engine::GameObject::Create("PlayNow", &home->transform());
    playNow->AddComponent<ui::Panel>()->depth = 3;
    playNow->AddComponent<ui::Sprite>();
    playNow->AddComponent<ui::BoxCollider>();
    playNow->AddComponent<ui::Button>();
    engine::GameObject* g = engine::GameObject::Create("HelperDialogueMenu");
    g->AddComponent<ui::Panel>()->depth = 45;
    menu = g->AddComponent<HelperDialogueMenu>();
    // Lifted objects are moved under this transform, which belongs to the menu and therefore draws
    // and moves with it.
    menu->tHighlightParent = &engine::GameObject::Create("Lifted", &g->transform())->transform();
    engine::GameObject* text = engine::GameObject::Create("Text", &g->transform());
    textPanel = text->AddComponent<ui::Panel>();
    textPanel->depth = 46;
    menu->p_dialogueText = textPanel;
  });
  Frames(2);
  menu->Open();
  Advance(1);
  int pressed = 0;
  menu->ShowAndHighlightObject(playNow, false, [&] { ++pressed; });
  ASSERT_EQ(menu->Highlighted(), (std::vector<engine::GameObject*>{playNow}));
  EXPECT_EQ(playNow->transform().parent(), menu->tHighlightParent.get());
  EXPECT_EQ(playNow->GetComponent<ui::Panel>()->depth, 46);  // 3 + (45 - 3) + 1
  // The lifted button now has the text's original depth of 46, so the text must have been raised
  // to stay in front.
  EXPECT_GT(textPanel->depth, 46);
  ui::Tap(playNow);
  Frames(2);
  EXPECT_EQ(pressed, 1);

  menu->ResetAll();
  EXPECT_TRUE(menu->Highlighted().empty());
  EXPECT_EQ(playNow->transform().parent(), &home->transform());
  EXPECT_EQ(playNow->GetComponent<ui::Panel>()->depth, 3);
  // Runs the button's handlers directly, without a tap. The count staying at 1 shows that the
  // reset removed the callback, not merely that the button became unreachable.
  playNow->GetComponent<ui::Button>()->onClick->Execute();
  EXPECT_EQ(pressed, 1);
}

}  // namespace

namespace {

// Assembles the lesson list by hand with four lesson entries, a progress bar and a prologue entry.
// `items` holds plain pointers in creation order, so index i is lesson i; the objects belong to
// the scene.
class TutorialsMenuTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    LocalUserLoader::User = std::make_shared<User>("me");
    Build([&] {
      engine::GameObject* g = engine::GameObject::Create("TutorialsMenu");
      g->AddComponent<ui::Panel>();
      menu = g->AddComponent<TutorialsMenu>();
      engine::GameObject* grid = engine::GameObject::Create("Parts", &g->transform());
      menu->g_tutorialParts = grid->AddComponent<ui::Grid>();
      // Each entry gets its own select button and its lock, completed and reward sprites, since
      // the menu fills in all four entries on loading.
      for (int i = 0; i < 4; ++i) {
        engine::GameObject* part = engine::GameObject::Create("Part", &grid->transform());
        auto* item = part->AddComponent<UI_TrainingItem>();
        engine::GameObject* select = engine::GameObject::Create("Select", &part->transform());
        select->AddComponent<ui::Sprite>();
        item->b_SelectTutorial = select->AddComponent<ui::Button>();
        item->s_locked =
            engine::GameObject::Create("Lock", &part->transform())->AddComponent<ui::Sprite>();
        item->s_completed =
            engine::GameObject::Create("Done", &part->transform())->AddComponent<ui::Sprite>();
        item->s_reward =
            engine::GameObject::Create("Reward", &part->transform())->AddComponent<ui::Sprite>();
        items.push_back(item);
      }
      engine::GameObject* bar = engine::GameObject::Create("Bar", &g->transform());
      menu->pb_tutorialProgress = bar->AddComponent<ui::ProgressBar>();
      menu->cmp_prologueItem =
          engine::GameObject::Create("Prologue", &g->transform())->AddComponent<UI_PrologueItem>();
      menu->cmp_prologueItem->goProgressCircle =
          engine::GameObject::Create("Circle", &g->transform());
    });
    Frames(2);
  }
  void TearDown() override { LocalUserLoader::User.reset(); }
  TutorialsMenu* menu = nullptr;
  std::vector<UI_TrainingItem*> items;
};

TEST_F(TutorialsMenuTest, TheListOpensTheLessonAfterTheLastCompletedOne) {
  struct Case {
    int last;
    float progress;
    const char* locks;  // one letter per lesson: L locked, C completed, O open
  };
  // Each completed lesson adds 0.2, so a last index of 2 means three lessons and 0.6. Four lessons
  // alone would make 0.8; the last row expects 1.0 and is also the one that runs with WelcomeGames
  // at 1.
  const Case cases[] = {{-1, 0.0f, "OLLL"},
                        {0, 0.2f, "COLL"},
                        {1, 0.4f, "CCOL"},
                        {2, 0.6f, "CCCO"},
                        {3, 1.0f, "CCCC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("last completed " + std::to_string(c.last));
    LocalUserLoader::User->Stats->LastTutCompleted = c.last;
    // Varies together with the last lesson: 1 in the final row and 2 in the others. The progress
    // circle below is expected only in that final row.
    LocalUserLoader::User->Stats->WelcomeGames = c.last == 3 ? 1 : 2;
    menu->LoadTrainingTutorialParts();
    EXPECT_FLOAT_EQ(menu->pb_tutorialProgress->value(), c.progress);
    for (size_t i = 0; i < 4; ++i) {
      const Training& t = items[i]->_training;
      // Completed is tested first, so a finished lesson reads as C whatever its lock flag says;
      // only an unfinished one is told apart as L or O.
      const char mark = t.Completed ? 'C' : t.Locked ? 'L' : 'O';
      EXPECT_EQ(mark, c.locks[i]) << "lesson " << i + 1;
      // Only locked lessons have a dead button, so completed ones can be chosen and played again.
      EXPECT_EQ(items[i]->b_SelectTutorial->isEnabled(), !t.Locked);
      EXPECT_EQ(t.RewardID, TutorialHelper::TUT_REWARDS_IDS[i]);
    }
    EXPECT_EQ(menu->cmp_prologueItem->goProgressCircle->activeSelf(), c.last == 3);
    EXPECT_FALSE(menu->cmp_prologueItem->_training.Locked);
  }
}

}  // namespace

namespace {

class AdviceScreensTest : public testing_support::EngineTest {};

// Builds four screens with a shared background: the first three follow lessons, the fourth is the
// closing one. Screens are addressed by position in `tutsScreens`, so the order in which they are
// added decides which one opens.
TEST_F(AdviceScreensTest, AFinishedLessonOffersTheNextAndTheLastCongratulates) {
  Onboarding::OnboardingManager* onboarding = nullptr;
  Onboarding::MMTutsScreensDisplayer* displayer = nullptr;
  std::vector<Onboarding::MMTutsScreen*> screens;
  Build([&] {
    engine::GameObject* g = engine::GameObject::Create("Displayer");
    g->AddComponent<ui::Panel>();
    displayer = g->AddComponent<Onboarding::MMTutsScreensDisplayer>();
    displayer->goTransBG = engine::GameObject::Create("TransBG", &g->transform());
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* s = engine::GameObject::Create("Screen", &g->transform());
      s->AddComponent<ui::Panel>();
      auto* screen = s->AddComponent<Onboarding::MMTutsScreen>();
      // The order fixes the meaning of the positions: `b_actions[0]` is Next and `b_actions[1]` is
      // Home.
      for (const char* name : {"Next", "Home"}) {
        engine::GameObject* b = engine::GameObject::Create(name, &s->transform());
        screen->b_actions.emplace_back(b->AddComponent<ui::Button>());
      }
      displayer->tutsScreens.emplace_back(screen);
      screens.push_back(screen);
    }
    onboarding =
        engine::GameObject::Create("Onboarding")->AddComponent<Onboarding::OnboardingManager>();
    onboarding->cmp_tutsScreensDisplayer = displayer;
  });
  Frames(2);
  // After lessons 1, 2 and 3 (indexes 0 to 2) the manager asks for parts 1 to 3.
  for (int part = 1; part <= 3; ++part) {
    // Parts count from 1 and screens from 0, so part 3 opens `screens[2]`.
    onboarding->DisplayOnboardingTutPart(part);
    EXPECT_TRUE(screens[size_t(part - 1)]->IsOpen) << part;
    EXPECT_TRUE(displayer->goTransBG->activeSelf());
    EXPECT_TRUE(screens[size_t(part - 1)]->ButtonsAssigned());
  }
  // The home action closes the screen and the displayer.
  ui::Tap(screens[0]->b_actions[1].get());
  Frames(2);
  // Closing isn't immediate, so the clock runs on for a second before the screen and the displayer
  // are checked.
  Advance(1);
  EXPECT_FALSE(screens[0]->IsOpen);
  EXPECT_FALSE(displayer->IsOpen);
  // The closing screen opens although the displayer was just closed, and it does so without the
  // background that the three lesson screens use.
  onboarding->DisplayOnboardingTutEnd();
  EXPECT_TRUE(screens[3]->IsOpen);
  EXPECT_FALSE(displayer->goTransBG->activeSelf());
}

}  // namespace
