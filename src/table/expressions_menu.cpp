/*
 * Wires the expression menu's buttons in Awake and turns a click into a send. Phrase labels follow
 * a button's position in its grid, while the id that is sent comes from the button's object name,
 * so the order of the children and their names must agree. Expression clicks end in Share, which
 * passes the id to ExpressionsManager and closes the menu. Received expressions show on the seats
 * handed over by SetCurrentTargetPlayers.
 */
#include "table/expressions_menu.h"

#include <array>
#include <string>

#include "account/equips.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "foundation/grid_widgets.h"
#include "services/localization.h"
#include "services/localization_term.h"
#include "services/locator.h"
#include "table/expression_ids.h"
#include "table/expressions_manager.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

bool Unlocked(std::string_view item) {
  const auto& user = LocalUserLoader::User;
  return user && user->Inventory && user->Inventory->IsItemUnlocked(std::string(item));
}

int32_t LocalAvatarIndex() {
  const auto& user = LocalUserLoader::User;
  // Without a loaded user this gives 0, which AvatarCode turns into "00", the first avatar's
  // wording.
  return user && user->Equips ? user->Equips->AvatarIndex : 0;
}

// The first label on or under the button takes the term.
void SetLabelTerm(engine::GameObject& button, const std::string& term) {
  auto* label = button.GetComponentInChildren<ui::Label>(true);
  if (!label) return;
  label->term = term;
  auto* localized = label->GetComponent<services::LocalizationTerm>();
  if (!localized) localized = label->gameObject().AddComponent<services::LocalizationTerm>();
  localized->SetTerm(term);
}

}  // namespace

void ExpressionsMenu::Awake() {
  Menu::Awake();
  if (ui::Button* exit = b_exitButton.get())
    exit->onClick->Add(
        this, [this] { Close(); }, "Close");
  if (ui::Grid* faces = g_fEmojieButtonS.get())
    for (int i = 0; i < faces->transform().childCount(); ++i) {
      // The listener holds the button by reference, so the button must live as long as the
      // listener can be called.
      engine::GameObject& button = faces->transform().GetChild(i)->gameObject();
      if (auto* b = button.GetComponent<ui::Button>())
        b->onClick->Add(
            this, [this, &button] { OnClickFEmojie(button); }, "OnClickFEmojie");
    }
  // An avatar whose wording has no text uses the first avatar's words.
  std::string phrasePrefix = "fChatBtn_" + ExpressionIds::AvatarCode(LocalAvatarIndex()) + "_";
  auto localization = services::Locator::Find<services::ILocalization>();
  // Phrase 00 alone decides for the whole grid, whereas a received bubble falls back phrase by
  // phrase.
  if (localization && !localization->FindTranslation(phrasePrefix + "00"))
    phrasePrefix = "fChatBtn_00_";
  SetUpPhraseGrid(g_fChatButtons.get(), phrasePrefix);
  // The order must match kSpecialPacks: the same p selects the grid here and the label prefix
  // there.
  const std::array<std::pair<ui::Grid*, bool>, 3> packs{{
      {g_fChatSpecialButtons.get(), UserHasOnboardingSpecialFChat()},
      {g_fChatRamadanButtons.get(), UserHasRamadanSpecialFChat()},
      {g_fChatEidAladhaButtons.get(), UserHasEidAladhaSpecialFChat()},
  }};
  for (size_t p = 0; p < packs.size(); ++p) {
    ui::Grid* grid = packs[p].first;
    if (!grid) continue;
    // A locked pack is hidden and gets no labels or click listeners. Unlocks are read during
    // Awake, so this code does not set up a pack gained later.
    grid->gameObject().SetActive(packs[p].second);
    if (packs[p].second)
      SetUpPhraseGrid(grid, std::string(ExpressionIds::kSpecialPacks[p].labelPrefix));
  }
  if (UI_GridMoveByButtons* pages = gridMoveByButtons.get())
    pages->OnCenterChanged.AddListener(
        this,
        [this](int32_t page) {
          if (ui::Sprite* star = s_specialChatStar.get()) star->gameObject().SetActive(page == 1);
        },
        "ShowSpecialChatStar");
}

void ExpressionsMenu::SetUpPhraseGrid(ui::Grid* grid, const std::string& labelPrefix) {
  if (!grid) return;
  for (int i = 0; i < grid->transform().childCount(); ++i) {
    engine::GameObject& button = grid->transform().GetChild(i)->gameObject();
    // The third child, i = 2, gets the prefix plus "02".
    SetLabelTerm(button, labelPrefix + ExpressionIds::TwoDigits(i));
    if (auto* b = button.GetComponent<ui::Button>())
      b->onClick->Add(
          this, [this, &button] { OnClickFChat(button); }, "OnClickFChat");
  }
}

// Drops the first two characters of the object name: a button named "b_fChat_02" sends "fChat_02".
// A name of two characters or fewer, or a missing manager, sends nothing, but the menu still
// closes.
void ExpressionsMenu::Share(engine::GameObject& button) {
  const std::string& name = button.name();
  if (auto* manager = ExpressionsManager::Instance(); manager && name.size() > 2)
    manager->ShareFaceEmojie(name.substr(2));
  Close();
}

void ExpressionsMenu::OnClickFEmojie(engine::GameObject& button) {
  Share(button);
}

void ExpressionsMenu::OnClickFChat(engine::GameObject& button) {
  Share(button);
}

void ExpressionsMenu::ToggleOpenMenu() {
  if (IsOpen)
    Close();
  else
    Open();
}

void ExpressionsMenu::SetCurrentTargetPlayers() {
  // Hands over a copy that replaces the manager's list, so later changes to _targetPlayersObjects
  // need another call.
  if (auto* manager = ExpressionsManager::Instance())
    manager->SetCurrentTargetPlayers(_targetPlayersObjects);
}

bool ExpressionsMenu::UserHasOnboardingSpecialFChat() {
  return Unlocked(ExpressionIds::kSpecialPacks[0].item);
}
bool ExpressionsMenu::UserHasRamadanSpecialFChat() {
  return Unlocked(ExpressionIds::kSpecialPacks[1].item);
}
bool ExpressionsMenu::UserHasEidAladhaSpecialFChat() {
  return Unlocked(ExpressionIds::kSpecialPacks[2].item);
}
