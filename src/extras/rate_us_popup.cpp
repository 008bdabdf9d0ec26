/*
 * Runs the star-rating prompt and the feedback form behind it. A press on a star fills the row up
 * to that star and recounts it, and submitting leads to the store or to the form by that count.
 * The choice not to be asked again is held in a field, written to the preferences by Close and
 * checked by Open. The form sends its text through the SubmitUserReport hook and closes itself
 * when the answer carries no error.
 */
#include "extras/rate_us_popup.h"

#include "account/game_settings.h"
#include "engine/prefs.h"
#include "foundation/game_helper.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/popups_manager.h"
#include "ui/controls.h"
#include "ui/pointer.h"

namespace {
constexpr const char* kDontAskAgainKey = "rating_dontAskAgain";
}

void RateUsPopup::Start() {
  // Until a star is pressed the count is the length of the whole list: with five stars listed,
  // submitting untouched leads to the store.
  _starsCount = static_cast<int>(tog_stars.size());
  if (b_submit)
    b_submit->onClick->Add(
        this, [this] { OnClickSubmit(); }, "OnClickSubmit");
  if (b_later)
    b_later->onClick->Add(
        this, [this] { OnClickLater(); }, "OnClickLater");
  for (auto& star : tog_stars) {
    if (!star) continue;
    auto* listener = ui::EventListener::Get(star->gameObject());
    listener->onPress.AddListener(
        this, [this](engine::GameObject* go, bool pressed) { OnStarClicked(go, pressed); });
    // A click only turns its own star on; the counting is left to the press handler.
    listener->onClick.AddListener(this, [this](engine::GameObject* go) {
      const int index = go->transform().GetSiblingIndex();
      if (index >= 0 && index < static_cast<int>(tog_stars.size()) && tog_stars[index])
        tog_stars[index]->Set(true);
    });
  }
}

void RateUsPopup::OnStarClicked(engine::GameObject* goTog, bool /*isPressed*/) {
  if (!goTog) return;
  const int pressed = goTog->transform().GetSiblingIndex();
  // Pressing the star at index 2 turns on stars 0 to 2 and gives a count of 3. The toggles are
  // read back after being set, and unassigned entries are not counted.
  _starsCount = 0;
  for (int a = 0; a < static_cast<int>(tog_stars.size()); ++a) {
    if (!tog_stars[a]) continue;
    tog_stars[a]->Set(pressed >= a);
    if (tog_stars[a]->value()) ++_starsCount;
  }
}

void RateUsPopup::Open() {
  if (engine::PlayerPrefs::GetInt(kDontAskAgainKey, 0) == 1) return;
  UIPopup::Open();
}

void RateUsPopup::OpenAfter(float seconds) {
  // The call waits under the name "Open", so CancelInvoke("Open") drops it.
  Invoke("Open", seconds, [this] { Open(); });
}

void RateUsPopup::OnClickSubmit() {
  // Set before Close, which writes this field to the preferences.
  _dontAskAgain = true;
  if (_starsCount < 5) {
    if (auto* feedback = MenusRefCache::GetMenu<RatingFeedbackPopup>()) feedback->Open();
  } else if (GameSettings* settings = GameSettings::Instance()) {
    settings->RedirectToStoreURL();
  }
  Close();
}

void RateUsPopup::OnClickLater() {
  _dontAskAgain = tog_dontAskAgain && tog_dontAskAgain->value();
  Close();
}

void RateUsPopup::Close() {
  UIPopup::Close();
  engine::PlayerPrefs::SetInt(kDontAskAgainKey, _dontAskAgain ? 1 : 0);
}

// The default handler answers with an error at once, so the form reports a failure instead of
// waiting for an answer.
services::Hook<void(int32_t reportType, const std::string& reportContent,
                    CustomDelegates::DefaultErrorDelegate del)>
    RatingFeedbackPopup::SubmitUserReport{
        "RatingFeedbackPopup::SubmitUserReport",
        [](int32_t, const std::string&, CustomDelegates::DefaultErrorDelegate del) {
          if (del) del(Error(ErrorType::VantrelError, "ERR_000"));
        }};

void RatingFeedbackPopup::Start() {
  if (b_sendFeedBack)
    b_sendFeedBack->onClick->Add(
        this, [this] { SendFeedBack(); }, "SendFeedBack");
}

void RatingFeedbackPopup::SendFeedBack() {
  PopupsManager* popups = PopupsManager::Instance();
  const std::string text = tf_issueInput ? tf_issueInput->value() : std::string();
  if (!GameHelper::CheckForEmptyText(text, "MSG_ENTER_MORE_DETAILS_CONTACT_US")) return;
  // The loading display gets `_sent` before the report goes out, because the hook may answer
  // during the call itself, as its default does.
  if (popups) popups->ShowLoading(_sent, "MSG_SENDING_MESSAGE", [this] { OnFailedFeedback(); });
  // The answer may come when the form is gone, so the callback holds a Ref and gives up if it has
  // become null.
  engine::Ref<RatingFeedbackPopup> self(this);
  auto answered = [self](const CustomDelegates::ErrorResult& error) {
    RatingFeedbackPopup* popup = self.get();
    if (!popup) return;
    // Fires on success and failure alike, before the outcome is looked at.
    popup->_sent.Invoke();
    if (error) {
      popup->OnFailedFeedback();
      return;
    }
    if (PopupsManager* p = PopupsManager::Instance())
      p->ShowMessage("MSG_THANKS_FOR_SENDING_FEEDBACK", -1, 0.5f);
    // Reached only on success; after a failure the typed text stays for another try.
    popup->ClearInputs();
    popup->Close();
  };
  SubmitUserReport(kReportTypeOther, std::string(kReportPrefix) + text, answered);
}

void RatingFeedbackPopup::OnFailedFeedback() {
  if (PopupsManager* popups = PopupsManager::Instance())
    popups->ShowMessage("MSG_MESSAGE_IS_NOT_SENT_TRY_AGAIN", -1, 1.0f);
}

void RatingFeedbackPopup::ClearInputs() {
  if (tf_issueInput) tf_issueInput->SetValue("");
}
