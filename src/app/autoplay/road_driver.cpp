/*
 * Takes a player driver run from the home screen through a match and back, either alone or on a
 * person's answers. Each frame first reads the screen and prints what changed; the acting half
 * then decides from what that reading left behind, such as the last home line or whether the match
 * was played. Alone, it moves through phases for home, tiers, search and table. With a person, it
 * offers the shown buttons and cards as numbered choices and takes answers from a queue that
 * another thread fills. A run ends once, through End, which hands over the status.
 */
#include "app/autoplay/road_driver.h"

#include <time.h>
#include <algorithm>
#include <cctype>

#include <chrono>
#include <iostream>
#include <thread>

#include "app/autoplay/screen.h"
#include "data/enum_names.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "match/room_tiers_menu.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/reward.h"
#include "progression/rewards_anim_menu.h"
#include "store/virtual_entity.h"
#include "table/bidding_popup.h"
#include "table/card.h"
#include "table/cheating_menu.h"
#include "table/hand.h"
#include "table/ui_end_round_results_menu.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_mini_score_table.h"
#include "table/ui_projects_select.h"
#include "table/win_lose_menu.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace app::autoplay {

namespace {

using engine::GameObject;

// How long the screen must hold still before its choices are printed, and how long the
// end-of-game screen is looked at before leaving it.
constexpr double kSettleSeconds = 0.3;
constexpr double kEndScreenSeconds = 1.0;
// After an answer, the same choices are printed again if they are still there after this long, as
// the tap then changed nothing.
constexpr double kRepeatSeconds = 3.0;

// Popups that stand between the start and the home screen, and their way out.
const std::vector<std::string>& DismissButtons() {
  // Compared with a button's object name, not its label, and case counts: "Ok" and "OK" are two
  // entries.
  static const std::vector<std::string> names = {"Later", "Close", "Ok", "OK", "Continue"};
  return names;
}

std::string Lower(std::string text) {
  // The cast matters: std::tolower on a negative char is undefined, and UTF-8 bytes above 127 are
  // negative where char is signed.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

std::string LabelText(const engine::Ref<ui::Label>& label) {
  return screen::TextOf(label.get());
}

double WallSeconds() {
  using Clock = std::chrono::steady_clock;
  // Set at the first call, so a single value means little; the time limit uses the difference of
  // two. It does not depend on the engine's clock, which Now() reads.
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// ---- InputLines

void RoadDriver::InputLines::Push(std::string line) {
  std::lock_guard lock(_mutex);
  _lines.push_back(std::move(line));
}
void RoadDriver::InputLines::Close() {
  std::lock_guard lock(_mutex);
  _closed = true;
}
bool RoadDriver::InputLines::Pop(std::string& line) {
  std::lock_guard lock(_mutex);
  // Does not wait for input, because the frame loop calls it: false means no line yet, and Ended
  // tells whether more can come.
  if (_lines.empty()) return false;
  line = std::move(_lines.front());
  _lines.pop_front();
  return true;
}
bool RoadDriver::InputLines::Ended() {
  std::lock_guard lock(_mutex);
  // Closed but not drained is not the end: lines that came before the input closed are still
  // answered.
  return _closed && _lines.empty();
}

// ---- the driver

RoadDriver::RoadDriver(const PlayerDriverRun& run, std::shared_ptr<InputLines> input)
    : _run(run), _input(std::move(input)) {
  TableAutoPlayer::Plan plan;
  // A match of its own: no claims that the server may turn down.
  plan.claimSawa = false;
  plan.callCheat = false;
  _table = TableAutoPlayer(plan);
}

double RoadDriver::Now() const {
  return engine::Time::realtimeSinceStartup();
}

void RoadDriver::Print(const std::string& line) {
  if (!_run.out) return;
  *_run.out << line << std::endl;
}

void RoadDriver::End(int status, const std::string& reason) {
  // The first result stands; a later call changes nothing.
  if (_finished) return;
  _finished = true;
  _phase = Phase::Done;
  EndPlayerDriverRun(status, reason);
}

bool RoadDriver::AtHome() const {
  if (screen::SceneName() != "MenuScene") return false;
  GameObject* home = screen::FindAnywhere("HomeMenu");
  return home && screen::Shown(home) && screen::FindShown(home, "PlayNow");
}

bool RoadDriver::TiersOpen() const {
  auto* menu = engine::FindObjectOfType<RoomTiersSelectionMenu>();
  return menu && screen::Shown(&menu->gameObject());
}

bool RoadDriver::OnTable() const {
  return UIGamePlayManager::Instance() != nullptr;
}

// The order matters: WatchScreen sets _lastHome, _lastVersus and _matchPlayed, which the acting
// half reads in the same frame. A finished driver does nothing, though its hook may still be
// called.
void RoadDriver::Frame() {
  if (_finished) return;
  if (_startedAt < 0) _startedAt = WallSeconds();
  if (!_run.interactive && _run.timeLimitSeconds > 0 &&
      WallSeconds() - _startedAt > _run.timeLimitSeconds) {
    End(1, "time limit of " + std::to_string(int(_run.timeLimitSeconds)) + " s passed in " +
               screen::SceneName());
    return;
  }
  WatchScreen();
  if (_finished) return;
  if (_run.interactive)
    Interactive();
  else
    Autoplay();
}

// ---- what the screen shows

// The top layer's counters read as a person reads them: once they have counted to their
// balance.
bool RoadDriver::CountersSettled() {
  GameObject* layer = screen::FindAnywhere("StaticLayerMenu");
  if (!layer) return true;
  for (auto* counter : layer->GetComponentsInChildren<UI_LabelCounterEffect>())
    if (!counter->IsTargetReached()) return false;
  return true;
}

std::string RoadDriver::HomeLine() {
  std::string line = "[home]";
  if (GameObject* layer = screen::FindAnywhere("StaticLayerMenu")) {
    if (GameObject* name = screen::FindShown(layer, "Avatar")) line += " " + screen::LabelOf(*name);
    if (GameObject* coins = screen::FindShown(layer, "Coins"))
      line += ", coins " + screen::LabelOf(*coins);
    if (GameObject* gems = screen::FindShown(layer, "Gems"))
      line += ", gems " + screen::LabelOf(*gems);
  }
  return line;
}

void RoadDriver::WatchScreen() {
  const std::string scene = screen::SceneName();
  if (scene != _lastScene) {
    _lastScene = scene;
    Print("[screen] " + scene);
  }
  if (AtHome()) {
    // The buttons come alive a moment after the home screen shows.
    GameObject* home = screen::FindAnywhere("HomeMenu");
    GameObject* play = screen::FindShown(home, "PlayNow");
    const bool ready = play && screen::Reachable(play);
    const std::string line = HomeLine() + (ready ? "" : " (loading)");
    // A line is printed when it differs from the last: first with "(loading)", again when the
    // button can be reached, and again when a balance changes. Half-counted numbers are held back
    // by CountersSettled.
    if (CountersSettled() && line != _lastHome) {
      _lastHome = line;
      Print(line);
    }
  } else {
    // Cleared away from home so that the next visit is printed anew, and so that AutoHome waits
    // for that print before it taps.
    _lastHome.clear();
  }
  WatchVersus();
  if (OnTable()) WatchTable();
}

void RoadDriver::WatchVersus() {
  GameObject* vs = screen::FindAnywhere("VsMenu");
  std::string line;
  if (vs && screen::Shown(vs)) {
    for (const char* part : {"Title", "GameStarting", "EstimatedTime"})
      if (GameObject* g = screen::FindShown(vs, part)) {
        const std::string text = screen::LabelOf(*g);
        // A label equal to the object's own name counts as no text and is left out.
        if (text != part) line += " " + text;
      }
    if (GameObject* players = screen::FindShown(vs, "Players")) {
      std::string names;
      for (int seat = 0; seat < 4; ++seat)
        if (GameObject* g = screen::FindShown(players, "Seat" + std::to_string(seat))) {
          const std::string name = screen::LabelOf(*g);
          if (name != g->name()) names += (names.empty() ? "" : ", ") + name;
        }
      if (!names.empty()) line += " | players: " + names;
    }
    // Keeps the line from being empty while the screen is shown: Autoplay takes an empty
    // _lastVersus as a sign that the search may have stopped.
    if (line.empty()) line = " (open)";
    line = "[versus]" + line;
  }
  if (line != _lastVersus) {
    _lastVersus = line;
    if (!line.empty()) Print(line);
  }
}

void RoadDriver::WatchTable() {
  auto* hud = UIGamePlayManager::Instance();
  // The four cards of a trick, as they lie on the table.
  std::string trick;
  int cards = 0;
  for (Hand* hand : engine::FindObjectsOfType<Hand>()) {
    Card* card = hand->cardOnTable.get();
    if (!card || !card->Def || !screen::Shown(&card->gameObject())) continue;
    ++cards;
    trick += " " + hand->gameObject().name() + ":" + card->Def->GetSpriteName();
  }
  // A trick is counted when all four cards lie there, and the comparison keeps later frames from
  // counting it again. _lastTrick is cleared when no card is left, not while cards are being taken
  // away one by one.
  if (cards == 4 && trick != _lastTrick) {
    _lastTrick = trick;
    ++_tricks;
    Print("[trick " + std::to_string(_tricks) + "]" + trick);
  } else if (cards == 0) {
    _lastTrick.clear();
  }
  if (UI_MiniScoreTable* board = hud->miniScoresTable.get()) {
    const std::string scores = "[scores] round: us " + LabelText(board->l_ourScore) + ", them " +
                               LabelText(board->l_theirScore) + "; match: us " +
                               LabelText(board->l_ourTotalScore) + ", them " +
                               LabelText(board->l_theirTotalScore);
    if (scores != _lastScores) {
      _lastScores = scores;
      Print(scores);
    }
  }
  UIEndRoundResultsMenu* results = hud->cmp_EndRoundResultsMenu.get();
  const bool roundShown = results && results->IsShown();
  // Acts on the change from hidden to shown; the results stay up over many frames, and each would
  // otherwise count as a round.
  if (roundShown && !_roundShown) {
    ++_rounds;
    auto number = [](const engine::Ref<ui::Label>& label) {
      const auto n = screen::NumberIn(LabelText(label));
      return n ? std::to_string(*n) : std::string("-");
    };
    Print("[round " + std::to_string(_rounds) + "] us " + number(results->ourRoundedLabel) +
          " (card points " + number(results->ourPointsLabel) + "), them " +
          number(results->theirRoundedLabel) + " (card points " +
          number(results->theirPointsLabel) + ")");
  }
  _roundShown = roundShown;
  WinLoseMenu* end = hud->winLoseScreen.get();
  const bool endShown = end && end->IsOpen();
  if (endShown && !_endShown) {
    _endShownAt = Now();
    std::string team1, team2;
    // Of a team's labels, the last shown one gives the score; with none shown the score stays
    // empty.
    for (const auto& label : end->team1_scores)
      if (label && screen::Shown(&label->gameObject())) team1 = label->text;
    for (const auto& label : end->team2_scores)
      if (label && screen::Shown(&label->gameObject())) team2 = label->text;
    const bool won = end->goYouWon && screen::Shown(end->goYouWon.get());
    _finalScore =
        "final score: team 1 " + team1 + ", team 2 " + team2 + (won ? " (you won)" : " (you lost)");
    Print(std::string("[end] ") + (won ? "You won" : "You lost") + ": team 1 " + team1 +
          ", team 2 " + team2);
    // Not reset: from here on, reaching the home screen with settled counters ends the run with
    // status 0 in both modes.
    _matchPlayed = true;
  }
  _endShown = endShown;
}

// ---- on its own

void RoadDriver::Autoplay() {
  // Waits for a tap still on its way, so that no decision is made on a screen about to change.
  if (ui::InputPending()) return;
  if (OnTable()) {
    _phase = _matchPlayed ? Phase::Leaving : Phase::Table;
    AutoTable();
    return;
  }
  if (_matchPlayed) {
    if (AtHome() && CountersSettled()) {
      Print(HomeLine());
      Print("[done] back on the home screen after the match");
      Print(_finalScore);
      End(0, "");
    }
    return;
  }
  if (_phase == Phase::Search) {
    // The search and the versus screen run by themselves, unless the search ended with no
    // match (cancelled, an error): then from the home screen again.
    if (!_lastVersus.empty()) _searchSeenAt = Now();
    // _searchSeenAt moves on in each frame of the search that shows the versus screen. Last seen
    // at 50 s, the search counts as ended from 60 s. The tap on a tier sets it first, which gives
    // the screen 10 s to appear.
    if (Now() - _searchSeenAt < 10) return;
    if (++_searches > 3) {
      End(1, "the search ended three times without a match");
      return;
    }
    Print("[search] ended without a match; again");
    _phase = Phase::ToHome;
    return;
  }
  if (TiersOpen()) {
    _phase = Phase::Tiers;
    AutoTiers();
    return;
  }
  AutoHome();
}

void RoadDriver::AutoHome() {
  if (!AtHome()) {
    // A popup in the way of the home screen: its way out.
    if (_sinceHomeSeen < 0) _sinceHomeSeen = Now();
    // The home screen must be away for 3 s before a button is pressed, so a screen that is still
    // loading gets time to finish. The wait starts over after each tap, so popups are closed one
    // at a time.
    if (Now() - _sinceHomeSeen < 3) return;
    for (const screen::ScreenButton& b : screen::TappableButtons()) {
      if (std::find(DismissButtons().begin(), DismissButtons().end(), b.name) ==
          DismissButtons().end())
        continue;
      Print("[tap] " + b.label);
      ui::Tap(b.object);
      _sinceHomeSeen = Now();
      return;
    }
    return;
  }
  _sinceHomeSeen = -1;
  // The road reports the home screen (once its counters have counted to their balance)
  // before it leaves it.
  if (_lastHome.empty()) return;
  GameObject* play = screen::FindShown(screen::FindAnywhere("HomeMenu"), "PlayNow");
  if (!play || !screen::Reachable(play) || !play->GetComponent<ui::Button>()->isEnabled()) return;
  if (_tappedAt >= 0 && Now() - _tappedAt < 1) return;
  // Five taps are allowed in the run, at least a second apart; the sixth attempt gives up.
  if (++_homeTaps > 5) {
    End(1, "the home screen's play-now button opens nothing");
    return;
  }
  Print("[tap] " + screen::LabelOf(*play));
  ui::Tap(play);
  _tappedAt = Now();
}

void RoadDriver::AutoTiers() {
  auto* menu = engine::FindObjectOfType<RoomTiersSelectionMenu>();
  // -1 means the balance could not be read; the price test below is then skipped, and an unlocked
  // ticket may be picked at whatever price.
  int64_t coins = -1;
  if (GameObject* layer = screen::FindAnywhere("StaticLayerMenu"))
    if (GameObject* c = screen::FindShown(layer, "Coins"))
      coins = screen::NumberIn(screen::LabelOf(*c)).value_or(-1);
  std::string seen;
  UI_RoomTicket* pick = nullptr;
  int64_t pickCost = 0;
  for (const auto& ticket : menu->roomTicketTiers) {
    if (!ticket || !screen::Shown(&ticket->gameObject())) continue;
    const std::string cost = LabelText(ticket->l_cost);
    // The prices come from the server: wait for them.
    if (cost.empty()) return;
    const bool locked = ticket->s_locked && screen::Shown(&ticket->s_locked->gameObject());
    // A cost with no number in it counts as 0, so such a ticket passes the price test.
    const int64_t price = screen::NumberIn(cost).value_or(0);
    seen += " " + ticket->gameObject().name() + " cost " + cost +
            (locked ? " (locked, level " + LabelText(ticket->l_requiredLevel) + ")" : "");
    if (locked || (coins >= 0 && price > coins) || !ticket->b_play ||
        !screen::Reachable(&ticket->b_play->gameObject()))
      continue;
    // The cheapest wins, and the first among equals. With 500 coins and tickets at 100 (locked),
    // 200, 300 and 1000, the pick is 200.
    if (!pick || price < pickCost) {
      pick = ticket.get();
      pickCost = price;
    }
  }
  Print("[tiers] coins " + std::to_string(coins) + ":" + seen);
  if (!pick) {
    End(1, "no tier is open and affordable with " + std::to_string(coins) + " coins");
    return;
  }
  Print("[tap] " + pick->gameObject().name() + ": " + screen::LabelOf(pick->b_play->gameObject()));
  ui::Tap(&pick->b_play->gameObject());
  _phase = Phase::Search;
  _searchSeenAt = Now();
  Print("[search] looking for a match");
}

// Rewards are looked at before the end screen, and the end screen before play. Both of those
// branches return even when they tap nothing, so no card is played behind them.
void RoadDriver::AutoTable() {
  if (RewardsAnimMenu* rewards = TableAutoPlayer::RewardsShown()) {
    // The match's rewards come first: seen, then on to the end-of-game screen.
    if (rewards->b_continue && screen::Reachable(&rewards->b_continue->gameObject()) &&
        (_tappedAt < 0 || Now() - _tappedAt > 2)) {
      std::string shown = "[rewards] " + std::to_string(rewards->rewards.size()) + " shown";
      const char* sep = ": ";
      for (const auto& reward : rewards->rewards) {
        if (!reward || !reward->Entity) continue;
        shown += sep + reward->CategoryID() + " " +
                 std::to_string(static_cast<int64_t>(reward->Entity->Amount));
        sep = ", ";
      }
      Print(shown);
      Print("[tap] " + screen::LabelOf(rewards->b_continue->gameObject()));
      ui::Tap(&rewards->b_continue->gameObject());
      // Also spaces out the repeats: the button is tapped again after 2 s if the rewards are still
      // shown.
      _tappedAt = Now();
    }
    return;
  }
  if (TableAutoPlayer::AtEndScreen()) {
    // Leaves the result on screen for a second. The exit test below compares _tappedAt with
    // _endShownAt, so a tap made before the end screen showed does not delay the first press.
    if (_endShownAt < 0 || Now() - _endShownAt < kEndScreenSeconds) return;
    auto* end = UIGamePlayManager::Instance()->winLoseScreen.get();
    if (end && end->b_exit && screen::Reachable(&end->b_exit->gameObject()) &&
        (_tappedAt < _endShownAt || Now() - _tappedAt > 2)) {
      Print("[tap] " + screen::LabelOf(end->b_exit->gameObject()));
      ui::Tap(&end->b_exit->gameObject());
      _tappedAt = Now();
    }
    return;
  }
  const std::string done = _table.Step();
  // An empty result means there is nothing to report. Raising a card is left out of the log
  // because its play is reported later.
  if (done.empty() || done == "raise card") return;
  if (done == "play card") {
    Print("[play] a card");
    return;
  }
  // The first word becomes the tag: "bid sun" prints "[bid] sun", since the rest keeps its space;
  // a single word prints as the tag alone.
  Print("[" + done.substr(0, done.find(' ')) + "]" +
        (done.find(' ') == std::string::npos ? "" : done.substr(done.find(' '))));
}

// ---- with a person

std::vector<RoadDriver::Choice> RoadDriver::Choices() {
  std::vector<Choice> out;
  auto add = [&out](const screen::ScreenButton& b) {
    GameObject* object = b.object;
    // The key joins name and label, so two buttons with the same label but different names still
    // differ, and a changed label counts as a new choice.
    out.push_back({b.label, b.name + ":" + b.label, [object] { ui::Tap(object); }});
  };
  if (!OnTable() || TableAutoPlayer::AtEndScreen()) {
    for (const screen::ScreenButton& b : screen::TappableButtons()) add(b);
    return out;
  }
  // At the table only what asks for an answer: the bids, the projects, the cheat call's
  // menu and the cards of the local player's turn; with them the table's own buttons
  // (Sawa, the cheat call, leaving).
  auto* hud = UIGamePlayManager::Instance();
  std::vector<GameObject*> answering;
  if (hud->_cmpBiddingPopup && hud->_cmpBiddingPopup->IsOpen())
    answering.push_back(&hud->_cmpBiddingPopup->gameObject());
  if (hud->kaydhaPopup && hud->kaydhaPopup->InChoicePhase())
    answering.push_back(&hud->kaydhaPopup->gameObject());
  const std::vector<screen::ScreenButton> buttons = screen::TappableButtons();
  for (GameObject* card : TableAutoPlayer::PlayableCards()) {
    const std::string face = TableAutoPlayer::FaceOf(card);
    // Just notes the card, since playing it takes more than one tap; Interactive carries it out
    // over the next frames.
    out.push_back({"card " + face, "card:" + face, [this, card] { _playingCard = card; }});
  }
  for (const screen::ScreenButton& b : buttons)
    for (GameObject* root : answering)
      if (screen::IsUnder(b.object, root)) add(b);
  if (hud->projectSelectMenu && hud->projectSelectMenu->IsShown()) {
    UI_ProjectsSelect* panel = hud->projectSelectMenu.get();
    // One index serves three lists: the button, its glow and the ProjectType of the same number. A
    // change to one of them has to keep all three in step.
    for (size_t i = 0; i < panel->typeButtons.size(); ++i) {
      // The projects the hand holds are the lit ones.
      GameObject* b = panel->typeButtons[i].get();
      if (!b || !screen::Reachable(b) || !screen::Shown(panel->projectsGlowEffects[i].get()))
        continue;
      const std::string label = "project " + std::string(EnumToString(ProjectType(int32_t(i))));
      out.push_back({label, label, [b] { ui::Tap(b); }});
    }
  }
  // The table's own buttons come along with a question but do not raise one: with nothing to
  // answer, no prompt is printed.
  if (out.empty()) return out;
  for (const screen::ScreenButton& b : buttons)
    for (const auto* own : {hud->b_sawa.get(), hud->b_kaydha.get(), hud->b_leave.get()})
      if (own && b.object == &own->gameObject()) add(b);
  return out;
}

void RoadDriver::PrintChoices(const std::vector<Choice>& choices) {
  std::string header = "[choose] " + screen::SceneName();
  if (AtHome()) header += " home";
  if (TiersOpen()) header += " tiers";
  if (OnTable() && TableAutoPlayer::RewardsShown())
    header += " rewards of the match";
  else if (OnTable() && TableAutoPlayer::AtEndScreen())
    header += " end of the game";
  if (OnTable() && !TableAutoPlayer::PlayableCards().empty()) {
    std::string hand;
    if (auto* south = GameObject::FindWithTag(Hand::kSouthHandTag))
      if (auto* h = south->GetComponent<Hand>())
        for (const auto& card : h->goCardS) hand += " " + TableAutoPlayer::FaceOf(card.get());
    header += " your turn; hand:" + hand;
  }
  Print(header);
  for (size_t i = 0; i < choices.size(); ++i)
    Print("  " + std::to_string(i + 1) + ". " + choices[i].label);
  Print("> choose a number (or type a choice's label)");
}

void RoadDriver::Interactive() {
  if (_matchPlayed && !OnTable() && AtHome() && CountersSettled()) {
    Print(HomeLine());
    Print("[done] back on the home screen after the match");
    Print(_finalScore);
    End(0, "");
    return;
  }
  // A card being played takes two taps.
  if (_playingCard) {
    if (_table.Settling()) return;
    const std::vector<GameObject*> cards = TableAutoPlayer::PlayableCards();
    // When the card can no longer be played it is dropped, and the frame goes on to offer choices.
    if (std::find(cards.begin(), cards.end(), _playingCard) == cards.end()) {
      _playingCard = nullptr;
    } else {
      // Called again in later frames until it reports the play; another result means the card is
      // not yet down.
      if (_table.PlayCard(_playingCard) == "play card") _playingCard = nullptr;
      return;
    }
  }
  if (ui::InputPending()) return;

  const std::vector<Choice> choices = Choices();
  std::string keys;
  // The joined keys stand for the whole list: a change restarts the settling time, so a menu that
  // is still opening is not printed half full.
  for (const Choice& c : choices) keys += c.key + "|";
  if (keys != _stableKeys) {
    _stableKeys = keys;
    _stableSince = Now();
  }
  if (choices.empty()) {
    _shownKeys.clear();
    _prompted.clear();
  } else if (keys != _shownKeys && Now() - _stableSince >= kSettleSeconds &&
             (keys != _answeredKeys || Now() - _answeredAt >= kRepeatSeconds)) {
    _shownKeys = keys;
    _prompted = choices;
    PrintChoices(choices);
  }

  // A line is taken while the printed choices still match the screen, so a number is not applied
  // to another list. Lines typed earlier wait in the queue.
  if (_prompted.empty() || keys != _shownKeys) return;
  std::string line;
  if (!_input || !_input->Pop(line)) {
    if (!_input || _input->Ended()) {
      Print("[quit] end of input");
      End(3, "standard input ended before the match did");
    }
    return;
  }
  line = Trim(line);
  if (line.empty()) return;
  const Choice* chosen = nullptr;
  bool number = !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  // At most five digits, so std::stoul cannot overflow. With 5 choices "5" picks index 4, while
  // "0", "6" and "123456" fall through to the message.
  if (number && line.size() < 6) {
    const size_t n = std::stoul(line);
    if (n >= 1 && n <= _prompted.size()) chosen = &_prompted[n - 1];
  } else if (!number) {
    for (const Choice& c : _prompted)
      if (Lower(c.label) == Lower(line)) {
        chosen = &c;
        break;
      }
  }
  if (!chosen) {
    Print("[?] no choice \"" + line + "\"");
    PrintChoices(_prompted);
    return;
  }
  Print("[tap] " + chosen->label);
  // Copied, because `chosen` points into _prompted, which is cleared before the action runs.
  const auto act = chosen->act;
  // The next screen is printed once it has settled; the same choices again only when the
  // tap changed nothing for a while.
  _answeredKeys = _shownKeys;
  _answeredAt = Now();
  _shownKeys.clear();
  _prompted.clear();
  _stableSince = Now();
  act();
}

// ---- installed by the program

void InstallRoadDriver() {
  // This function runs when a driver is started, not when it is installed. Main installs it before
  // the engine is built and starts it after, when Engine::Current() has an engine to give.
  InstallPlayerDriver([](const PlayerDriverRun& run) {
    std::shared_ptr<RoadDriver::InputLines> input;
    if (run.interactive && run.in) {
      // The reading thread and the driver share the queue, so it lives until both have let go of
      // it.
      input = std::make_shared<RoadDriver::InputLines>();
      // The person's lines are read on their own thread: the frames go on meanwhile. The
      // thread ends with the input; at exit it is left blocked in its read.
      std::thread([input, in = run.in] {
        std::string line;
        while (std::getline(*in, line)) input->Push(line);
        input->Close();
      }).detach();
    }
    auto driver = std::make_shared<RoadDriver>(run, input);
    engine::Engine& engine = engine::Engine::Current();
    engine.AddUpdateHook([driver] {
      // The driver's processor time, so that what it computes is left out of the frames'
      // figures (it stands in for the person).
      auto cpu = [] {
        timespec t{};
        // Counts the calling thread alone, so the reading thread's time is left out.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
      };
      const double start = cpu();
      driver->Frame();
      // Adds to the total that Main's frame timing subtracts from the frames.
      AddPlayerDriverWork(cpu() - start);
    });
  });
}

}  // namespace app::autoplay
