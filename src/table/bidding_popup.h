#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/match_enums.h"
#include "engine/game_object.h"
#include "engine/routine.h"

namespace ui {
class Label;
}

// The panel of bid buttons the local player bids with. It shows exactly the options the
// server offered, popping them in one after the other, runs the two-step Hukum choice
// (confirm Hukum, then pick a colour), asks the doubling-chain question in the doubling
// stage, and sends the chosen bid to the match flow.
//
// Every bid button's object is named with a one-character prefix, "_" and the member name
// of its BiddingType ("b_Sun"); it carries a button and a scale tween, the Sun button
// also a position tween and a label child.
class BiddingPopup : public engine::Component {
 public:
  static constexpr std::string_view kQuestionMark = "\xd8\x9f";  // the Arabic "؟"
  static constexpr std::string_view kForceSunTerm = "GP_FORCE_SUN";
  static constexpr std::string_view kOpenedOrClosed = "OPENED_OR_CLOSED";
  static constexpr float kOpenWait = 0.2f;
  static constexpr float kStep = 0.1f;
  static constexpr float kCardFlight = 0.1f;

  // Wire the buttons when the component wakes.
  bool autoAssignButtons = true;
  // Off on the tutorial table, where the popup is shown for show: a bid button sends
  // nothing (the lesson's pointer is the control the user taps).
  bool sendsBids = true;
  engine::Ref<engine::GameObject> goBiddingBackground;
  engine::Ref<engine::GameObject> goLockInput;
  engine::Ref<engine::GameObject> goHukumConfirmed;
  engine::Ref<engine::GameObject> goDoubleFactor;
  std::vector<engine::Ref<engine::GameObject>> goBidButtons;
  engine::Ref<engine::Transform> hukumCardPos;
  std::map<BiddingType, engine::Ref<engine::GameObject>> dictBidButtons;

  int32_t _currentStageNum = 0;
  std::vector<BiddingType> _currentAvailOptions;
  std::vector<BiddingType> _currentAvailColors;
  std::string _currentDoubleText;
  bool _openedClosedQuestion = false;

  void Awake() override;

  // The server's opening. Stages: 1 first bidding round, 2 second round, 3 a stage in
  // which Sun can be forced, 4 the doubling stage. An option that is no bid name, or that
  // has no button, is logged and left out.
  void Open(int32_t stageNum, const std::vector<std::string>& availOptions,
            const std::string& doubleText, bool openedClosedQuestion);
  // The lessons' opening: every option at once, the stage kept.
  void Open(const std::vector<std::string>& availOptions, const std::string& doubleText);
  void Close();
  // The Hukum confirmation: the panel slides aside and the offered colours pop in.
  void ShowMiddleColors();
  // Undoes the colour-choice layout.
  void CloseHukumTany();
  // Click handler of every bid button.
  void ChooseBidding(engine::GameObject* button);
  void Reset();
  void Animate(bool open);
  static bool IsColor(std::string_view name);
  void AssignButtonsEvents();
  static void ToggleObjectsVisiblity(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                     bool visible);

  // The button of a bid, or null.
  engine::GameObject* ButtonOf(BiddingType type) const;
  // Whether the popup is open or opening (the background shown and not closing).
  bool IsOpen() const { return _open; }

 private:
  void SortOptions(const std::vector<std::string>& availOptions);
  engine::Routine OpenRoutine();
  engine::Routine HukumRoutine();
  engine::Routine CloseRoutine();
  void RepositionOptions();
  void ShowQuestion(const std::string& subject);
  void PlayScale(BiddingType type, bool forward);
  void PlayChildrenPositions(bool forward);
  void FlyBiddingCard(engine::Vector3 target);
  ui::Label* QuestionLabel() const;
  bool _open = false;
};
