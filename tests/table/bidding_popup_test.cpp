/*
 * Drives the bidding popup inside a table scene. A test opens it with a stage number and option
 * names, advances time past the animations, then reads back the active buttons, the question, the
 * log and the bids captured by the recording requests. Timing matters throughout, because options
 * appear one by one and a chosen bid closes the popup gradually.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "table/bidding_popup.h"
#include "table_scene_fixture.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

using Bid = table_testing::RecordingTableRequests::Bid;

class BiddingPopupTest : public table_testing::TableSceneTest {
 protected:
  BiddingPopup* Popup() { return engine::FindObjectOfType<BiddingPopup>(); }
  engine::GameObject* Button(BiddingType type) { return Popup()->ButtonOf(type); }
  // Counts a button as shown when it is active, even if it is disabled. Being a set, the result
  // says nothing about the order on screen.
  std::set<std::string> Shown() {
    std::set<std::string> names;
    for (const auto& [type, ref] : Popup()->dictBidButtons)
      if (ref && ref->activeSelf()) names.insert(std::string(EnumToString(type)));
    return names;
  }
  bool Enabled(BiddingType type) { return Button(type)->GetComponent<ui::Button>()->isEnabled(); }
  // An empty result stands for a hidden question, so a visible one must have text to be told
  // apart.
  std::string Question() {
    engine::GameObject* question = Popup()->goDoubleFactor.get();
    if (!question->activeSelf()) return "";
    return question->GetComponent<ui::Label>()->text;
  }
  // Looks through inactive children too, since the term is also checked in rows where the Sun
  // button is hidden.
  std::string SunTerm() {
    return Button(BiddingType::Sun)->GetComponentInChildren<ui::Label>(true)->term;
  }
  void Press(BiddingType type) {
    ui::Tap(Button(type));
    Frames(2);
  }
};

TEST_F(BiddingPopupTest, ShowsExactlyTheOfferedOptionsOfEachStage) {
  const std::string mark(BiddingPopup::kQuestionMark);
  // Shown and offered differ on purpose in two places: stage 1 shows Ashkel even when it is not
  // offered, but disabled, and stage 2 holds back the suits until hukum is confirmed. In stage 4
  // the openedClosed flag replaces the doubling question, except when Opened and Closed are
  // themselves the options.
  struct Case {
    int32_t stage;
    std::vector<std::string> offered;
    std::string doubleText;
    bool openedClosed;
    std::set<std::string> shown;
    std::string question;
    std::string sunTerm;
    bool ashkelEnabled;
  } cases[] = {
      {1,
       {"Pass", "Sun", "Hukum"},
       "",
       false,
       {"Pass", "Sun", "Hukum", "Ashkel"},
       "",
       "GP_SUN",
       false},
      {1,
       {"Pass", "Sun", "Hukum", "Ashkel"},
       "",
       false,
       {"Pass", "Sun", "Hukum", "Ashkel"},
       "",
       "GP_SUN",
       true},
      {2,
       {"Wala", "Sun", "ConfirmHukum", "Spade", "Diamond", "Club"},
       "",
       false,
       {"Wala", "Sun", "ConfirmHukum"},
       "",
       "GP_SUN",
       true},
      {3, {"Pass", "Sun"}, "", false, {"Pass", "Sun"}, "", "GP_FORCE_SUN", true},
      {4, {"Pass", "Double"}, "", false, {"Pass", "Double"}, mark + "GP_DOUBLE", "GP_SUN", true},
      {4, {"Pass", "Three"}, "Three", false, {"Pass", "Three"}, mark + "GP_THREE", "GP_SUN", true},
      {4, {"Pass", "Four"}, "Four", false, {"Pass", "Four"}, mark + "GP_FOUR", "GP_SUN", true},
      {4, {"Pass", "Kahwa"}, "Kahwa", false, {"Pass", "Kahwa"}, mark + "GP_KAHWA", "GP_SUN", true},
      {4,
       {"Pass", "Double"},
       "Double",
       true,
       {"Pass", "Double"},
       mark + "GP_OPENED_OR_CLOSED",
       "GP_SUN",
       true},
      {4, {"Opened", "Closed"}, "", true, {"Opened", "Closed"}, "", "GP_SUN", true},
      // The counter's opening in the doubling stage offers nothing and only asks.
      {4, {}, "Kahwa", false, {}, mark + "GP_KAHWA", "GP_SUN", true},
  };
  // One popup serves all rows, so each row also checks that the last one was undone: the
  // GP_FORCE_SUN of stage 3 has to be GP_SUN again in the row after it.
  for (const auto& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + " with " + std::to_string(c.offered.size()) +
                 " options, " + c.doubleText);
    Popup()->Open(c.stage, c.offered, c.doubleText, c.openedClosed);
    Advance(1.5);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Question(), c.question);
    EXPECT_EQ(SunTerm(), c.sunTerm);
    // Rows that do not show Ashkel leave their ashkelEnabled value unchecked.
    if (c.shown.count("Ashkel")) {
      EXPECT_EQ(Enabled(BiddingType::Ashkel), c.ashkelEnabled);
    }
    EXPECT_TRUE(LogContains("stageNum: " + std::to_string(c.stage)));
  }
  // Opening the popup must not send a bid by itself.
  EXPECT_TRUE(requests->bids.empty());
}

TEST_F(BiddingPopupTest, PopsOptionsInOneAfterTheOtherAndSkipsUnknownOnes) {
  // Bogus is no bidding type at all, while First is one without a button; each gets its own log
  // message.
  Popup()->Open(2, {"Pass", "Bogus", "First", "Sun", "Hukum"}, "", false);
  EXPECT_TRUE(LogContains("\"Bogus\" is not known"));
  EXPECT_TRUE(LogContains("First has no button"));
  // Nothing is up at 0.15 s, Pass is by 0.25 s and Sun by 0.35 s. Sun follows one step after Pass
  // although two skipped names stand between them, so skipped options take up no time.
  Advance(0.15);
  EXPECT_TRUE(Shown().empty());
  Advance(0.1);
  EXPECT_EQ(Shown(), (std::set<std::string>{"Pass"}));
  Advance(0.1);
  EXPECT_EQ(Shown(), (std::set<std::string>{"Pass", "Sun"}));
  // A second opening at once shows only its own options.
  Popup()->Open(4, {"Pass", "Double"}, "", false);
  // Hukum had not appeared when the popup was reopened; a pop-in left over from the first opening
  // would show up within this second.
  Advance(1);
  EXPECT_EQ(Shown(), (std::set<std::string>{"Pass", "Double"}));
}

TEST_F(BiddingPopupTest, SendsTheChosenBidAndCloses) {
  struct Case {
    int32_t stage;
    std::vector<std::string> offered;
    BiddingType pressed;
    // Differs from pressed in one row: ConfirmHukum offered without any suit is sent as Pass.
    Bid sent;
  } cases[] = {
      {1,
       {"Pass", "Sun", "Hukum", "Ashkel"},
       BiddingType::Pass,
       {BiddingType::Pass, CardColor::None}},
      {1,
       {"Pass", "Sun", "Hukum", "Ashkel"},
       BiddingType::Ashkel,
       {BiddingType::Ashkel, CardColor::None}},
      {3, {"Pass", "Sun"}, BiddingType::Sun, {BiddingType::Sun, CardColor::None}},
      {2,
       {"Wala", "Sun", "ConfirmHukum"},
       BiddingType::ConfirmHukum,
       {BiddingType::Pass, CardColor::None}},
      {4, {"Pass", "Double"}, BiddingType::Double, {BiddingType::Double, CardColor::None}},
      {4, {"Pass", "Kahwa"}, BiddingType::Kahwa, {BiddingType::Kahwa, CardColor::None}},
      {4, {"Opened", "Closed"}, BiddingType::Closed, {BiddingType::Closed, CardColor::None}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(EnumToString(c.pressed)));
    // Without this the comparison below would also see the bids of earlier rows.
    requests->bids.clear();
    Popup()->Open(c.stage, c.offered, "", false);
    Advance(1);
    Press(c.pressed);
    Press(c.pressed);  // a second press while the popup closes sends nothing
    EXPECT_EQ(requests->bids, std::vector<Bid>{c.sent});
    // Input is already unlocked while the buttons are still on their way out.
    EXPECT_FALSE(Popup()->goLockInput->activeSelf());
    Advance(1.5);
    EXPECT_TRUE(Shown().empty());
  }
}

TEST_F(BiddingPopupTest, HukumIsConfirmedThenItsColourChosen) {
  SceneGeneralManager::Instance()->SetBiddingCard(14);
  Advance(0.2);
  engine::GameObject* bidCard = SceneGeneralManager::Instance()->goBidCard.get();
  ASSERT_TRUE(bidCard);
  EXPECT_TRUE(bidCard->CompareTag(SceneGeneralManager::kBiddingCardTag));
  EXPECT_NEAR(bidCard->transform().localScale().x, 1.3f, 1e-5);
  // Taken before the popup opens, because confirming hukum moves the card aside and choosing a
  // suit must bring it back here.
  const engine::Vector3 middle = bidCard->transform().position();

  Popup()->Open(2, {"Pass", "Sun", "ConfirmHukum", "Heart", "Spade", "Club"}, "", false);
  Advance(1);
  Press(BiddingType::ConfirmHukum);
  // Confirming only leads on to the choice of suit; nothing is sent until one is pressed.
  EXPECT_TRUE(requests->bids.empty());
  Advance(0.2);
  EXPECT_FALSE(Button(BiddingType::ConfirmHukum)->activeSelf());
  EXPECT_TRUE(Popup()->goHukumConfirmed->activeSelf());
  EXPECT_FALSE(Enabled(BiddingType::Sun));
  const engine::Vector3 aside = Popup()->hukumCardPos->position();
  EXPECT_NEAR(bidCard->transform().position().x, aside.x, 1e-4);
  EXPECT_NEAR(bidCard->transform().position().y, aside.y, 1e-4);
  EXPECT_NEAR(bidCard->transform().localScale().x, 1.3f, 1e-5);
  Advance(0.5);
  // Diamond was not offered and stays hidden. Sun is still shown, though disabled, and
  // ConfirmHukum has given way to goHukumConfirmed.
  EXPECT_EQ(Shown(), (std::set<std::string>{"Pass", "Sun", "Heart", "Spade", "Club"}));

  Press(BiddingType::Club);
  // A single bid carries both the confirmation and the suit.
  EXPECT_EQ(requests->bids, (std::vector<Bid>{{BiddingType::ConfirmHukum, CardColor::Club}}));
  Advance(0.2);
  EXPECT_NEAR(bidCard->transform().position().x, middle.x, 1e-4);
  EXPECT_NEAR(bidCard->transform().position().y, middle.y, 1e-4);
  Advance(1.5);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(Popup()->goHukumConfirmed->activeSelf());

  // The taker receives the bidding card, which is then gone.
  SceneGeneralManager::Instance()->MoveBiddingCardToPlayer({1, 0, 0});
  Advance(0.2);
  EXPECT_FALSE(SceneGeneralManager::Instance()->goBidCard);
  // Repeated with no card left, which must do no harm. Index 32 then yields no card, so goBidCard
  // stays empty.
  SceneGeneralManager::Instance()->MoveBiddingCardToPlayer({1, 0, 0});
  SceneGeneralManager::Instance()->SetBiddingCard(32);
  EXPECT_FALSE(SceneGeneralManager::Instance()->goBidCard);
}

}  // namespace

namespace {

TEST_F(BiddingPopupTest, WithoutARunningMatchTheBidIsDroppedAndThePopupCloses) {
  // With no receiver for the bid, the press is logged, and the popup must still unlock input and
  // close as it does after a bid that was sent.
  services::Locator::Remove<TableRequests>();
  Popup()->Open(1, {"Pass", "Sun"}, "", false);
  Advance(1);
  Press(BiddingType::Sun);
  EXPECT_TRUE(LogContains("No match is running to take the table's bid"));
  EXPECT_FALSE(Popup()->goLockInput->activeSelf());
  Advance(1.5);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
