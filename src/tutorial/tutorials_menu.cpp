/*
 * Fills the tutorials list from the user's statistics and starts what the user picks there or in
 * the single-play menu. The last completed lesson decides each entry's lock and completion marks
 * and the bar's value, and the list is rebuilt both on opening and whenever the statistics are
 * updated. A pick goes on to the tutorial manager, the welcome menu or the challenge manager.
 */
#include "tutorial/tutorials_menu.h"

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/popups_manager.h"
#include "foundation/settings_manager.h"
#include "foundation/settings_popups.h"
#include "match/challenge_manager.h"
#include "match/room_info.h"
#include "tutorial/tutorial_helper.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/vizudo_welcome_menu.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

void UI_TrainingItem::Start() {
  // The click calls the virtual SelectTutorial, so the prologue entry uses this same binding and
  // still opens its own menu.
  if (ui::Button* button = b_SelectTutorial.get())
    button->onClick->Add(
        this, [this] { SelectTutorial(); }, "SelectTutorial");
}

void UI_TrainingItem::UpdateData(const Training& t) {
  _training = t;
  UpdateUI();
}

void UI_TrainingItem::UpdateUI() {
  if (ui::Sprite* done = s_completed.get()) done->SetAlpha(_training.Completed ? 1.0f : 0.0f);
  if (engine::GameObject* circle = goProgressCircle.get()) circle->SetActive(_training.Completed);
  if (ui::Sprite* lock = s_locked.get()) lock->gameObject().SetActive(_training.Locked);
  if (ui::Button* button = b_SelectTutorial.get()) button->SetIsEnabled(!_training.Locked);
  if (ui::Sprite* reward = s_reward.get()) reward->spriteName = _training.RewardID;
}

void UI_TrainingItem::SelectTutorial() {
  // The lock is tested here as well as on the button, because this method is public and can be
  // called without a click.
  if (_training.Locked) return;
  if (auto* manager = TutorialManager::Instance()) manager->LoadTutorial(_training.Index, false);
}

void UI_PrologueItem::UpdateData(const Training& t) {
  _training = t;
  UpdateUI();
}

// Sets only the progress circle; the lock, reward and button handling of the base entry is not run
// for the prologue.
void UI_PrologueItem::UpdateUI() {
  if (engine::GameObject* circle = goProgressCircle.get()) circle->SetActive(_training.Completed);
}

void UI_PrologueItem::SelectTutorial() {
  if (auto* welcome = MenusRefCache::GetMenu<VizudoWelcomeMenu>()) welcome->Open();
}

void TutorialsMenu::Start() {
  LocalUserLoader::OnStatsUpdated.AddListener(this, &TutorialsMenu::OnPlayerDataRetreived,
                                              "OnPlayerDataRetreived");
}

void TutorialsMenu::OnDestroy() {
  // The event is a static one that outlives this menu, so the listener has to be taken off here.
  LocalUserLoader::OnStatsUpdated.RemoveListenersOf(this);
}

void TutorialsMenu::OnPlayerDataRetreived() {
  if (auto* manager = TutorialManager::Instance()) manager->OnMenuSceneLoadedAfterTut.Invoke();
  LoadTrainingTutorialParts();
}

void TutorialsMenu::Open() {
  Menu::Open();
  LoadTrainingTutorialParts();
}

// Clamps to -1 to 3, then counts completed lessons in fifths, with the last lesson worth two: -1
// gives 0, 0 gives 0.2, 2 gives 0.6 and 3 gives (3 + 1 + 1) / 5 = 1.
float TutorialsMenu::ProgressOf(int32_t last) {
  if (last < -1) last = -1;
  if (last > 3) last = 3;
  return float(last + 1 + (last > 2 ? 1 : 0)) / 5.0f;
}

void TutorialsMenu::LoadTrainingTutorialParts() {
  const auto& user = LocalUserLoader::User;
  // Without a user or statistics, -1 stands for no lesson completed, which leaves just the first
  // lesson open.
  const int32_t last = user && user->Stats ? user->Stats->LastTutCompleted : -1;
  const int32_t welcome = user && user->Stats ? user->Stats->WelcomeGames : 0;
  if (ui::ProgressBar* bar = pb_tutorialProgress.get()) bar->SetValue(ProgressOf(last), false);
  if (ui::Grid* grid = g_tutorialParts.get()) {
    const int32_t count = grid->transform().childCount();
    for (int32_t i = 0; i < count; ++i) {
      auto* item = grid->transform().GetChild(i)->gameObject().GetComponent<UI_TrainingItem>();
      // A child without the component is passed over but still uses up its index, so a lesson's
      // number is its position in the grid.
      if (!item) continue;
      Training t;
      t.Index = i;
      // The lesson after the last completed one is open too: with last = 1, lessons 0 and 1 are
      // completed, 2 is open and 3 is locked.
      t.Locked = i > last + 1;
      t.Completed = i <= last;
      // An entry beyond the reward table keeps an empty reward id.
      if (i < int32_t(TutorialHelper::TUT_REWARDS_IDS.size()))
        t.RewardID = TutorialHelper::TUT_REWARDS_IDS[size_t(i)];
      item->UpdateData(t);
    }
  }
  if (UI_PrologueItem* prologue = cmp_prologueItem.get()) {
    Training t;
    t.Completed = welcome == 1;
    prologue->UpdateData(t);
  }
}

engine::GameObject* TutorialsMenu::GetTutGridItem(int32_t tutIndex) const {
  ui::Grid* grid = g_tutorialParts.get();
  if (!grid || tutIndex < 0 || tutIndex >= grid->transform().childCount()) return nullptr;
  engine::Transform* item = grid->transform().GetChild(tutIndex);
  // Falls back to the item itself when it has no child; an index outside the grid has already
  // returned null.
  return item->childCount() > 0 ? &item->GetChild(0)->gameObject() : &item->gameObject();
}

engine::GameObject* TutorialsMenu::GetHomeButton() const {
  return b_back ? &b_back->gameObject() : nullptr;
}

void SinglePlayMenu::Start() {
  if (ui::Button* back = b_backToHome.get())
    back->onClick->Add(
        this, [this] { Close(); }, "Close");
  if (ui::Button* b = b_tutorial.get())
    b->onClick->Add(
        this, [this] { OnClickOpenTutorial(); }, "OnClickOpenTutorial");
  if (ui::Button* b = b_trainingSettings.get())
    b->onClick->Add(
        this, [this] { OnClickTrainingSettings(); }, "OnClickTrainingSettings");
  if (ui::Button* b = b_training.get())
    b->onClick->Add(
        this, [this] { OnClickOpenTraining(); }, "OnClickOpenTraining");
}

void SinglePlayMenu::OnClickOpenTutorial() {
  if (auto* tutorials = MenusRefCache::GetMenu<TutorialsMenu>()) tutorials->Open();
  Close();
}

void SinglePlayMenu::OnClickTrainingSettings() {
  if (auto* settings = MenusRefCache::GetMenu<TrainingsSettingsPopup>()) settings->Open();
}

void SinglePlayMenu::OnClickOpenTraining() {
  RoomSettings settings;
  // Without a settings manager the room takes the default RoomSettings values.
  if (auto* manager = SettingsManager::Instance()) settings = manager->GetTrainingSettings();
  const auto& user = LocalUserLoader::User;
  // "غرفة " and the user's name.
  RoomInfo room("", GameType::training,
                "\xd8\xba\xd8\xb1\xd9\x81\xd8\xa9 " + (user ? user->Name : ""), "",
                settings.playSpeed, settings.backgroundIndex, settings.isFreePlay);
  auto* challenges = ChallengeManager::Instance();
  if (!challenges) {
    engine::Debug::LogError("There is no challenge manager to start a training game");
    return;
  }
  // The callback captures nothing of this menu, so it can run after the menu is gone, and it looks
  // up the popups manager only when the answer arrives. Success needs nothing more here.
  challenges->Req_CreateTrainingGame(room, [](const CustomDelegates::ErrorResult& error) {
    if (!error) return;
    if (auto* popups = PopupsManager::Instance()) popups->ShowError(error, 0, "", {});
  });
}
