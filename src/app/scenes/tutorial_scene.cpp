/*
 * Turns a match table into a tutorial. The normal table scene is built first, then its HUD is
 * found, its leave button and bidding popup are adapted, and an overlay is laid on top. Each of
 * the four lessons becomes an inactive panel with a scenario, filled from the lesson's script and
 * handed to one processor. The order matters: the overlay needs the HUD, the scenarios share the
 * seats' avatars, and the layer is applied to the whole tree at the end.
 */
#include <memory>
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "services/localization_term.h"
#include "table/bidding_popup.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"
#include "tutorial/tut_elements.h"
#include "tutorial/tut_scenario.h"
#include "tutorial/tutorial_helper.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_proccessor.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

// UiObject sets this layer on what it creates, and the sweep at the end of the build covers
// objects made by the templates.
constexpr int kUiLayer = 5;

GameObject* UiObject(const std::string& name, Transform& parent) {
  GameObject* object = GameObject::Create(name, &parent);
  object->SetLayer(kUiLayer);
  return object;
}

ui::Label* TermLabel(Transform& parent, const std::string& name, const std::string& term) {
  ui::Label* label = templates::AddTermLabel(parent, name, 12);
  ArabicHelper::AssignKeyToLabel(label, term);
  return label;
}

// AddButton is called without a label pointer, so the caption is added as a separate child.
ui::Button* TermButton(Transform& parent, const std::string& name, const std::string& term) {
  ui::Button* button = templates::AddButton(parent, name, 12);
  TermLabel(button->transform(), "Text", term);
  return button;
}

// The common shape of an overlay element: an object with a sprite at depth 11 and the component T.
// Captions use depth 12 and so stay readable over it.
template <class T>
T* Element(Transform& parent, const std::string& name) {
  GameObject* object = UiObject(name, parent);
  object->AddComponent<ui::Sprite>()->depth = 11;
  return object->AddComponent<T>();
}

// A dialogue is a box with text and an arrow kept in goNext. It serves both the three standard
// boxes of each lesson and extra ones listed in a script.
TutDialogue* Dialogue(Transform& parent, const std::string& name) {
  auto* box = Element<TutDialogue>(parent, name);
  box->l_dialogueContent = templates::AddTermLabel(box->transform(), "Text", 12);
  GameObject* arrow = UiObject("Arrow", box->transform());
  arrow->AddComponent<ui::Sprite>()->spriteName = "TutNextArrow";
  box->goNext = arrow;
  return box;
}

// Uses the table's own mapping from bid to text key, so a lesson names a bid just as the match
// does.
std::string BidTerm(const std::string& bid) {
  return UIGamePlayManager::BubbleKey(bid);
}

// The branch is the outcome stored with the button, not its caption. Several buttons may share
// one, as the two wrong suits do.
void AddChoice(TutChoice& choice, const std::string& branch, const std::string& name,
               const std::string& term) {
  choice.choices.emplace_back(branch, TermButton(choice.transform(), name, term));
}

// Maps a script entry to its overlay element. The entry's name becomes the object's name, and arg
// is read only by the kinds that show a bid.
TutElement* BuildElement(Transform& panel, const LessonScript::ElementEntry& entry) {
  switch (entry.kind) {
    case TutElementKind::Pointer: {
      auto* pointer = Element<TutBiddingPopup>(panel, entry.name);
      ui::Button* target = TermButton(pointer->transform(), "Target", BidTerm(entry.arg));
      // The next-button component goes on the target itself, so pressing the highlighted bid is
      // what moves the lesson on.
      pointer->targetBtn = target->gameObject().AddComponent<UI_TutNextButton>();
      GameObject* hand = UiObject("HandPointer", pointer->transform());
      hand->AddComponent<ui::Sprite>()->spriteName = "TutHand";
      return pointer;
    }
    case TutElementKind::CardsOrder:
    case TutElementKind::HukumOrder: {
      // The two charts differ in class and in the fields they fill. These locals collect what the
      // shared code below needs, so the card grid is built only once.
      TutElement* chart = nullptr;
      GameObject* grid = nullptr;
      ui::Button* close = nullptr;
      if (entry.kind == TutElementKind::CardsOrder) {
        auto* order = Element<TutCardsOrder>(panel, entry.name);
        grid = UiObject("CardsGrid", order->transform());
        order->tCardsGrid = &grid->transform();
        close = TermButton(order->transform(), "b_close", "CMN_CLOSE");
        order->b_close = close;
        chart = order;
      } else {
        auto* order = Element<TutCardsHukkumOrder>(panel, entry.name);
        grid = UiObject("HukkumCardsGrid", order->transform());
        order->tHukkumCardsGrid = &grid->transform();
        close = TermButton(order->transform(), "b_close", "CMN_CLOSE");
        order->b_close = close;
        // Only the trump chart has these two extra labels.
        order->l_spadeJ = templates::AddPlainLabel(order->transform(), "SpadeJ", 12);
        order->l_spade9 = templates::AddPlainLabel(order->transform(), "Spade9", 12);
        chart = order;
      }
      grid->AddComponent<ui::Grid>()->cellWidth = 0.12f;
      // Creates the slots Card0 to Card7 without choosing a sprite name; only the atlas is set
      // here.
      for (int i = 0; i < 8; ++i) {
        GameObject* card = UiObject("Card" + std::to_string(i), grid->transform());
        card->AddComponent<ui::Sprite>()->atlas = "TableAtlas";
        auto* pop = card->AddComponent<ui::TweenScale>();
        // Each card can pop up from nothing. The tween is disabled so that it does not run before
        // something enables it.
        pop->from = {0, 0, 0};
        pop->duration = 0.2f;
        pop->SetEnabled(false);
      }
      return chart;
    }
    case TutElementKind::OrderBtn: {
      auto* pointer = Element<TutCardsOrderBtn>(panel, entry.name);
      GameObject* hand = UiObject("HandPointer", pointer->transform());
      hand->AddComponent<ui::Sprite>()->spriteName = "TutHand";
      pointer->goHand = hand;
      return pointer;
    }
    case TutElementKind::ColorChoice: {
      auto* choice = Element<TutColorChoice>(panel, entry.name);
      AddChoice(*choice, "right", "b_diamond", "GP_DIAMOND");
      AddChoice(*choice, "wrong", "b_spade", "GP_SPADE");
      AddChoice(*choice, "wrong", "b_heart", "GP_HEART");
      return choice;
    }
    case TutElementKind::DoubleChoice: {
      auto* choice = Element<TutDoubleChoice>(panel, entry.name);
      // A script may name the bid to show; with an empty arg the button falls back to "Double".
      // The branch stays "double" either way.
      AddChoice(*choice, "double", "b_double", BidTerm(entry.arg.empty() ? "Double" : entry.arg));
      AddChoice(*choice, "pass", "b_pass", "GP_PASS");
      return choice;
    }
    case TutElementKind::ProjectsSelection: {
      auto* choice = Element<TutProjectsSelection>(panel, entry.name);
      choice->disableAfterRight = true;
      AddChoice(*choice, "wrong", "b_sira", "GP_SIRA");
      AddChoice(*choice, "right", "b_fifty", "GP_FIFTY");
      AddChoice(*choice, "wrong", "b_hundred", "GP_HUNDRED");
      return choice;
    }
    case TutElementKind::CardPlayOptions: {
      // Neither option is wrong here: tap and drag are two branches of equal standing, so the base
      // choice class is enough.
      auto* choice = Element<TutChoice>(panel, entry.name);
      AddChoice(*choice, "tap", "b_tapOption", "TUT_CARD_TAP_OPTION");
      AddChoice(*choice, "drag", "b_dragOption", "TUT_CARD_DRAG_OPTION");
      return choice;
    }
    case TutElementKind::ProjectsExplain: {
      auto* explain = Element<TutProjectsExplain>(panel, entry.name);
      GameObject* phase = UiObject("Phase2", explain->transform());
      phase->AddComponent<ui::Sprite>()->spriteName = "TutProjectsPhase2";
      // The second phase is built in advance but hidden, so the explanation opens on its first
      // part.
      phase->SetActive(false);
      explain->goPhase2 = phase;
      return explain;
    }
    case TutElementKind::ScoreBoard:
      return Element<TutScoreBoard>(panel, entry.name);
    case TutElementKind::Dialogue:
      return Dialogue(panel, entry.name);
    case TutElementKind::Element:
      break;
  }
  // Plain elements arrive here through the break above, as would a kind that has no case.
  return Element<TutElement>(panel, entry.name);
}

// Lessons count from 0 while the classes count from 1, so lesson 0 gets Tut_1_Scenario. Any number
// outside 0 to 2 gets the fourth.
Tut_Scenario* AddLessonScenario(GameObject& object, int lesson) {
  switch (lesson) {
    case 0:
      return object.AddComponent<Tut_1_Scenario>();
    case 1:
      return object.AddComponent<Tut_2_Scenario>();
    case 2:
      return object.AddComponent<Tut_3_Scenario>();
    default:
      return object.AddComponent<Tut_4_Scenario>();
  }
}

}  // namespace

// The tutorial scene: the table of a match (the same hands, seats, bidding popup, trump
// announcement and HUD), with no match behind it. Its processor runs the lesson the
// tutorial manager selected; each lesson is a panel of overlay elements read from its
// file. The back key leaves the lesson for the home screen.
void BuildTutorialScene() {
  // The table builder takes the back-key setup as a callback. It must run before the HUD lookup
  // below, because the table is where the HUD comes from.
  BuildTableScene([] {
    AddBackButton({[] {
      if (auto* manager = TutorialManager::Instance()) manager->LeaveTutorial();
    }});
  });
  UIGamePlayManager* hud = engine::FindObjectOfType<UIGamePlayManager>(true);
  // Without a HUD there is no table to teach on, so the build ends here with no overlay and no
  // processor.
  if (!hud) return;
  // The table's leave button leaves the lesson, as the back key does.
  if (ui::Button* leave = hud->b_leave.get())
    leave->onClick->Add(
        hud,
        [] {
          if (auto* manager = TutorialManager::Instance()) manager->LeaveTutorial();
        },
        "LeaveTutorial");
  BiddingPopup* popup = hud->_cmpBiddingPopup.get();
  // The popup still shows the bids, but with this off it does not send them, as there is no match
  // to receive them.
  if (popup) popup->sendsBids = false;
  Transform* uiRoot = hud->transform().parent();
  if (!uiRoot) return;

  GameObject* overlay = UiObject("TutorialOverlay", *uiRoot);
  // Depths are stacked in three levels: the overlay at 35, the lesson panels at 36 and the
  // highlight parent at 37, so whatever is moved under the highlight lies over a lesson's dimming.
  overlay->AddComponent<ui::Panel>()->depth = 35;
  GameObject* highlight = UiObject("HighlightParent", overlay->transform());
  highlight->AddComponent<ui::Panel>()->depth = 37;

  // The seats' avatars, lifted above the dimming while highlighted.
  std::array<engine::Ref<TutAvatar>, 4> avatars{};
  for (int seat = 0; seat < 4; ++seat) {
    UI_Player* player = hud->ScenePlayers[size_t(seat)].get();
    // A seat without a player or avatar is skipped and leaves an empty reference at its index, so
    // the other seats keep their numbers.
    if (!player || !player->s_avatar) continue;
    auto* avatar = player->s_avatar->gameObject().AddComponent<TutAvatar>();
    // These are the table's real avatars, not overlay copies, so hiding the tutorial element must
    // not switch the object off.
    avatar->hideByDeavctivating = false;
    avatar->tHighlightParent = &highlight->transform();
    avatars[size_t(seat)] = avatar;
  }

  auto* processor = GameObject::Create("TutorialProccessor")->AddComponent<TutorialProccessor>();
  for (int lesson = 0; lesson < 4; ++lesson) {
    std::shared_ptr<const LessonScript> script = TutorialHelper::Lesson(lesson);
    GameObject* panel = UiObject("Lesson_" + std::to_string(lesson + 1), overlay->transform());
    auto* lessonPanel = panel->AddComponent<ui::Panel>();
    // The panel starts transparent, and is also made inactive once it has been filled.
    lessonPanel->alpha = 0;
    lessonPanel->depth = 36;
    Tut_Scenario* scenario = AddLessonScenario(*panel, lesson);
    scenario->script = script;
    // A lesson whose script is missing has zero steps and no scripted elements, but its panel is
    // still built so that the numbering of TutParts holds.
    scenario->totalStepsNumber = script ? script->totalStepsNumber() : 0;
    scenario->cmp_biddingPopup = popup;
    // The array is copied, but the references in it point to the same four avatars for every
    // lesson.
    scenario->tutAvatars = avatars;
    Transform& p = panel->transform();
    scenario->tutTransBg = Element<TutTransBg>(p, "DimBackground");
    scenario->tutDialogue = Dialogue(p, "ShortDialogue");
    scenario->tutDialogueLong = Dialogue(p, "LongDialogue");
    scenario->tutDialogueThird = Dialogue(p, "ThirdDialogue");
    // Elements are stored by name so that they can be looked up later. If a script repeats a name,
    // the later element takes the entry, though both objects remain in the panel.
    if (script)
      for (const auto& entry : script->elements)
        scenario->elements[entry.name] = engine::Ref<TutElement>(BuildElement(p, entry));
    // Last, so that it lies over the lesson's elements.
    auto* next = Element<TutElement>(p, "NextButton");
    GameObject& nextObject = next->gameObject();
    // The collider gives the button an area that can be pressed; the sprite alone has none.
    nextObject.AddComponent<ui::BoxCollider>()->size = {0.3f, 0.12f, 0.05f};
    nextObject.AddComponent<ui::Button>();
    nextObject.AddComponent<UI_TutNextButton>();
    TermLabel(nextObject.transform(), "Text", "TUT_NEXT");
    nextObject.transform().SetLocalPosition({1.2f, -0.5f, 0});
    scenario->tutFullScreenNextBtn = next;
    // Done after everything has been added, so all four lessons wait inactive for the processor.
    panel->SetActive(false);
    // Added in lesson order, so index 0 of TutParts is the first lesson.
    processor->TutParts.emplace_back(scenario);
  }

  // Runs last, because objects added later would miss the layer. Visit hands out const references,
  // and the cast is valid since the objects themselves were not created const.
  uiRoot->gameObject().Visit(true, [](const GameObject& object) {
    const_cast<GameObject&>(object).SetLayer(kUiLayer);
    return true;
  });
}

}  // namespace app::scenes
