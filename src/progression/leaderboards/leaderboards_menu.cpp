/*
 * Fills the leaderboard screens from boards that LeaderboardsManager delivers through callbacks.
 * The main menu writes a category, a league rank and a version into its one shared page and opens
 * it; the page asks for the board those three fields name and, on the answer, redraws podium, list
 * and own row. The home screen's top-three panel works apart from both, with a delayed request of
 * its own. Each answer callback holds an engine::Ref to its menu and tests it before touching a
 * widget, since the menu may be gone by then.
 */
#include "progression/leaderboards/leaderboards_menu.h"

#include <string>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "foundation/arabic_helper.h"
#include "progression/leaderboards/leaderboards_manager.h"
#include "social/profile/ui_profile_holder.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace Leaderboards::UI {

namespace {

// A null label is skipped, so callers can hand over optional widgets unchecked; an empty text
// blanks the label.
void SetNumber(ui::Label* label, const std::string& text) {
  if (!label) return;
  ArabicHelper::DisableLocalizatioTerm(label);
  label->SetText(text);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// "2d 04:05:06" for a span; zero once it is past.
std::string Countdown(TimeSpan span) {
  int64_t total = static_cast<int64_t>(span.TotalSeconds());
  if (total < 0) total = 0;
  // Days are not wrapped, the smaller units are. For 187506 seconds: 187506 / 86400 = 2 days, 52
  // hours % 24 = 4, 3125 minutes % 60 = 5 and 6 seconds remain, which prints as "2d 04:05:06".
  const int64_t days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60,
                seconds = total % 60;
  char text[48];
  std::snprintf(text, sizeof text, "%lldd %02lld:%02lld:%02lld", static_cast<long long>(days),
                static_cast<long long>(hours), static_cast<long long>(minutes),
                static_cast<long long>(seconds));
  return text;
}

}  // namespace

// ---- UI_LeaderboardUserEntity

void UI_LeaderboardUserEntity::UpdateData(const std::shared_ptr<LeaderboardUserEntity>& entity) {
  _leaderboardEntity = entity;
  // Null stands for a place that nobody holds. Profile, rank and points are blanked so that the
  // user drawn here before doesn't linger.
  if (!entity) {
    if (_profile) _profile->ResetProfile("");
    SetNumber(l_rank.get(), "");
    SetNumber(l_points.get(), "");
    return;
  }
  if (_profile) _profile->UpdateUser(entity->User, true, 0);
  SetNumber(l_rank.get(), std::to_string(entity->Rank));
  SetNumber(l_points.get(), std::to_string(entity->ScorePoints));
  // Rows built by RowAt get no goDefaultBg; SetActive skips the empty reference, so they just
  // switch the highlight on or off.
  const bool mine = entity->IsLocalPlayer();
  SetActive(goSelectedBg, mine);
  SetActive(goDefaultBg, !mine);
}

// ---- LeaderboardResetTypeTab

void LeaderboardResetTypeTab::Awake() {
  Menu::Awake();
  if (b_retry) b_retry->onClick->Set([this] { LoadBoard(); }, "Retry");
}

// Also runs on a page that is already open: the main menu switches boards by changing the page's
// fields and calling this again.
void LeaderboardResetTypeTab::Open() {
  Menu::Open();
  LoadBoard();
}

void LeaderboardResetTypeTab::LoadBoard() {
  auto* manager = LeaderboardsManager::Instance();
  // One request at a time. A call during a running one is dropped here, but the answer callback
  // sees that the fields have changed and asks again, so a quick tab change isn't lost.
  if (!manager || _requesting) return;
  _requesting = true;
  SetActive(_failed, false);
  SetActive(_loading, true);
  engine::Ref<LeaderboardResetTypeTab> self(this);
  // Copies of what is being asked for, because the main menu may overwrite the fields before the
  // answer arrives.
  const LeaderboardCategory askedCategory = category;
  const LeagueRankType askedRank = leagueType;
  const int32_t askedVersion = TargetVersion;
  manager->LoadLeaderboard(
      LBLoadData(category, leagueType, false, 0, TargetVersion),
      [self, askedCategory, askedRank, askedVersion](const CustomDelegates::ErrorResult& error,
                                                     std::shared_ptr<Leaderboard> board) {
        if (!self) return;
        // Must be cleared before the comparison below: LoadBoard would otherwise return at its
        // _requesting check and the page would stay on its loading indicator.
        self->_requesting = false;
        // The page moved on to another board meanwhile: that one is asked for next.
        if (self->category != askedCategory || self->leagueType != askedRank ||
            self->TargetVersion != askedVersion) {
          // The outdated answer is dropped, whether board or error, and the loading indicator
          // stays lit for the new request.
          self->LoadBoard();
          return;
        }
        SetActive(self->_loading, false);
        if (error) {
          // A failure is never shown as an empty board.
          SetActive(self->_emptyLB, false);
          SetActive(self->_failed, true);
          return;
        }
        self->UpdateData(board);
      });
}

// Builds rows until the index exists and keeps them for later boards. Returns null when a row has
// to be built but there is no g_usersEnities to hang it under.
UI_LeaderboardUserEntity* LeaderboardResetTypeTab::RowAt(size_t index) {
  while (_rows.size() <= index) {
    if (!g_usersEnities) return nullptr;
    auto* row =
        engine::GameObject::Create("Row_" + std::to_string(_rows.size()), g_usersEnities.get());
    auto* entity = row->AddComponent<UI_LeaderboardUserEntity>();
    auto label = [row](const char* name) {
      auto* g = engine::GameObject::Create(name, &row->transform());
      return g->AddComponent<ui::Label>();
    };
    entity->l_rank = engine::Ref<ui::Label>(label("Rank"));
    auto* holder = row->AddComponent<UI_ProfileHolder>();
    holder->l_playerName = engine::Ref<ui::Label>(label("Name"));
    entity->_profile = engine::Ref<UI_ProfileHolder>(holder);
    entity->l_points = engine::Ref<ui::Label>(label("Points"));
    auto* selected = engine::GameObject::Create("SelectedBg", &row->transform());
    selected->AddComponent<ui::Sprite>();
    entity->goSelectedBg = engine::Ref<engine::GameObject>(selected);
    _rows.emplace_back(entity);
  }
  return _rows[index].get();
}

void LeaderboardResetTypeTab::UpdateData(const std::shared_ptr<Leaderboard>& board) {
  // Stored even while the page is closed, so Board() has it; just the drawing is skipped.
  _board = board;
  if (!IsOpen || !board) return;
  SetNumber(l_resetTimer.get(), Countdown(board->ResetTimeLeft()));
  const bool empty = board->IsEmpty();
  SetActive(_emptyLB, empty);
  SetActive(_topPlayers, !empty);
  SetActive(_failed, false);
  // Every podium place is written on each refresh. With two users on the board the third place
  // gets null, which clears it.
  for (size_t k = 0; k < _topUsersUIEntities.size(); ++k)
    if (auto* place = _topUsersUIEntities[k].get())
      place->UpdateData(k < board->UserEntites.size() ? board->UserEntites[k] : nullptr);
  // Below the podium the list goes on from the fourth row, unless the user is among the
  // first three.
  const size_t start = board->LocalPlayerIsFromTop3() ? 0 : 3;
  // Here i counts users and shown counts rows. With ten users and start 3, rows 0 to 6 take users
  // 3 to 9; with two users start is clamped to 2 and no row is filled.
  size_t shown = 0;
  for (size_t i = std::min(start, board->UserEntites.size()); i < board->UserEntites.size();
       ++i, ++shown)
    if (auto* row = RowAt(shown)) {
      // A shorter board may have hidden this row earlier, so it is switched on again.
      row->gameObject().SetActive(true);
      row->UpdateData(board->UserEntites[i]);
    }
  // Rows left over from a longer board are hidden rather than destroyed, ready for RowAt to hand
  // out again.
  for (size_t i = shown; i < _rows.size(); ++i)
    if (_rows[i]) _rows[i]->gameObject().SetActive(false);
  // The user's own row disappears when the board has no entry for them.
  if (_myEntity) {
    auto mine = board->LocalPlayerEntity();
    _myEntity->gameObject().SetActive(static_cast<bool>(mine));
    if (mine) _myEntity->UpdateData(mine);
  }
}

// ---- LeaderboardsMainMenu

void LeaderboardsMainMenu::Start() {
  Menu::Start();
  for (auto& [category, button] : categoryButtons)
    if (button) {
      // A copy, so that each button's handler keeps its own category after the loop is done.
      const LeaderboardCategory c = category;
      button->onClick->Set([this, c] { OpenCategory(c); }, "OnClickMenusToggle");
    }
  for (auto& [rank, button] : pageButtons)
    if (button) {
      const LeagueRankType r = rank;
      button->onClick->Set([this, r] { OpenLeaguePage(r); }, "OnClickPage");
    }
}

void LeaderboardsMainMenu::Open() {
  Menu::Open();
  if (lastOpenedCategory == LeaderboardCategory::highestRankPoints) {
    LeagueRankType rank = lastOpenedLeagueRank;
    // With no league page remembered yet, the user's current rank decides; bronze stands in when
    // the user or the stats aren't loaded.
    if (rank == LeagueRankType::none) {
      const auto& me = LocalUserLoader::User;
      rank = me && me->Stats ? me->Stats->CurrentLeagueRank() : LeagueRankType::bronze;
    }
    OpenLeaguePage(rank);
  } else {
    OpenCategory(lastOpenedCategory);
  }
}

void LeaderboardsMainMenu::Open(LeaderboardCategory category) {
  // Has to be set first, since the plain Open() chooses the page from it.
  lastOpenedCategory = category;
  Open();
}

void LeaderboardsMainMenu::Close() {
  Menu::Close();
  // A board that arrives after this is kept by the page but stops at the IsOpen check in
  // UpdateData.
  if (page && page->IsOpen) page->Close();
  if (auto* manager = LeaderboardsManager::Instance()) manager->MarkLBsCacheAsOutdated();
}

void LeaderboardsMainMenu::OpenCategory(LeaderboardCategory category) {
  // The leagues category needs a rank, so it goes to OpenLeaguePage; carrying on here would ask
  // for it with rank none.
  if (category == LeaderboardCategory::highestRankPoints) {
    OpenLeaguePage(lastOpenedLeagueRank == LeagueRankType::none ? LeagueRankType::bronze
                                                                : lastOpenedLeagueRank);
    return;
  }
  if (pagesRow) pagesRow->SetActive(false);
  if (!page) return;
  // All three fields must be set before page->Open(), which builds its request from them.
  page->category = category;
  page->leagueType = LeagueRankType::none;
  const auto version = categoryVersions.find(category);
  page->TargetVersion = version == categoryVersions.end() ? -1 : version->second;
  page->Open();
}

void LeaderboardsMainMenu::OpenLeaguePage(LeagueRankType rank) {
  // A user without a rank sees the bronze page.
  if (rank == LeagueRankType::none) rank = LeagueRankType::bronze;
  // Stored after none has become bronze, so once a league page has been shown Open() returns to
  // that rank and no longer looks at the user's stats.
  lastOpenedLeagueRank = rank;
  if (pagesRow) pagesRow->SetActive(true);
  if (!page) return;
  page->category = LeaderboardCategory::highestRankPoints;
  page->leagueType = rank;
  page->TargetVersion = -1;
  page->Open();
}

void LeaderboardLeaguesTop3Menu::Awake() {
  Menu::Awake();
  if (b_retry)
    b_retry->onClick->Add(
        this, [this] { RequestTop3(); }, "RequestTop3");
}

void LeaderboardLeaguesTop3Menu::Open() {
  Menu::Open();
  SetActive(failed, false);
  ShowLoading(true);
  // Reopening within the delay restarts the wait; without the stop, two waits would run and send
  // two requests.
  StopCoroutine("RequestLater");
  StartCoroutine(RequestLater(), "RequestLater");
}

void LeaderboardLeaguesTop3Menu::Close() {
  // Cancels a request that is still waiting for its delay. One already sent isn't recalled.
  StopCoroutine("RequestLater");
  Menu::Close();
}

engine::Routine LeaderboardLeaguesTop3Menu::RequestLater() {
  co_await engine::WaitForSeconds(loadDelay);
  RequestTop3();
}

void LeaderboardLeaguesTop3Menu::ShowLoading(bool enabled) {
  SetActive(loading, enabled);
}

// Sends the request at once: RequestLater comes here after the delay, the retry button directly.
void LeaderboardLeaguesTop3Menu::RequestTop3() {
  LeaderboardsManager* manager = LeaderboardsManager::Instance();
  if (!manager) return;
  SetActive(failed, false);
  ShowLoading(true);
  engine::Ref<LeaderboardLeaguesTop3Menu> self(this);
  manager->LoadLeaguesTop3(
      [self](const CustomDelegates::ErrorResult& error,
             const std::vector<std::shared_ptr<LeaderboardUserEntity>>* users) {
        LeaderboardLeaguesTop3Menu* menu = self.get();
        if (!menu) return;
        if (error || !users) {
          // Without a failure note the indicator stays, as while loading.
          if (menu->failed) {
            menu->ShowLoading(false);
            SetActive(menu->failed, true);
          }
          return;
        }
        menu->ShowLoading(false);
        for (size_t k = 0; k < menu->top3UserEntities.size(); ++k) {
          UI_LeaderboardUserEntity* place = menu->top3UserEntities[k].get();
          if (!place) continue;
          // With two users and three places the third place is hidden; a null entry hides its
          // place too.
          const bool shown = k < users->size() && (*users)[k];
          place->gameObject().SetActive(shown);
          if (shown) place->UpdateData((*users)[k]);
        }
      });
}

}  // namespace Leaderboards::UI
