/*
 * Drives three menus: one renames the user for a ticket, one deletes the account behind a typed
 * phrase, and one sends a feedback report. The rename runs as a chain of callbacks: the name is
 * checked, a ticket is bought if the inventory holds none, the ticket is consumed, and only then
 * is the new name requested. Answers can arrive after a menu is gone, so the request callbacks
 * hold an engine::Ref and look the menu up again before touching it. The loading popup of a
 * purchase ends when EndLoading raises nameChangeLoading.
 */
#include "account/account_popups.h"

#include <charconv>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "engine/log.h"
#include "foundation/home_menu.h"
#include "foundation/input_validator.h"
#include "foundation/popups_manager.h"
#include "social/profile/profile_manager.h"
#include "social/reports/reports_manager.h"
#include "store/cost.h"
#include "store/price.h"
#include "store/ui_buy_button_legacy.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"
#include "tutorial/onboarding_listners.h"
#include "ui/controls.h"

namespace {

using Utilities::UI::Validation::InputValidator;

constexpr int kErrNameInvalid = 5;
constexpr int kErrCannotAfford = 111;

PopupsManager* Popups() {
  return PopupsManager::Instance();
}

void ShowError(const Error& error) {
  if (PopupsManager* popups = Popups()) popups->ShowError(error);
}

void ShowMessage(const std::string& key, float delay) {
  if (PopupsManager* popups = Popups()) popups->ShowMessage(key, -1, delay);
}

}  // namespace

// ---------------------------------------------------------------- rename

void ChangeNamePopup::Open() {
  Menu::Open();
  // Looked up again on each opening and before UpdateUI, which reads its price. It stays null when
  // the goods are not defined, so later steps test it.
  _renameTicketRef =
      VGoodsManager::VGoodsDefs ? VGoodsManager::VGoodsDefs->Find(renameTicketId) : nullptr;
  UpdateUI();
}

void ChangeNamePopup::ResetUI() {
  if (tf_newName) tf_newName->SetValue("", false);
  if (b_confirm) b_confirm->gameObject().SetActive(false);
  if (b_buyButton) b_buyButton->gameObject().SetActive(false);
}

// Shows at most one of the two buttons: confirm when a ticket is owned, otherwise buy. ResetUI
// hides both first and empties the typed name, so with neither ticket nor price both stay hidden.
void ChangeNamePopup::UpdateUI() {
  ResetUI();
  const auto& user = LocalUserLoader::User;
  if (user && user->Inventory && user->Inventory->OwnsAny(renameTicketId)) {
    InitConfirmButton();
    return;
  }
  // Only the first cost is offered; the list may be empty or hold a null, so both are ruled out
  // before the dereference.
  if (_renameTicketRef && _renameTicketRef->PurchasePrice &&
      !_renameTicketRef->PurchasePrice->Costs.empty() &&
      _renameTicketRef->PurchasePrice->Costs.front())
    InitBuyRenameButton(*_renameTicketRef->PurchasePrice->Costs.front());
  else
    engine::Debug::LogWarning("ChangeNamePopup: the rename ticket " + renameTicketId +
                              " has no price");
}

void ChangeNamePopup::InitConfirmButton() {
  if (!b_confirm) return;
  b_confirm->gameObject().SetActive(true);
  // Set, not added: one rename per click however often the popup opened.
  b_confirm->onClick->Set([this] { ValidateAndChangeName(); }, "ValidateAndChangeName");
}

void ChangeNamePopup::InitBuyRenameButton(const Cost& cost) {
  if (!b_buyButton) return;
  b_buyButton->gameObject().SetActive(true);
  engine::Ref<ChangeNamePopup> self(this);
  // The cost is captured by value, because the reference passed in need not live until the click.
  b_buyButton->UpdateData(cost, [self, cost] {
    ChangeNamePopup* popup = self.get();
    // Checked before the question is asked, so no ticket is bought for a name that is blank or too
    // short.
    if (!popup || !popup->ValidateNewName()) return;
    PopupsManager* popups = Popups();
    if (!popups) return;
    popups->ShowQuestion("MSG_SURE_TO_BUY_RENAME_TICKET", [self, cost](bool yes) {
      // Looked up again, since the popup may have gone while the question was open.
      ChangeNamePopup* p = self.get();
      if (!yes || !p) return;
      VGoodsManager* store = VGoodsManager::Instance();
      if (!store || !p->_renameTicketRef) return;
      // From here on a loading popup is up, so both outcomes of the purchase must lead to
      // EndLoading.
      if (PopupsManager* pm = Popups()) pm->ShowLoading(p->nameChangeLoading);
      store->Buy(p->_renameTicketRef, CostType::original, 1,
                 [self, cost](const CustomDelegates::ErrorResult& error, const std::string&) {
                   ChangeNamePopup* q = self.get();
                   if (!q) return;
                   if (error)
                     q->OnBuyFailed(*error, cost);
                   else
                     q->ChangeName();
                 });
    });
  });
}

// Tells a lack of funds, which offers the way to the store, from other failures, which are only
// logged here.
void ChangeNamePopup::OnBuyFailed(const Error& error, const Cost& cost) {
  const auto& user = LocalUserLoader::User;
  // A price in dollars is not paid from the wallet, so the wallet's balance cannot explain that
  // failure.
  const bool realMoney = cost.Money.Currency == Currency::dollars;
  if (!realMoney && user && user->Wallet && !user->Wallet->CanAffordCost(cost)) {
    engine::Ref<ChangeNamePopup> self(this);
    if (PopupsManager* popups = Popups())
      popups->ShowError(Error(ErrorType::VantrelError, kErrCannotAfford), 0, "MM_CURRENCIES_STORE",
                        [self] {
                          if (ChangeNamePopup* p = self.get()) p->Close();
                          if (StaticLayerMenu* layer = StaticLayerMenu::Current())
                            layer->GoToStoreGemsCurrencies();
                        });
  } else {
    engine::Debug::LogWarning("ChangeNamePopup: buying a rename ticket failed: " + error.Content);
  }
  // Outside the branches, so the loading popup ends whatever the reason for the failure.
  EndLoading();
}

// The checks run in order and stop at the first failure. With kMinNameLength at 3, "  Al  " counts
// as 2 characters and is refused.
bool ChangeNamePopup::ValidateNewName() {
  // The name is sent trimmed, so it is measured trimmed too.
  return InputValidator::IsNotEmptyAfterTrim(tf_newName.get(), kErrNameInvalid) &&
         InputValidator::IsTrimmedLargerThanOrEqual(tf_newName.get(), kMinNameLength,
                                                    kErrNameInvalid);
}

// The path of a user who already owns a ticket. The purchase path does its own check before paying
// and then calls ChangeName directly.
void ChangeNamePopup::ValidateAndChangeName() {
  if (!ValidateNewName()) return;
  ChangeName();
}

// Also reached from the confirm button, where no loading popup was shown by this class.
void ChangeNamePopup::EndLoading() {
  nameChangeLoading.Invoke();
}

// Reads the name and gender before the first request; the callbacks carry these copies, so later
// edits of the field do not change what is sent.
void ChangeNamePopup::ChangeName() {
  // -1 when no gender is asked for, 0 when the male toggle is on, and 1 otherwise, including when
  // the toggle is not set.
  const int32_t selectedGender =
      !enableGenederSelection ? -1 : (tog_male && tog_male->value() ? 0 : 1);
  const std::string newName = InputValidator::Trim(tf_newName ? tf_newName->value() : "");
  VGoodsManager* store = VGoodsManager::Instance();
  if (!store || !_renameTicketRef) {
    ShowError(Error(ErrorType::VantrelError, kErrCannotAfford));
    EndLoading();
    return;
  }
  engine::Ref<ChangeNamePopup> self(this);
  store->Consume(_renameTicketRef, [self, newName,
                                    selectedGender](const CustomDelegates::ErrorResult& consumed) {
    ChangeNamePopup* popup = self.get();
    if (!popup) return;
    if (consumed) {
      // Without a used-up ticket there is no rename.
      ShowError(*consumed);
      popup->EndLoading();
      popup->Close();
      return;
    }
    auto* profiles = Social::ProfileManager::Instance();
    if (!profiles) {
      popup->EndLoading();
      popup->Close();
      return;
    }
    profiles->Req_ChangeName(newName, selectedGender,
                             [self, selectedGender](const CustomDelegates::ErrorResult& error) {
                               ChangeNamePopup* p = self.get();
                               if (!p) return;
                               if (error) {
                                 ShowError(*error);
                                 p->EndLoading();
                               } else {
                                 p->EndLoading();
                                 // The onboarding hears of the rename only after it succeeded, the
                                 // gender first and then the name.
                                 if (p->enableGenederSelection) {
                                   auto* onboarding = Onboarding::OnboardingListners::Instance();
                                   onboarding->OnVizudoGameGenderChosen.Invoke(selectedGender);
                                   onboarding->OnVizudoGameNameChanged.Invoke();
                                 }
                               }
                               p->Close();
                             });
  });
}

// ---------------------------------------------------------------- delete account

void DeleteAccountPopup::Start() {
  if (b_deleteAccount)
    b_deleteAccount->onClick->Add(
        this, [this] { OnClickDeleteAccount(); }, "OnClickDeleteAccount");
}

void DeleteAccountPopup::OnClickDeleteAccount() {
  // Compared without trimming, so even a trailing space blocks the deletion. A mismatch leaves the
  // menu open and sends nothing.
  if (!tf_confirmation || tf_confirmation->value() != kConfirmationPhrase) return;
  if (LocalUserLoader* loader = LocalUserLoader::Instance()) loader->Req_DeleteAccount();
  Close();
}

// ---------------------------------------------------------------- contact us

void ContactUsMenu::Start() {
  if (b_sendFeedBack)
    b_sendFeedBack->onClick->Add(
        this, [this] { SendFeedBack(); }, "SendFeedBack");
}

// The first toggle that is on decides. An object named "toggle_3" gives 3, and "toggle_3_x" also
// gives 3, because from_chars stops at the first character that is no digit. "toggle" and
// "toggle_x" give 0, since from_chars leaves the value untouched when it cannot parse.
int32_t ContactUsMenu::SelectedReportType() const {
  for (const auto& toggle : tg_issueTypeS) {
    if (!toggle || !toggle->value()) continue;
    const std::string& name = toggle->gameObject().name();
    const size_t underscore = name.find('_');
    int32_t type = 0;
    if (underscore != std::string::npos) {
      const char* first = name.data() + underscore + 1;
      std::from_chars(first, name.data() + name.size(), type);
    }
    return type;
  }
  return static_cast<int32_t>(ReportType::other);
}

void ContactUsMenu::SendFeedBack() {
  // The text is required, while a missing title is replaced below.
  if (!tf_issueInput || tf_issueInput->value().empty()) {
    ShowMessage("MSG_ENTER_MORE_DETAILS_CONTACT_US", 0);
    return;
  }
  const int32_t type = SelectedReportType();
  const std::string title =
      !tf_issueTitle || tf_issueTitle->value().empty() ? "no_subject" : tf_issueTitle->value();
  // With no title and the text "Lag" this gives "MSG_SUBJECT: no_subject MSG_CONTENT: Lag".
  const std::string content = "MSG_SUBJECT: " + title + " MSG_CONTENT: " + tf_issueInput->value();
  auto* reports = Social::ReportsManager::Instance();
  if (!reports) {
    OnFailedFeedback();
    return;
  }
  engine::Ref<ContactUsMenu> self(this);
  reports->Req_SubmitUserReport(type, content, [self](const CustomDelegates::ErrorResult& error) {
    ContactUsMenu* menu = self.get();
    if (!menu) return;
    if (error) {
      // The menu stays open with its inputs kept, so the user can send the same text again.
      menu->OnFailedFeedback();
      return;
    }
    ShowMessage("MSG_THANKS_FOR_SENDING_FEEDBACK", 0.5f);
    menu->ClearInputs();
    menu->Close();
  });
}

void ContactUsMenu::OnFailedFeedback() {
  ShowMessage("MSG_MESSAGE_IS_NOT_SENT_TRY_AGAIN", 1);
}

void ContactUsMenu::ClearInputs() {
  if (tf_issueTitle) tf_issueTitle->SetValue("", false);
  if (tf_issueInput) tf_issueInput->SetValue("", false);
}
