#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/match_enums.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "tutorial/tutorial_helper.h"

class BiddingPopup;
class DeckCreatedData;
class Hand;

// A lesson script on the tutorial table: it runs one step at a time ("Step_" + number),
// refuses a step while the one before is still running, and ends the lesson after its last
// step. The steps are the lesson file's actions; they set up and deal the fixed hands, show
// the overlay elements, open the table's bidding popup for show, play the puppets' cards
// and wait for the one action each step asks of the user.
class Tut_Scenario : public engine::Component {
 public:
  static constexpr float kRightCardResume = 0.35f;

  // The lesson's script, set in the scene.
  std::shared_ptr<const LessonScript> script;
  int32_t totalStepsNumber = 0;
  engine::Ref<TutDialogue> tutDialogue;
  engine::Ref<TutDialogue> tutDialogueLong;
  engine::Ref<TutDialogue> tutDialogueThird;
  engine::Ref<TutElement> tutFullScreenNextBtn;
  engine::Ref<TutTransBg> tutTransBg;
  // The seat displays' avatars, by table index.
  std::array<engine::Ref<TutAvatar>, 4> tutAvatars{};
  // The lesson's own overlay elements, by the names its file gives them.
  std::map<std::string, engine::Ref<TutElement>> elements;
  bool proccessingStep = false;
  engine::Ref<BiddingPopup> cmp_biddingPopup;
  // Ends the partner's face emoji that a step shows until further notice.
  engine::Event<> OnEndEmoji;

  void Start() override;

  virtual void RunStep(int32_t stepNum);
  virtual void InitGameScenarioData(const DeckCreatedData& deckData);
  void EndStepProcess() { proccessingStep = false; }
  void DisplayTutEnd();
  void CloseVs();
  void DistributeBiddingCards(const DeckCreatedData& deckData);
  void DefineBiddingDistributeRemainingCards(CardColor trump, int32_t bidderIndex,
                                             PlayerPos bidderPos, int32_t bidCardTakerIndex,
                                             const std::array<std::vector<int32_t>, 4>& hands);
  void WinTrickForPlayer(int32_t playerIndex);
  void RemoveHandCardsListeners(int32_t index);
  void HideAll();

  // The element of that name ("short", "long", "third", "next", "bg" or the lesson's own).
  TutElement* Element(const std::string& name) const;
  // The user's hand.
  static Hand* UserHand();

 private:
  engine::Routine Perform(std::vector<TutAction> actions, bool endsStep);
  // One action that needs no waiting; false for an action this lesson cannot run.
  bool Do(const TutAction& action);
  void CardChoice(const TutAction& action);
  void Choice(const TutAction& action);
  engine::Routine ResumePlayRightCard(int32_t index);
  engine::Routine Branch(std::vector<TutAction> actions);
  int32_t _branches = 0;
};

class Tut_1_Scenario : public Tut_Scenario {};
class Tut_2_Scenario : public Tut_Scenario {};
class Tut_3_Scenario : public Tut_Scenario {};
class Tut_4_Scenario : public Tut_Scenario {};
