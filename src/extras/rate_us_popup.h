#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/menu.h"
#include "foundation/ui_popup.h"
#include "services/hook.h"

namespace ui {
class InputField;
class Toggle;
}  // namespace ui

// The star-rating prompt. Five stars lead to the store page, fewer to the feedback form;
// "later" may ask never to be asked again, and submitting always does.
class RateUsPopup : public UIPopup {
 public:
  // The stars in the order of their objects: a star's sibling index is its number - 1.
  std::vector<engine::Ref<ui::Toggle>> tog_stars;
  engine::Ref<ui::Toggle> tog_dontAskAgain;
  engine::Ref<ui::Button> b_submit;
  engine::Ref<ui::Button> b_later;
  bool _dontAskAgain = false;
  int _starsCount = 0;

  void Start() override;
  void Open() override;
  void Close() override;
  // Opens `seconds` from now (through Open, so the stored choice still decides).
  void OpenAfter(float seconds);

  void OnStarClicked(engine::GameObject* goTog, bool isPressed);
  void OnClickSubmit();
  void OnClickLater();
};

// The feedback form behind fewer than five stars; its text goes to the back end as a
// user report.
class RatingFeedbackPopup : public Menu {
 public:
  engine::Ref<ui::InputField> tf_issueInput;
  engine::Ref<ui::Button> b_sendFeedBack;

  static constexpr const char* kReportPrefix = "MSG_SUBJECT: RATING_FEEDBACK MSG_CONTENT: ";
  static constexpr int32_t kReportTypeOther = 0;

  // Sends a user report to the back end; installed by the reports manager. Without one a
  // report fails.
  static services::Hook<void(int32_t reportType, const std::string& reportContent,
                             CustomDelegates::DefaultErrorDelegate del)>
      SubmitUserReport;

  void Start() override;
  void SendFeedBack();
  void OnFailedFeedback();
  void ClearInputs();

 private:
  engine::Event<> _sent;
};
