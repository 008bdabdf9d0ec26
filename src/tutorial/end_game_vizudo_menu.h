#pragma once

#include <string>

#include "engine/event.h"
#include "foundation/menu.h"

class ChangeNamePopup;
class RewardsAnimMenu;
class WinLoseMenu;
namespace ui {
class Button;
class Label;
}  // namespace ui

// The host's dialogue after the welcome game: a new user (holding the rename ticket) hears
// a comment on the game, names themself (or later), is welcomed by name and sees the
// reward; a user without the ticket is welcomed back by name. Either way the onboarding
// ends, and the table is left for the home screen.
class EndGameVizudoMenu : public Menu {
 public:
  static constexpr const char* kRenameTicket = "ticket_01";
  // The welcome game's money reward as the host shows it.
  static constexpr double kShownMoneyReward = 4000;

  engine::Ref<engine::GameObject> t_vizudoCharacter;
  engine::Ref<engine::GameObject> dialoguePart1;
  engine::Ref<ui::Label> l_dialoguePart1Note;
  engine::Ref<ui::Button> b_fullScreenNextPart1;
  engine::Ref<ChangeNamePopup> changeNameMenu;
  engine::Ref<engine::GameObject> dialoguePart2;
  engine::Ref<ui::Label> l_welcomeNote;
  engine::Ref<ui::Button> b_fullScreenNextPart2;
  engine::Ref<RewardsAnimMenu> gameCongratsMenu;
  engine::Ref<ui::Button> b_fullScreenNextPart3;
  engine::Ref<engine::GameObject> dialoguePart11;
  engine::Ref<ui::Label> l_welcomeBackNote;
  engine::Ref<ui::Button> b_fullScreenNextPart11;
  engine::Ref<ui::Button> b_alreadyOldUser;
  engine::Ref<ui::Button> b_later;
  engine::Ref<WinLoseMenu> winLoseMenu;
  bool openAfterWinLoseMenu = true;
  bool redirectToMainMenu = false;
  std::string dialoguePart1TextKey = "WTUT_WIN_SCREEN_COMMENT";
  std::string dialoguePart2TextKey = "WTUT_WIN_SCREEN_COMMENT#2";
  std::string dialoguePart11TextKey = "WTUT_WELCOME_BACK";

  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void OpenDialougue();
  void OnClickedNextPart1();
  void OnChangedNameSucceffully();
  void OnClickLater();
  void OnClickedNextPart2();
  void OnClickedNextPart3();
  void OnClickedNextPart11();
  static void EndVizudoOnboarding();
  void OnClickAlreadyOldUser();
  void ReportProfilePhotoUploaded();

  // The step shown now: 1, 2, 3 (the reward), 11, or 0 for none.
  int CurrentStep() const { return _step; }

 private:
  void ShowStep(int step);
  // Ends the onboarding and takes the user off the finished table.
  void Finish();
  int _step = 0;
  // The change-name popup is open for the first step.
  bool _naming = false;
  bool _finished = false;
};
