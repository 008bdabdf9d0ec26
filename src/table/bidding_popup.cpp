/*
 * Runs the bid panel from an opening with the offered options to the sent bid. An opening resets
 * the panel, sorts the option names into plain bids and colours, and shows the buttons of the
 * plain bids. A press reaches ChooseBidding, which either starts the colour choice or sends the
 * bid and closes the panel once the request calls back. The two option lists are shared by the
 * opening, colour and closing routines, which index them across waits, so an opening stops running
 * routines before it refills them. Buttons are found through dictBidButtons, which has to be
 * filled before anything can be shown.
 */
#include "table/bidding_popup.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "table/card.h"
#include "table/scene_general_manager.h"
#include "table/table_requests.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Leaves the tween disabled at its start. The direction is set to forward before the reset, and
// disabling comes last so that PlayForward does not leave it running. Null is accepted, so a
// GetComponent result can be passed directly.
void Rewind(ui::Tweener* tween) {
  if (!tween) return;
  tween->PlayForward();
  tween->ResetToBeginning();
  tween->SetEnabled(false);
}

template <class T>
T* On(engine::GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

// The member a button's name gives: the second field of the name split at "_".
std::string KeyOfPressed(const std::string& name) {
  // "b_Sun" gives "Sun", and so does "b_Sun_x", since a second "_" ends the field. A name without
  // "_" gives an empty key.
  const auto first = name.find('_');
  if (first == std::string::npos) return {};
  const auto second = name.find('_', first + 1);
  return name.substr(first + 1,
                     second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

void BiddingPopup::Awake() {
  // Wiring comes before the reset because Reset walks dictBidButtons; with an empty map it would
  // leave the buttons as the scene has them.
  if (autoAssignButtons) AssignButtonsEvents();
  Reset();
}

void BiddingPopup::AssignButtonsEvents() {
  dictBidButtons.clear();
  for (const auto& ref : goBidButtons) {
    engine::GameObject* object = ref.get();
    if (!object) continue;
    const std::string& name = object->name();
    // Drops the two-character prefix, so "b_Sun" is read as "Sun". The size test matters because
    // substr(2) throws on a name shorter than two characters.
    const auto type = EnumParse<BiddingType>(name.size() > 2 ? name.substr(2) : std::string());
    if (!type) {
      engine::Debug::LogWarning("The bid button " + name + " names no bid");
      continue;
    }
    // If two objects name the same bid, the later one in goBidButtons takes the place in the map,
    // though both get the click handler.
    dictBidButtons[*type] = object;
    if (auto* button = object->GetComponent<ui::Button>()) {
      // The handler keeps a Ref instead of the raw pointer; ChooseBidding returns at once when it
      // yields null.
      engine::Ref<engine::GameObject> pressed(object);
      button->onClick->Add(
          this, [this, pressed] { ChooseBidding(pressed.get()); }, "ChooseBidding");
    }
  }
}

engine::GameObject* BiddingPopup::ButtonOf(BiddingType type) const {
  auto it = dictBidButtons.find(type);
  return it == dictBidButtons.end() ? nullptr : it->second.get();
}

bool BiddingPopup::IsColor(std::string_view name) {
  // The match is exact, case included. SortOptions relies on it to keep the colours out of the
  // first row of buttons.
  return name == "Club" || name == "Spade" || name == "Heart" || name == "Diamond";
}

void BiddingPopup::ToggleObjectsVisiblity(
    const std::vector<engine::Ref<engine::GameObject>>& objects, bool visible) {
  for (const auto& object : objects)
    if (auto* o = object.get()) o->SetActive(visible);
}

ui::Label* BiddingPopup::QuestionLabel() const {
  // Looks on the question object itself and then below it. ShowQuestion asks for the label before
  // it activates the question, so the object may still be inactive here.
  engine::GameObject* question = goDoubleFactor.get();
  if (!question) return nullptr;
  if (auto* label = question->GetComponent<ui::Label>()) return label;
  return question->GetComponentInChildren<ui::Label>(true);
}

void BiddingPopup::SortOptions(const std::vector<std::string>& availOptions) {
  // Appends in the order given, so callers clear both lists first. With buttons for all three,
  // "Pass", "Spade", "Sun" gives the options Pass and Sun and the colour Spade.
  for (const auto& option : availOptions) {
    const auto type = EnumParse<BiddingType>(option);
    if (!type) {
      engine::Debug::LogWarning("The bid option \"" + option + "\" is not known; it is left out");
      continue;
    }
    if (!ButtonOf(*type)) {
      engine::Debug::LogWarning("The bid option " + option + " has no button; it is left out");
      continue;
    }
    (IsColor(option) ? _currentAvailColors : _currentAvailOptions).push_back(*type);
  }
}

void BiddingPopup::PlayScale(BiddingType type, bool forward) {
  if (auto* tween = On<ui::TweenScale>(ButtonOf(type))) tween->Play(forward);
}

void BiddingPopup::PlayChildrenPositions(bool forward) {
  engine::GameObject* background = goBiddingBackground.get();
  if (!background) return;
  for (engine::Transform* child : background->transform().children())
    if (auto* tween = child->gameObject().GetComponent<ui::TweenPosition>()) tween->Play(forward);
}

void BiddingPopup::Animate(bool open) {
  engine::GameObject* background = goBiddingBackground.get();
  if (!background) return;
  // The background has to be active before its tweens play open. Closing only plays them back; the
  // object itself stays active.
  if (open) background->SetActive(true);
  for (auto* tween : background->GetComponents<ui::Tweener>()) tween->Play(open);
}

void BiddingPopup::FlyBiddingCard(engine::Vector3 target) {
  // Passes the card's present rotation and x scale as the end values, so the flight changes its
  // position and keeps the rest. Without a tagged object that carries a Card, nothing flies.
  auto* object = engine::GameObject::FindWithTag(SceneGeneralManager::kBiddingCardTag);
  Card* card = On<Card>(object);
  if (!card) return;
  auto& tr = object->transform();
  card->SetFlyTarget(tr.position(), target, kCardFlight, tr.rotation(), tr.localScale().x, nullptr);
}

// Puts the widgets back to their hidden starting state but leaves the option lists, the stage and
// _open alone. It stops no routine either, so a caller must do that first, or a waiting one would
// go on to show buttons again.
void BiddingPopup::Reset() {
  for (const auto& [type, ref] : dictBidButtons) {
    engine::GameObject* object = ref.get();
    if (!object) continue;
    object->SetActive(false);
    // OpenRoutine may have disabled the Ashkel button and HukumRoutine the Sun button, so each one
    // is enabled again here.
    if (auto* button = object->GetComponent<ui::Button>()) button->SetIsEnabled(true);
    Rewind(object->GetComponent<ui::TweenScale>());
    Rewind(object->GetComponent<ui::TweenPosition>());
  }
  // A choice of colour cut short by a new opening leaves the panel slid aside.
  if (engine::GameObject* background = goBiddingBackground.get())
    for (engine::Transform* child : background->transform().children())
      Rewind(child->gameObject().GetComponent<ui::TweenPosition>());
  if (engine::GameObject* badge = goHukumConfirmed.get()) {
    Rewind(badge->GetComponent<ui::TweenScale>());
    Rewind(badge->GetComponent<ui::TweenPosition>());
    badge->SetActive(false);
  }
  if (engine::GameObject* question = goDoubleFactor.get()) question->SetActive(false);
  // A new opening can arrive before a sent bid is answered, so the lock is lifted here as well as
  // in the request's callback.
  if (engine::GameObject* lock = goLockInput.get()) lock->SetActive(false);
  // Stage 3 puts the forced-Sun term on this label; the ordinary key, "GP_SUN", is restored here
  // so that it does not carry over into the next opening.
  if (engine::GameObject* sun = ButtonOf(BiddingType::Sun))
    if (auto* label = sun->GetComponentInChildren<ui::Label>(true))
      ArabicHelper::AssignKeyToLabel(label,
                                     "GP_" + Upper(std::string(EnumToString(BiddingType::Sun))));
}

void BiddingPopup::Open(int32_t stageNum, const std::vector<std::string>& availOptions,
                        const std::string& doubleText, bool openedClosedQuestion) {
  // Stopping comes first: a CloseRoutine still waiting would otherwise hide and reset the panel
  // that is being opened.
  StopAllCoroutines();
  Reset();
  _currentStageNum = stageNum;
  _currentAvailOptions.clear();
  _currentAvailColors.clear();
  _currentDoubleText = doubleText;
  _openedClosedQuestion = openedClosedQuestion;
  engine::Debug::Log("stageNum: " + std::to_string(stageNum));
  SortOptions(availOptions);
  _open = true;
  Animate(true);
  // In an inactive hierarchy no routine is started: the popup counts as open, but its bid buttons
  // stay hidden.
  if (gameObject().activeInHierarchy()) StartCoroutine(OpenRoutine(), "OpenRoutine");
}

// Shows everything within the call, without a routine, so nothing waits between buttons. The stage
// and the opened-or-closed flag can keep their old values because only OpenRoutine reads them. The
// question appears for any non-empty text, whatever the stage.
void BiddingPopup::Open(const std::vector<std::string>& availOptions,
                        const std::string& doubleText) {
  StopAllCoroutines();
  Reset();
  _currentAvailOptions.clear();
  _currentAvailColors.clear();
  _currentDoubleText = doubleText;
  SortOptions(availOptions);
  _open = true;
  Animate(true);
  for (BiddingType type : _currentAvailOptions) {
    if (engine::GameObject* button = ButtonOf(type)) button->SetActive(true);
    PlayScale(type, true);
  }
  RepositionOptions();
  if (!doubleText.empty()) ShowQuestion(doubleText);
}

// The shown bid buttons side by side: their grid lays out only its active children, so it
// is laid out again whenever one is shown.
void BiddingPopup::RepositionOptions() {
  if (engine::GameObject* pass = ButtonOf(BiddingType::Pass))
    if (engine::Transform* parent = pass->transform().parent())
      if (auto* grid = parent->gameObject().GetComponent<ui::Grid>()) grid->Reposition();
}

void BiddingPopup::ShowQuestion(const std::string& subject) {
  engine::GameObject* question = goDoubleFactor.get();
  ui::Label* label = QuestionLabel();
  if (!question || !label) return;
  question->SetActive(true);
  // The label's own term is switched off before the text is set, because the text is put together
  // here from the mark and the translated content. The subject "Sun" looks up "GP_SUN".
  ArabicHelper::DisableLocalizatioTerm(label);
  label->SetText(std::string(kQuestionMark) + ArabicHelper::GetKeyContent("GP_" + Upper(subject)));
}

// Shows the plain options one by one and then applies what the stage adds. With three options they
// appear at about 0.2, 0.3 and 0.4 seconds, and the stage step runs at 0.5. Offered colours are
// not shown here; they wait for ShowMiddleColors.
engine::Routine BiddingPopup::OpenRoutine() {
  co_await engine::WaitForSeconds(kOpenWait);
  for (size_t i = 0; i < _currentAvailOptions.size(); ++i) {
    const BiddingType type = _currentAvailOptions[i];
    if (engine::GameObject* button = ButtonOf(type)) button->SetActive(true);
    RepositionOptions();
    PlayScale(type, true);
    co_await engine::WaitForSeconds(kStep);
  }
  switch (_currentStageNum) {
    case 4: {
      // When Closed is on offer no question is asked, even if a text or the opened-or-closed flag
      // came with the opening.
      if (Contains(_currentAvailOptions, BiddingType::Closed)) {
        if (engine::GameObject* question = goDoubleFactor.get()) question->SetActive(false);
        break;
      }
      // The subject is chosen by rank: the opened-or-closed flag wins, then the given text, then
      // the second option. With the options Pass and Sun, no text and no flag, the question is
      // about Sun; with a single option there is nothing to ask.
      std::string subject = _currentDoubleText;
      if (subject.empty() && _currentAvailOptions.size() > 1)
        subject = std::string(EnumToString(_currentAvailOptions[1]));
      if (_openedClosedQuestion) subject = std::string(kOpenedOrClosed);
      if (subject.empty()) {
        engine::Debug::LogWarning("The doubling question has nothing to ask about");
        break;
      }
      ShowQuestion(subject);
      break;
    }
    case 3:
      if (engine::GameObject* sun = ButtonOf(BiddingType::Sun))
        if (auto* label = sun->GetComponentInChildren<ui::Label>(true))
          ArabicHelper::AssignKeyToLabel(label, kForceSunTerm);
      break;
    case 1:
      // In the first stage an Ashkel that was not offered is still shown, but disabled. It is not
      // in _currentAvailOptions, which is why CloseRoutine has to shrink it separately.
      if (!Contains(_currentAvailOptions, BiddingType::Ashkel))
        if (engine::GameObject* ashkel = ButtonOf(BiddingType::Ashkel)) {
          ashkel->SetActive(true);
          RepositionOptions();
          PlayScale(BiddingType::Ashkel, true);
          if (auto* button = ashkel->GetComponent<ui::Button>()) button->SetIsEnabled(false);
        }
      break;
    default:
      break;
  }
}

void BiddingPopup::ChooseBidding(engine::GameObject* button) {
  // Close clears _open before its animation starts, so presses on buttons that are still shrinking
  // are ignored.
  if (!button || !_open || !sendsBids) return;
  const std::string key = KeyOfPressed(button->name());
  const auto type = EnumParse<BiddingType>(key);
  if (!type) {
    engine::Debug::LogWarning("The pressed bid button " + button->name() + " names no bid");
    return;
  }
  // With colours on offer, confirming Hukum sends nothing yet. This returns before the input lock
  // is raised, since the player still has to pick a colour.
  if (*type == BiddingType::ConfirmHukum && !_currentAvailColors.empty()) {
    ShowMiddleColors();
    return;
  }
  if (engine::GameObject* lock = goLockInput.get()) lock->SetActive(true);
  // A Hukum confirmation without any offered colour goes out as Pass.
  BiddingType bid = *type == BiddingType::ConfirmHukum ? BiddingType::Pass : *type;
  CardColor colour = CardColor::None;
  // An offered colour is sent as ConfirmHukum plus the CardColor of the same name: pressing
  // "b_Spade" sends ConfirmHukum with Spade. Any other bid, such as Sun, goes out as itself with
  // CardColor::None.
  if (Contains(_currentAvailColors, bid)) {
    CloseHukumTany();
    colour = EnumParse<CardColor>(EnumToString(bid)).value_or(CardColor::None);
    bid = BiddingType::ConfirmHukum;
  }
  // The answer may come after the popup is gone, so the callback holds a Ref and checks it instead
  // of capturing this.
  engine::Ref<BiddingPopup> self(this);
  TableRequests::Bid(bid, colour, [self] {
    BiddingPopup* popup = self.get();
    if (!popup) return;
    if (engine::GameObject* lock = popup->goLockInput.get()) lock->SetActive(false);
    popup->Close();
  });
}

void BiddingPopup::ShowMiddleColors() {
  // A second press restarts the routine, so two of them never slide the panel and show colours at
  // the same time.
  StopCoroutine("HukumRoutine");
  if (gameObject().activeInHierarchy()) StartCoroutine(HukumRoutine(), "HukumRoutine");
}

engine::Routine BiddingPopup::HukumRoutine() {
  PlayScale(BiddingType::ConfirmHukum, false);
  // Gives the confirm button time to shrink before it is deactivated.
  co_await engine::WaitForSeconds(kStep);
  if (engine::GameObject* confirm = ButtonOf(BiddingType::ConfirmHukum)) confirm->SetActive(false);
  if (engine::GameObject* badge = goHukumConfirmed.get()) {
    badge->SetActive(true);
    if (auto* tween = badge->GetComponent<ui::TweenScale>()) tween->PlayForward();
    if (auto* tween = badge->GetComponent<ui::TweenPosition>()) tween->PlayForward();
  }
  PlayChildrenPositions(true);
  // Sun moves along with the panel but cannot be pressed during the colour choice. Reset enables
  // it again.
  if (engine::GameObject* sun = ButtonOf(BiddingType::Sun)) {
    if (auto* button = sun->GetComponent<ui::Button>()) button->SetIsEnabled(false);
    if (auto* tween = sun->GetComponent<ui::TweenPosition>()) tween->PlayForward();
  }
  if (engine::Transform* target = hukumCardPos.get()) FlyBiddingCard(target->position());
  co_await engine::WaitForSeconds(kOpenWait);
  for (size_t i = 0; i < _currentAvailColors.size(); ++i) {
    const BiddingType colour = _currentAvailColors[i];
    if (engine::GameObject* button = ButtonOf(colour)) button->SetActive(true);
    // The colours' grid is found as the parent of the Spade button, whether or not Spade is
    // offered. It is laid out after each activation so that the new button gets its place.
    if (engine::GameObject* spade = ButtonOf(BiddingType::Spade))
      if (engine::Transform* parent = spade->transform().parent())
        if (auto* grid = parent->gameObject().GetComponent<ui::Grid>()) grid->Reposition();
    PlayScale(colour, true);
    co_await engine::WaitForSeconds(kStep);
  }
}

// Only starts the reverse tweens and the card's flight back to the tagged bidding position,
// without waiting for them. Hiding the objects is left to Reset, at the end of the close that
// follows the bid's answer.
void BiddingPopup::CloseHukumTany() {
  PlayChildrenPositions(false);
  if (engine::GameObject* badge = goHukumConfirmed.get())
    if (auto* tween = badge->GetComponent<ui::TweenScale>()) tween->PlayReverse();
  if (engine::GameObject* sun = ButtonOf(BiddingType::Sun)) {
    if (auto* tween = sun->GetComponent<ui::TweenPosition>()) tween->PlayReverse();
    if (auto* tween = sun->GetComponent<ui::TweenScale>()) tween->PlayReverse();
  }
  if (auto* anchor = engine::GameObject::FindWithTag(SceneGeneralManager::kBiddingPositionTag))
    FlyBiddingCard(anchor->transform().position());
  for (BiddingType colour : _currentAvailColors) PlayScale(colour, false);
}

void BiddingPopup::Close() {
  StopAllCoroutines();
  _open = false;
  // The closing animation needs a routine, which is not started in an inactive hierarchy, so the
  // panel is reset at once.
  if (!gameObject().activeInHierarchy()) {
    Reset();
    return;
  }
  StartCoroutine(CloseRoutine(), "CloseRoutine");
}

// Takes the panel away in the reverse order of its build-up: colours, slide, options, background.
// Two colours and three options take about 0.1 + 0.2 + 0.1 + 0.3 + 0.2 = 0.9 seconds; without
// colours the slide is not waited for and it takes 0.6.
engine::Routine BiddingPopup::CloseRoutine() {
  co_await engine::WaitForSeconds(kStep);
  for (size_t i = 0; i < _currentAvailColors.size(); ++i) {
    PlayScale(_currentAvailColors[i], false);
    co_await engine::WaitForSeconds(kStep);
  }
  PlayChildrenPositions(false);
  if (!_currentAvailColors.empty()) co_await engine::WaitForSeconds(kStep);
  for (size_t i = 0; i < _currentAvailOptions.size(); ++i) {
    PlayScale(_currentAvailOptions[i], false);
    co_await engine::WaitForSeconds(kStep);
  }
  if (engine::GameObject* ashkel = ButtonOf(BiddingType::Ashkel); ashkel && ashkel->activeSelf())
    PlayScale(BiddingType::Ashkel, false);
  if (engine::GameObject* question = goDoubleFactor.get()) question->SetActive(false);
  Animate(false);
  // Reset hides the buttons abruptly, so the background's tweens get their time first.
  co_await engine::WaitForSeconds(kOpenWait);
  Reset();
}
