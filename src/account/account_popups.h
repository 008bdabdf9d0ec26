#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/error.h"
#include "foundation/menu.h"
#include "foundation/ui_popup.h"

namespace ui {
class InputField;
class Toggle;
}  // namespace ui
class Cost;
class UI_BuyButton_Legacy;
class VGood;

// Renames the user for one rename ticket, buying one first when the user has none; in
// the onboarding it also asks for the gender. The new name is sent only once the ticket
// has been used up.
class ChangeNamePopup : public UIPopup {
 public:
  static constexpr int kMinNameLength = 3;

  engine::Ref<UI_BuyButton_Legacy> b_buyButton;
  engine::Ref<ui::InputField> tf_newName;
  bool enableGenederSelection = false;
  engine::Ref<ui::Toggle> tog_male;
  std::string renameTicketId = "ticket_01";
  // Completes the loading popup shown while a ticket is bought and the name sent.
  engine::Event<> nameChangeLoading;
  std::shared_ptr<VGood> _renameTicketRef;

  void Open() override;
  void UpdateUI();
  void ResetUI();
  void InitConfirmButton();
  void InitBuyRenameButton(const Cost& cost);
  bool ValidateNewName();
  void ValidateAndChangeName();
  void ChangeName();

 private:
  void EndLoading();
  void OnBuyFailed(const Error& error, const Cost& cost);
};

// Deletes the account once the user has typed the confirmation phrase exactly.
class DeleteAccountPopup : public Menu {
 public:
  // "Delete the account", compared with the typed text as it is.
  static constexpr const char* kConfirmationPhrase = "حذف الحساب";

  engine::Ref<ui::InputField> tf_confirmation;
  engine::Ref<ui::Button> b_deleteAccount;

  void Start() override;
  void OnClickDeleteAccount();
};

// The feedback form: a report of the kind picked, with a title and the text.
class ContactUsMenu : public Menu {
 public:
  engine::Ref<ui::Button> b_sendFeedBack;
  engine::Ref<ui::InputField> tf_issueTitle;
  engine::Ref<ui::InputField> tf_issueInput;
  // One per report kind, each on an object whose name holds the kind's number after its
  // first "_".
  std::vector<engine::Ref<ui::Toggle>> tg_issueTypeS;

  void Start() override;
  void SendFeedBack();
  void OnFailedFeedback();
  void ClearInputs();

  // The report kind of the first toggle that is on; 0 (other) when none is.
  int32_t SelectedReportType() const;
};
