/*
 * Builds the card table of a match in code: camera, card atlas and stock, gameplay manager, HUD,
 * four seats, popups and menus. Most builders make a subtree and store the components in fields of
 * the HUD manager or of the menu they fill, so those fields are the links between the parts.
 * BuildTableScene fixes the order: cards first, then the gameplay manager through a callback, then
 * the HUD, with the seats ahead of the menus that refer to them. The last step puts the UI tree on
 * one layer, away from the cards' ray test. The four scene builders at the end differ only in the
 * gameplay manager type they pass to BuildTable.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "chat/voice/ui_voip.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "foundation/back_button_manager.h"
#include "foundation/grid_widgets.h"
#include "foundation/scenes.h"
#include "foundation/tween_widgets.h"
#include "progression/rewards_anim_menu.h"
#include "services/localization_term.h"
#include "social/profile/ui_avatar.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_display_name_effect.h"
#include "social/profile/ui_frame.h"
#include "social/profile/ui_profile_holder.h"
#include "social/profile/ui_texture_display_resizer.h"
#include "social/profile/ui_user_status.h"
#include "table/base_gameplay_manager.h"
#include "table/bidding_popup.h"
#include "table/card_stock.h"
#include "table/chat_bubble.h"
#include "table/cheating_menu.h"
#include "table/expression_ids.h"
#include "table/expressions_manager.h"
#include "table/expressions_menu.h"
#include "table/game_type_gameplay_managers.h"
#include "table/hand.h"
#include "table/sawa_popup.h"
#include "table/scene_general_manager.h"
#include "table/t_emoji_effects.h"
#include "table/t_emojies_game_menu.h"
#include "table/t_emojies_manager.h"
#include "table/turn_timer.h"
#include "table/ui_end_round_results_menu.h"
#include "table/ui_f_emojie.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_mini_score_table.h"
#include "table/ui_player.h"
#include "table/ui_projects_select.h"
#include "table/ui_trump_displayer.h"
#include "table/win_lose_menu.h"
#include "ui/animator.h"
#include "ui/atlas.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// A layer mask has one bit per layer: layer 5 is bit value 32, so the cards' mask of 1 does not
// match it.
constexpr int kUiLayer = 5;
// Chat-bubble and card-back goods the content offers; every one needs its object.
constexpr int kChatBubbleBackgrounds = 12;
// The atlas holds the backs in rows of 16, from row 4 on, and the paper sprite starts at row 6. Up
// to 32 backs fit before they would run into the paper.
constexpr int kCardBacks = 20;

// Places the object in world space after parenting, so the parent's own offset does not shift it.
// The layer is left as created.
GameObject* Make(std::string name, Transform* parent, Vector3 world = {}) {
  GameObject* object = GameObject::Create(std::move(name), parent);
  object->transform().SetPosition(world);
  return object;
}

// The counterpart of Make for UI: the position is relative to the parent, and the object goes on
// the UI layer at once.
GameObject* MakeUi(std::string name, Transform* parent, Vector3 local = {}) {
  GameObject* object = GameObject::Create(std::move(name), parent);
  object->transform().SetLocalPosition(local);
  object->SetLayer(kUiLayer);
  return object;
}

// Switches a new tween off so that it does not start by itself, and returns it so that its fields
// can be set in the same statement.
template <class T>
T* Idle(T* tween) {
  tween->SetEnabled(false);
  return tween;
}

// With a term, both the localization component and the label get it. Without one the label starts
// with no text, for labels whose content is set while the game runs.
ui::Label* MakeLabel(std::string name, Transform* parent, Vector3 local, std::string term = {}) {
  GameObject* object = MakeUi(std::move(name), parent, local);
  auto* label = object->AddComponent<ui::Label>();
  if (!term.empty()) {
    object->AddComponent<services::LocalizationTerm>()->SetTerm(term);
    label->term = term;
  }
  return label;
}

// The touch area is set apart from the sprite's size, in other units (0.2 by 0.1 against 120 by
// 60). Changing one does not change the other, so keep the two in step.
ui::Button* MakeButton(std::string name, Transform* parent, Vector3 local) {
  GameObject* object = MakeUi(std::move(name), parent, local);
  object->AddComponent<ui::Sprite>()->SetDimensions(120, 60);
  auto* collider = object->AddComponent<ui::BoxCollider>();
  collider->size = {0.2f, 0.1f, 0.05f};
  return object->AddComponent<ui::Button>();
}

// Describes where each card lies in the table texture, as a grid of cells 128 wide and 192 high.
// Suits are rows and values are columns: "Diamond-9" is row 2, column 3, so x is 384 and y is 384.
std::shared_ptr<ui::Atlas> TableAtlas() {
  auto atlas = std::make_shared<ui::Atlas>();
  atlas->name = "TableAtlas";
  atlas->texture = std::make_shared<ui::Texture2D>();
  atlas->texture->name = "TableAtlas";
  atlas->texture->width = 2048;
  atlas->texture->height = 2048;
  constexpr int kCardW = 128, kCardH = 192;
  // The order of both lists gives the cell of each card, so it has to follow the texture. The
  // names also form the sprite names, such as "Heart-A".
  const char* suits[] = {"Heart", "Spade", "Diamond", "Club"};
  const char* values[] = {"A", "7", "8", "9", "10", "J", "Q", "K"};
  for (int s = 0; s < 4; ++s)
    for (int v = 0; v < 8; ++v)
      atlas->SetSprite(
          {std::string(suits[s]) + "-" + values[v], v * kCardW, s * kCardH, kCardW, kCardH});
  // Sixteen backs fill the full width of 2048 (16 x 128), then a new row starts. For b = 17 the
  // name is cardBg_17, x is 1 x 128 = 128 and y is 768 + 192 = 960.
  for (int b = 0; b < kCardBacks; ++b) {
    char name[16];
    std::snprintf(name, sizeof name, "cardBg_%02d", b);
    atlas->SetSprite({name, (b % 16) * kCardW, 4 * kCardH + (b / 16) * kCardH, kCardW, kCardH});
  }
  atlas->SetSprite({"paper", 0, 6 * kCardH, kCardW, kCardH});
  return atlas;
}

// One seat: the seated player's picture and widgets, the icons, projects, timer and hand.
UI_Player* BuildSeat(Transform* players, PlayerPos pos, Vector3 seatAt, Vector3 handAt,
                     Vector3 tableAt) {
  const std::string name(EnumToString(pos));
  GameObject* root = MakeUi("Player_" + name, players);
  // The seat is set in world space, replacing the local position from MakeUi. Children made with
  // MakeUi afterwards are placed relative to this point.
  root->transform().SetPosition(seatAt);
  auto* seat = root->AddComponent<UI_Player>();
  Transform* t = &root->transform();

  auto* avatar = MakeUi("s_avatar", t)->AddComponent<ui::Sprite>();
  // 144 is used again for the inner avatar, the frame, the photo's maximum size and the face
  // emoji. Change them together, or the layers no longer cover each other.
  avatar->SetDimensions(144, 144);
  // The fade runs towards alpha 0, which makes the picture vanish; it waits until something
  // enables it.
  Idle(avatar->gameObject().AddComponent<ui::TweenAlpha>())->to = 0;
  Idle(avatar->gameObject().AddComponent<ui::TweenColor>());
  seat->s_avatar = avatar;
  seat->s_frame = MakeUi("s_frame", t)->AddComponent<ui::Sprite>();
  seat->tAnimAvatarParent = &MakeUi("AnimAvatarParent", t)->transform();

  // Profile: picture with frame, name.
  GameObject* profile = MakeUi("ProfileHolder", t);
  auto* holder = profile->AddComponent<UI_ProfileHolder>();
  GameObject* picture = MakeUi("AvatarAndPicture", &profile->transform());
  auto* withFrame = picture->AddComponent<UI_AvatarAndPictureWithFrame>();
  GameObject* avatarObject = MakeUi("Avatar", &picture->transform());
  avatarObject->AddComponent<ui::Sprite>()->SetDimensions(144, 144);
  auto* uiAvatar = avatarObject->AddComponent<UI_Avatar>();
  uiAvatar->customAvatarHight = 144;
  GameObject* frameObject = MakeUi("Frame", &picture->transform());
  auto* frame = frameObject->AddComponent<UI_Frame>();
  frame->s_mainFrame = frameObject->AddComponent<ui::Sprite>();
  AddFrameSizes(*frame, 144);
  GameObject* photo = MakeUi("ProfilePic", &picture->transform());
  GameObject* photoBox = MakeUi("Photo", &photo->transform());
  auto* resizer = photoBox->AddComponent<Social::Photos::UI_TextureDisplayResizer>();
  resizer->t_photo = photoBox->AddComponent<ui::Texture>();
  resizer->maxDimensions = {144, 144};
  resizer->fitInSize = false;
  auto* circle = MakeUi("LoadingCircle", &picture->transform())->AddComponent<ui::Sprite>();
  // The loading circle starts hidden, so it shows only once it is switched on.
  circle->gameObject().SetActive(false);
  withFrame->Avatar = avatarObject;
  withFrame->uiAvatar = uiAvatar;
  withFrame->uiFrame = frame;
  withFrame->ProfilePic = photo;
  withFrame->profilePicResizer = resizer;
  withFrame->s_profilePicLoadingCircle = circle;
  holder->uiAvatarAndPictureWithFrame = withFrame;
  // The three effect labels lie at the same local spot as the plain name label below, so whichever
  // is shown appears in the same place.
  auto* nameEffect =
      MakeUi("NameEffect", &profile->transform())->AddComponent<UI_DisplayNameEffect>();
  nameEffect->effectLabels.emplace_back(
      MakeLabel("l_name_0", &nameEffect->transform(), {0, -0.12f}));
  nameEffect->effectLabels.emplace_back(
      MakeLabel("l_name_1", &nameEffect->transform(), {0, -0.12f}));
  nameEffect->effectLabels.emplace_back(
      MakeLabel("l_name_2", &nameEffect->transform(), {0, -0.12f}));
  holder->uiDisplayNameEffect = nameEffect;
  holder->l_playerName = MakeLabel("l_playerName", &profile->transform(), {0, -0.12f});
  // The seat and its profile holder refer to the same label, so a text set through one is also
  // seen through the other.
  seat->l_displayName = holder->l_playerName;
  seat->cmp_profileHolder = holder;

  // Speech bubble and face emoji.
  auto* bubbleLabel = MakeLabel("ChatBubble", t, {0, 0.2f});
  auto* bubble = bubbleLabel->gameObject().AddComponent<ChatBubble>();
  bubble->lbl = bubbleLabel;
  // The list index equals the number in the name: chatBubbleBGs[3] is bubbleBg_03. All backgrounds
  // start hidden, leaving the choice of one to later code.
  for (int i = 0; i < kChatBubbleBackgrounds; ++i) {
    char bgName[16];
    std::snprintf(bgName, sizeof bgName, "bubbleBg_%02d", i);
    GameObject* background = MakeUi(bgName, &bubbleLabel->transform());
    background->AddComponent<ui::Sprite>()->spriteName = bgName;
    background->SetActive(false);
    bubble->chatBubbleBGs.emplace_back(background);
  }
  seat->cmpBubble = bubble;
  GameObject* face = MakeUi("fEmojie", t);
  auto* faceEmoji = face->AddComponent<UI_fEmojie>();
  auto* faceSprite = face->AddComponent<ui::Sprite>();
  faceSprite->SetDimensions(144, 144);
  // Starts fully transparent. The ping-pong tween below runs between alpha 0 and 1, so the emoji
  // fades in and out again while the tween is on.
  faceSprite->SetAlpha(0);
  faceEmoji->s_fEmojie = face->AddComponent<UI_Avatar>();
  auto* faceFade = Idle(face->AddComponent<ui::TweenAlpha>());
  faceFade->from = 0;
  faceFade->to = 1;
  faceFade->style = ui::Tweener::Style::PingPong;
  faceEmoji->spriteTweener = faceFade;
  seat->cmp_fEmojie = faceEmoji;
  seat->tTEmojieLocation = &MakeUi("TEmojieLocation", t)->transform();
  auto* send = MakeButton("b_tEmojiSend", t, {0.12f, 0.12f});
  // Each seat gets its own controller with the bool parameter "move". Code that sets this
  // parameter relies on the exact name.
  auto sendLook = std::make_shared<ui::AnimatorController>();
  sendLook->name = "TEmojiSend";
  sendLook->parameters.push_back({"move", ui::AnimatorParameterType::Bool});
  send->gameObject().AddComponent<ui::Animator>()->SetController(sendLook);
  seat->b_tEmojiSend = send;

  // Voice.
  GameObject* voice = MakeUi("Voip", t, {-0.12f, 0.12f});
  auto* voip = voice->AddComponent<UI_Voip>();
  GameObject* toggleObject = MakeUi("tog_mute", &voice->transform());
  toggleObject->AddComponent<ui::BoxCollider>()->size = {0.1f, 0.1f, 0.05f};
  voip->tog_mute = toggleObject->AddComponent<ui::Toggle>();
  // Muted and unmuted looks are separate objects, so switching the state means showing one and
  // hiding the other.
  voip->goDisabled = MakeUi("Muted", &voice->transform());
  voip->goEnabled = MakeUi("Unmuted", &voice->transform());
  voip->s_greenMic = MakeUi("GreenMic", &voice->transform())->AddComponent<ui::Sprite>();
  voip->s_enrgyCircle = MakeUi("EnergyCircle", &voice->transform())->AddComponent<ui::Sprite>();
  seat->ui_Voip = voip;

  // Dealer and trump icons.
  GameObject* icons = MakeUi("PlayIcons", t, {0, 0.16f});
  auto* iconsGrid = icons->AddComponent<ui::Grid>();
  iconsGrid->cellWidth = 0.08f;
  seat->g_playIcons = iconsGrid;
  seat->tDealerIcon = &MakeUi("DealerIcon", &icons->transform())->transform();
  seat->tDealerIcon->gameObject().AddComponent<ui::Sprite>()->spriteName = "Dealer";
  // The grid lays out this parent while the icon is its child. The scale tween works on the
  // parent, so the icon grows from nothing along with it.
  GameObject* trumpParent = MakeUi("TrumpParent", &icons->transform());
  auto* trumpScale = Idle(trumpParent->AddComponent<ui::TweenScale>());
  trumpScale->from = {0, 0, 0};
  trumpScale->duration = 0.3f;
  seat->tTrumpParent = &trumpParent->transform();
  seat->trumpScaleTween = trumpScale;
  seat->tTrumpIcon = MakeUi("TrumpIcon", &trumpParent->transform())->AddComponent<ui::Sprite>();

  // Declared projects: two slots of small cards.
  GameObject* projects = MakeUi("Projects", t, {0, -0.2f});
  // Two slots, the second 0.1 below the first. Each has its own grid, so the cards of one project
  // do not shift those of the other.
  for (int slot = 0; slot < 2; ++slot) {
    GameObject* slotObject =
        MakeUi("Project_" + std::to_string(slot), &projects->transform(), {0, -0.1f * float(slot)});
    auto* grid = MakeUi("Grid", &slotObject->transform())->AddComponent<ui::Grid>();
    grid->cellWidth = 0.06f;
    // WEST sits at the left edge (x -1.55), so its cards are laid out from the left pivot towards
    // the middle. The other seats use the right pivot.
    grid->pivot = pos == PlayerPos::WEST ? ui::Pivot::Left : ui::Pivot::Right;
    // The name comes from the UI_Player constant, so both sides agree on it. This sprite also
    // carries the atlas and size for small project cards.
    auto* pivotCard = MakeUi(std::string(UI_Player::kProjectPivotName), &grid->transform())
                          ->AddComponent<ui::Sprite>();
    pivotCard->atlas = "TableAtlas";
    pivotCard->SetDimensions(48, 72);
  }
  seat->tProjects = &projects->transform();

  // Turn timer.
  GameObject* timerObject = MakeUi("TurnTimer", t);
  auto* timer = timerObject->AddComponent<TurnTimer>();
  auto* ring = timerObject->AddComponent<ui::Sprite>();
  ring->type = ui::SpriteType::Filled;
  ring->fillDirection = ui::FillDirection::Radial360;
  // The ring starts empty. Its warning tween towards red is ready but idle.
  ring->SetFillAmount(0);
  auto* warning = Idle(timerObject->AddComponent<ui::TweenColor>());
  warning->to = {1, 0.2f, 0.2f, 1};
  warning->duration = 0.5f;
  timer->s_timerSprite = ring;
  timer->colorTweener = warning;
  seat->cmpTimer = timer;

  // Hand, trick pile and table spot, in table space.
  GameObject* handObject = Make("Hand_" + name, t, handAt);
  auto* hand = handObject->AddComponent<Hand>();
  hand->_playerPos = pos;
  // Only the south hand is tagged, so a search for this tag finds one hand.
  if (pos == PlayerPos::SOUTH) handObject->SetTag(std::string(Hand::kSouthHandTag));
  seat->cmpHand = hand;
  seat->tPlayerHand = &Make("PlayerHand", t, seatAt)->transform();
  seat->tPlayerTablePos = &Make("PlayerTablePos", t, tableAt)->transform();
  // The hand shares the seat's table spot, so this line must follow the one that creates it.
  hand->tablePos = seat->tPlayerTablePos;
  return seat;
}

// Builds the popup in its resting state: background transparent, bid buttons hidden, input lock
// off. The tweens are prepared with their targets but left idle.
BiddingPopup* BuildBiddingPopup(Transform* uiRoot) {
  GameObject* root = MakeUi("BiddingPopup", uiRoot, {0, 0.25f, -1});
  auto* popup = root->AddComponent<BiddingPopup>();
  GameObject* background = MakeUi("Background", &root->transform());
  background->AddComponent<ui::Sprite>()->SetDimensions(900, 420);
  auto* fade = Idle(background->AddComponent<ui::TweenAlpha>());
  fade->from = 0;
  fade->to = 1;
  fade->duration = 0.2f;
  // The object stays active but is invisible at alpha 0; the fade above brings it to 1.
  background->GetComponent<ui::Sprite>()->SetAlpha(0);
  popup->goBiddingBackground = background;

  GameObject* options = MakeUi("Options", &background->transform());
  // The bid options slide from the centre to x -0.45, which makes room for the suit buttons at x
  // 0.45.
  auto* slide = Idle(options->AddComponent<ui::TweenPosition>());
  slide->from = {0, 0, 0};
  slide->to = {-0.45f, 0, 0};
  slide->duration = 0.2f;
  auto* optionsGrid = options->AddComponent<ui::Grid>();
  optionsGrid->cellWidth = 0.22f;
  optionsGrid->cellHeight = 0.12f;
  optionsGrid->maxPerLine = 4;
  GameObject* colours = MakeUi("Colors", &background->transform(), {0.45f, 0});
  auto* coloursGrid = colours->AddComponent<ui::Grid>();
  coloursGrid->cellWidth = 0.2f;

  // The order here is the child order in the options grid and the order in goBidButtons. The 15
  // bids take indexes 0 to 14 and the four suits follow at 15 to 18.
  const BiddingType bids[] = {
      BiddingType::Pass,         BiddingType::Wala,      BiddingType::Waraq,
      BiddingType::Sun,          BiddingType::Ashkel,    BiddingType::Hukum,
      BiddingType::Double,       BiddingType::Three,     BiddingType::Four,
      BiddingType::Kahwa,        BiddingType::HukumAwal, BiddingType::HukumTany,
      BiddingType::ConfirmHukum, BiddingType::Closed,    BiddingType::Opened};
  // Makes one hidden bid button with its scale tween and label, and appends it to goBidButtons.
  // The captured popup must already exist.
  auto addButton = [&](BiddingType type, Transform* parent) {
    const std::string member(EnumToString(type));
    ui::Button* button = MakeButton("b_" + member, parent, {});
    GameObject& object = button->gameObject();
    auto* scale = Idle(object.AddComponent<ui::TweenScale>());
    scale->from = {0, 0, 0};
    scale->duration = 0.15f;
    // Only the Sun button gets a move tween, which takes it up to y 0.25.
    if (type == BiddingType::Sun) {
      auto* move = Idle(object.AddComponent<ui::TweenPosition>());
      move->to = {0, 0.25f, 0};
      move->duration = 0.2f;
    }
    std::string term = "GP_";
    // Upper-cases the member name without adding separators: ConfirmHukum becomes GP_CONFIRMHUKUM.
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char c : member) term += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    MakeLabel("l_" + member, &object.transform(), {}, term);
    object.SetActive(false);
    popup->goBidButtons.emplace_back(&object);
  };
  for (BiddingType type : bids) addButton(type, &options->transform());
  for (BiddingType type :
       {BiddingType::Heart, BiddingType::Spade, BiddingType::Diamond, BiddingType::Club})
    addButton(type, &colours->transform());

  // While active, this full-screen collider at panel depth 50 takes the touches meant for what
  // lies under it. It starts inactive, so the table can be used at first.
  GameObject* lock = MakeUi("LockInput", &root->transform(), {0, 0, -0.5f});
  lock->AddComponent<ui::Panel>()->depth = 50;
  auto* blocker = lock->AddComponent<ui::BoxCollider>();
  blocker->coversScreen = true;
  blocker->size = {4, 3, 0.01f};
  lock->SetActive(false);
  popup->goLockInput = lock;

  GameObject* badge = MakeUi("HukumConfirmed", &root->transform(), {-0.45f, 0});
  badge->AddComponent<ui::Sprite>()->spriteName = "HukumConfirmed";
  Idle(badge->AddComponent<ui::TweenScale>())->from = {0, 0, 0};
  // The target keeps the badge's own x of -0.45 and raises y by 0.1, so it moves straight up.
  Idle(badge->AddComponent<ui::TweenPosition>())->to = {-0.45f, 0.1f, 0};
  badge->SetActive(false);
  popup->goHukumConfirmed = badge;

  GameObject* question = MakeUi("DoubleFactor", &root->transform(), {0, 0.22f});
  question->AddComponent<ui::Label>();
  question->SetActive(false);
  popup->goDoubleFactor = question;
  // A world position: the popup's own offset of {0, 0.25, -1} is not added to it. At z 1.5 the
  // card lies in table space, behind the UI.
  popup->hukumCardPos =
      &Make("HukumCardPos", &root->transform(), {-0.45f, 0.3f, 1.5f})->transform();
  return popup;
}

// Builds the trump announcement: one group with an icon and tweens for moving, shrinking and
// fading it, plus a target spot per seat. The move tween gets a duration but no end point here,
// since that depends on the seat.
UI_TrumpDisplayer* BuildTrumpDisplayer(Transform* uiRoot) {
  GameObject* root = MakeUi("TrumpDisplayer", uiRoot);
  auto* displayer = root->AddComponent<UI_TrumpDisplayer>();
  GameObject* group = MakeUi("AllSprites", &root->transform());
  Idle(group->AddComponent<ui::TweenPosition>())->duration = 0.4f;
  auto* shrink = Idle(group->AddComponent<ui::TweenScale>());
  shrink->to = {0.4f, 0.4f, 0.4f};
  shrink->duration = 0.4f;
  // The alpha tween is on the group, next to a panel, so the fade acts on the icon through its
  // parent. It takes 0.3, a little less than the move and the shrink at 0.4.
  auto* fade = Idle(group->AddComponent<ui::TweenAlpha>());
  fade->to = 0;
  fade->duration = 0.3f;
  group->AddComponent<ui::Panel>();
  GameObject* icon = MakeUi("TrumpIcon", &group->transform());
  icon->AddComponent<ui::Sprite>()->SetDimensions(160, 160);
  auto look = std::make_shared<ui::AnimatorController>();
  look->name = "TrumpIcon";
  look->parameters.push_back({"animate", ui::AnimatorParameterType::Trigger});
  icon->AddComponent<ui::Animator>()->SetController(look);
  displayer->AllSprites = group;
  displayer->TrumpIcon = icon;
  // Indexed by the numeric PlayerPos, so the order must follow that enum: SOUTH at the bottom,
  // EAST right, NORTH top, WEST left.
  const Vector3 spots[] = {{0, -0.7f}, {1.4f, 0.25f}, {0, 0.65f}, {-1.4f, 0.25f}};
  for (int i = 0; i < 4; ++i)
    displayer->playerTrumpsPositions[size_t(i)] =
        &MakeUi("TrumpPos_" + std::string(EnumToString(PlayerPos(i))), &root->transform(), spots[i])
             ->transform();
  group->SetActive(false);
  return displayer;
}

// An object at a slash-separated path under `root`, made with its parents when missing.
GameObject* MakePath(Transform* root, const std::string& path) {
  Transform* at = root;
  size_t start = 0;
  // For "A/B" the first pass takes part "A" and sets start to 2; the second takes "B" and sets
  // start to 4, past the size of 3, which ends the loop. An empty path or a trailing slash gives
  // one more part with an empty name.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    Transform* next = nullptr;
    // There is no break, so among children with the same name the last one is used.
    for (int i = 0; i < at->childCount(); ++i)
      if (at->GetChild(i)->gameObject().name() == part) next = at->GetChild(i);
    if (!next) next = &MakeUi(part, at)->transform();
    at = next;
    start = end + 1;
  }
  return &at->gameObject();
}

// Reuses the object at the path if there is one but adds a label on each call, so call it once per
// path.
ui::Label* LabelAtPath(Transform* root, const std::string& path, std::string text = {}) {
  GameObject* object = MakePath(root, path);
  auto* label = object->AddComponent<ui::Label>();
  label->SetText(std::move(text));
  return label;
}

// With optionCanBeNone a toggle can be switched off again even when it belongs to a group, so a
// group may have nothing selected.
ui::Toggle* MakeToggle(std::string name, Transform* parent, Vector3 local) {
  GameObject* object = MakeUi(std::move(name), parent, local);
  object->AddComponent<ui::Sprite>()->SetDimensions(60, 90);
  object->AddComponent<ui::BoxCollider>()->size = {0.08f, 0.12f, 0.05f};
  auto* toggle = object->AddComponent<ui::Toggle>();
  toggle->optionCanBeNone = true;
  return toggle;
}

// The marks, buttons and score board of the HUD.
void BuildHudMarks(UIGamePlayManager& hud, Transform* root) {
  // Parent of the factor label, the kahwa mark and the closed/opened marks. It is hidden at the
  // end of this block, so none of them shows until it is activated.
  GameObject* factor = MakeUi("DoubleFactor", root, {1.25f, 0.85f});
  factor->AddComponent<ui::Sprite>()->spriteName = "DoubleFactor";
  hud.tDoubleFactor = factor;
  hud.l_doubleFactor = MakeLabel("l_doubleFactor", &factor->transform(), {});
  GameObject* kahwa = MakeUi("s_kahwa", &factor->transform());
  kahwa->AddComponent<ui::Sprite>()->spriteName = "Kahwa";
  hud.s_kahwa = kahwa;
  GameObject* closedOpened = MakeUi("ClosedOpened", &factor->transform(), {0, -0.08f});
  hud.tClosedOpened = closedOpened;
  hud.tClosed = MakeUi("Closed", &closedOpened->transform());
  hud.tClosed->AddComponent<ui::Sprite>()->spriteName = "Closed";
  hud.tOpened = MakeUi("Opened", &closedOpened->transform());
  hud.tOpened->AddComponent<ui::Sprite>()->spriteName = "Opened";
  factor->SetActive(false);

  GameObject* trumpParent = MakeUi("Trump", root, {1.05f, 0.85f});
  hud.s_trump = MakeUi("s_trump", &trumpParent->transform())->AddComponent<ui::Sprite>();
  // The parent is hidden, not the sprite that the HUD keeps. To show the trump, activate the
  // parent; activating s_trump alone has no visible effect.
  trumpParent->SetActive(false);

  GameObject* board = MakeUi("MiniScoresTable", root, {-1.45f, 0.85f});
  auto* mini = board->AddComponent<UI_MiniScoreTable>();
  MakeLabel("l_us", &board->transform(), {-0.1f, 0.06f}, "GP_US");
  MakeLabel("l_them", &board->transform(), {0.1f, 0.06f}, "GP_THEM");
  mini->l_ourScore = MakeLabel("l_ourScore", &board->transform(), {-0.1f, 0});
  mini->l_theirScore = MakeLabel("l_theirScore", &board->transform(), {0.1f, 0});
  mini->l_ourTotalScore = MakeLabel("l_ourTotalScore", &board->transform(), {-0.1f, -0.06f});
  mini->l_theirTotalScore = MakeLabel("l_theirTotalScore", &board->transform(), {0.1f, -0.06f});
  // Called once the four score labels are assigned, so that the reset can reach them.
  mini->ResetScoresBoard();
  hud.miniScoresTable = mini;

  GameObject* buttons = MakeUi("BotRightButtons", root, {1.45f, -0.55f});
  auto* grid = buttons->AddComponent<ui::Grid>();
  grid->cellWidth = 0.25f;
  hud.g_botRighButtons = grid;
  hud.b_sawa = MakeButton("b_sawa", &buttons->transform(), {});
  MakeLabel("l_sawa", &hud.b_sawa->transform(), {}, "GP_SAWA");
  // Sawa and kaydha start hidden in the corner grid. The leave button below hangs on the HUD root
  // instead, outside that grid, and is visible from the start.
  hud.b_sawa->gameObject().SetActive(false);
  hud.b_kaydha = MakeButton("b_kaydha", &buttons->transform(), {0.25f, 0});
  MakeLabel("l_kaydha", &hud.b_kaydha->transform(), {}, "GP_KAYDHA");
  hud.b_kaydha->gameObject().SetActive(false);
  hud.b_leave = MakeButton("b_leave", root, {-1.65f, 0.92f});
  MakeLabel("l_leave", &hud.b_leave->transform(), {}, "GP_LEAVE");
}

void BuildProjectsSelect(UIGamePlayManager& hud, Transform* root) {
  GameObject* holder = MakeUi("ProjectsSelect", root, {-1.45f, -0.3f});
  auto* select = holder->AddComponent<UI_ProjectsSelect>();
  GameObject* panel = MakeUi("w_projectsScreen", &holder->transform());
  panel->AddComponent<ui::Sprite>()->SetDimensions(260, 520);
  select->w_projectsScreen = panel;
  // A side panel: it slides in from the table's edge.
  auto* slide = Idle(panel->AddComponent<ui::TweenPosition>());
  slide->from = {-0.4f, 0, 0};
  slide->to = {0, 0, 0};
  slide->duration = 0.25f;
  // The tween is idle and would not move the panel by itself, so its start value is applied here.
  // Without this the panel would begin at its open place.
  slide->SetValue(slide->from);
  select->cmp_RightAnim = AddSidePanelSlide(*panel);
  // One index runs through all the arrays and through ProjectType, so entry i of each belongs to
  // the same project. The buttons go down in steps of 0.12: y is 0.2, 0.08, -0.04 and -0.16.
  for (int i = 0; i < 4; ++i) {
    const std::string type(EnumToString(ProjectType(i)));
    ui::Button* button = MakeButton(type, &panel->transform(), {0, 0.2f - 0.12f * float(i)});
    MakeLabel("l_name", &button->transform(), {-0.05f, 0}, UIGamePlayManager::BubbleKey(type));
    select->typeButtons[size_t(i)] = &button->gameObject();
    select->lL_projectsCounts[size_t(i)] = MakeLabel("l_count", &button->transform(), {0.08f, 0});
    GameObject* mark = MakeUi("s_selected", &button->transform());
    mark->AddComponent<ui::Sprite>()->spriteName = "ProjectSelected";
    select->goProjEnabledS[size_t(i)] = mark;
    GameObject* glow = MakeUi("s_glow", &button->transform());
    glow->AddComponent<ui::Sprite>()->spriteName = "ProjectGlow";
    select->projectsGlowEffects[size_t(i)] = glow;
  }
  select->l_totalCount = MakeLabel("l_totalCount", &panel->transform(), {0, -0.3f});
  // A child of the holder, not of the sliding panel, so it stays in place while the panel moves.
  select->go_lockCardsArea = MakeUi("LockCardsArea", &holder->transform());
  hud.projectSelectMenu = select;
}

// Builds the round's score table. The fixed rows are made by path only, with no reference stored,
// so their path strings are the sole way to them. The project rows are also kept as items in the
// menu.
void BuildRoundResults(UIGamePlayManager& hud, Transform* root) {
  GameObject* panelObject = MakeUi("EndRoundResults", root, {0, 0.1f, -0.5f});
  panelObject->AddComponent<ui::Panel>()->depth = 40;
  auto* menu = panelObject->AddComponent<UIEndRoundResultsMenu>();
  Transform* t = &panelObject->transform();
  LabelAtPath(t, "TableContent/Players/Us");
  LabelAtPath(t, "TableContent/Players/Them");
  // Row1, Row2 and Row8 are children of "Row Grid" and are laid out by it. Row9 stands beside the
  // grid, so it keeps its own place.
  for (const char* row :
       {"Row Grid/Row1/Grid/", "Row Grid/Row2/Grid/", "Row Grid/Row8/Grid/", "Row9/Grid/"})
    for (const char* team : {"team1", "team2"})
      LabelAtPath(t, std::string("TableContent/") + row + team);
  // The loop above has already made this object, so MakePath returns it and the grid lands on the
  // parent of those rows.
  GameObject* rows = MakePath(t, "TableContent/Row Grid");
  menu->g_RoundResultsRowsGrid = rows->AddComponent<ui::Grid>();
  // Names count from 1: i = 0 gives Projects1. The row object is stored with its two labels so
  // that an unused row can be hidden as a whole.
  for (int i = 0; i < 3; ++i) {
    const std::string path = "TableContent/Row Grid/Projects" + std::to_string(i + 1);
    ProjectsRowUIItem item;
    item.rowGO = MakePath(t, path);
    item.team1ProjectLabel = LabelAtPath(t, path + "/Grid/team1");
    item.team2ProjectLabel = LabelAtPath(t, path + "/Grid/team2");
    menu->projectsRowsUIItems.push_back(item);
  }
  hud.cmp_EndRoundResultsMenu = menu;
}

// The rewards of the match, before the end-of-game screen; a win can double its rank
// points by an advertisement.
RewardsAnimMenu* BuildRewardsAnim(const std::string& name, Transform* root, bool win) {
  GameObject* holder = MakeUi(name, root, {0, 0, -0.85f});
  auto* panel = holder->AddComponent<ui::Panel>();
  panel->depth = 62;
  // The holder is active but invisible at alpha 0. Depth 62 ranks above the end-of-game panel at
  // 60, so the rewards cover it once they are shown.
  panel->alpha = 0;
  holder->AddComponent<ui::Sprite>()->SetDimensions(1400, 900);
  auto* menu = holder->AddComponent<RewardsAnimMenu>();
  Transform* p = &holder->transform();
  MakeLabel("l_title", p, {0, 0.75f}, win ? "GP_YOU_WON" : "GP_YOU_LOST");
  menu->g_rewards = MakeUi("Rewards", p, {0, 0.2f})->AddComponent<ui::Grid>();
  templates::FillRewardTemplates(menu->vgoodsUIData, menu->moneyUIData, menu->statsUIData);
  menu->b_doubleRewardByAds = MakeButton("b_doubleRewardByAds", p, {-0.3f, -0.6f});
  MakeLabel("l_double", &menu->b_doubleRewardByAds->transform(), {}, "GP_DOUBLE_RANK_POINTS");
  // Hidden for a win and a loss alike; it has to be switched on for a match that may use it.
  menu->b_doubleRewardByAds->gameObject().SetActive(false);
  menu->b_continue = MakeButton("b_continue", p, {0.3f, -0.6f});
  MakeLabel("l_continue", &menu->b_continue->transform(), {}, "GP_CONTINUE");
  // Covers the screen and takes touches that miss the buttons. It lies at z 0.1, a little farther
  // from the camera than they do, so the buttons come first.
  GameObject* blocker = MakeUi("Blocker", p, {0, 0, 0.1f});
  auto* cover = blocker->AddComponent<ui::BoxCollider>();
  cover->coversScreen = true;
  cover->size = {4, 3, 0.01f};
  return menu;
}

// Builds the end-of-game screen and the two reward menus shown before it. The holder with the
// component stays active while its panel is hidden, so the component can be found and can open the
// panel.
void BuildWinLose(UIGamePlayManager& hud, Transform* root) {
  GameObject* holder = MakeUi("WinLoseMenu", root, {0, 0, -0.8f});
  auto* menu = holder->AddComponent<WinLoseMenu>();
  GameObject* panel = MakeUi("Panel", &holder->transform());
  panel->AddComponent<ui::Panel>()->depth = 60;
  panel->AddComponent<ui::Sprite>()->SetDimensions(1400, 900);
  menu->goPanel = panel;
  Transform* p = &panel->transform();
  menu->goYouWon = MakeUi("YouWon", p, {0, 0.75f});
  MakeLabel("l_youWon", &menu->goYouWon->transform(), {}, "GP_YOU_WON");
  menu->goYouLost = MakeUi("YouLost", p, {0, 0.75f});
  MakeLabel("l_youLost", &menu->goYouLost->transform(), {}, "GP_YOU_LOST");
  for (int team = 0; team < 2; ++team) {
    // References to the arrays of the current team, so the loop below fills either team with the
    // same code.
    auto& looks = team == 0 ? menu->goTeam_1 : menu->goTeam_2;
    auto& labels = team == 0 ? menu->team1_scores : menu->team2_scores;
    // Look 0 is the winning version and look 1 the losing one. Both lie at the same place, so only
    // one of them should be visible at a time.
    for (int look = 0; look < 2; ++look) {
      GameObject* object = MakeUi("Team" + std::to_string(team + 1) + (look ? "_Lost" : "_Won"), p,
                                  {team ? 0.6f : -0.6f, 0.5f});
      looks[size_t(look)] = object;
      labels[size_t(look)] = MakeLabel("l_score", &object->transform(), {});
    }
  }
  // Even indexes go left and odd ones right, two rows of two: player 2 is at x -0.6, y 0. This
  // puts players 0 and 2 under team 1, and 1 and 3 under team 2.
  for (int i = 0; i < 4; ++i) {
    GameObject* row = MakeUi("Player_" + std::to_string(i), p,
                             {i % 2 ? 0.6f : -0.6f, 0.25f - 0.25f * float(i / 2)});
    auto* item = row->AddComponent<UI_GameResultPlayerItem>();
    item->l_name = MakeLabel("l_name", &row->transform(), {});
    item->l_rank = MakeLabel("l_rank", &row->transform(), {0, -0.06f});
    // Index 0 is the background for the other players and index 1 the one for the local player.
    item->s_itemBgs[0] = MakeUi("Bg_Other", &row->transform());
    item->s_itemBgs[1] = MakeUi("Bg_Local", &row->transform());
    item->b_addFriend = MakeButton("b_addFriend", &row->transform(), {0.3f, 0});
    MakeUi("Icon", &item->b_addFriend->transform())->AddComponent<ui::Sprite>()->spriteName =
        "Friends_20";
    item->b_addFriend->gameObject().SetActive(false);
    menu->cmp_players[size_t(i)] = item;
  }
  menu->b_exit = MakeButton("b_exit", p, {-0.3f, -0.7f});
  MakeLabel("l_exit", &menu->b_exit->transform(), {}, "GP_EXIT");
  menu->b_playAgain = MakeButton("b_playAgain", p, {0.3f, -0.7f});
  MakeLabel("l_playAgain", &menu->b_playAgain->transform(), {}, "GP_PLAY_AGAIN");
  GameObject* blocker = MakeUi("Blocker", p, {0, 0, 0.1f});
  auto* cover = blocker->AddComponent<ui::BoxCollider>();
  cover->coversScreen = true;
  cover->size = {4, 3, 0.01f};
  panel->SetActive(false);
  hud.winLoseScreen = menu;
  // The reward menus are children of the root, not of the panel hidden above, so they can show
  // while that panel is still off.
  menu->cmp_WinAnimMenu = BuildRewardsAnim("WinAnimMenu", root, true);
  menu->cmp_LossAnimMenu = BuildRewardsAnim("LossAnimMenu", root, false);
}

void BuildSawaPopup(UIGamePlayManager& hud, Transform* root) {
  GameObject* holder = MakeUi("SawaPopup", root, {0, 0, -0.6f});
  auto* popup = holder->AddComponent<SawaPopup>();
  GameObject* panel = MakeUi("Panel", &holder->transform());
  panel->AddComponent<ui::Panel>()->depth = 45;
  popup->goPanel = panel;
  // One row per seat, with the loop counter cast to PlayerPos. Rows go down from y 0.45 to -0.45
  // in steps of 0.3.
  for (int pos = 0; pos < 4; ++pos) {
    SawaHandData row;
    row.PlayerPos = PlayerPos(pos);
    GameObject* rowObject = MakeUi("Row_" + std::string(EnumToString(PlayerPos(pos))),
                                   &panel->transform(), {0, 0.45f - 0.3f * float(pos)});
    row.g_cards = rowObject->AddComponent<ui::Grid>();
    row.g_cards->cellWidth = 0.13f;
    // Eight slots, one for each card of a full hand. CardsSprites[i] and Highlights[i] belong to
    // the same slot.
    for (int slot = 0; slot < 8; ++slot) {
      GameObject* holderSlot = MakeUi("Slot" + std::to_string(slot), &rowObject->transform());
      GameObject* inner = MakeUi("Card", &holderSlot->transform());
      auto* sprite = MakeUi("s_card", &inner->transform())->AddComponent<ui::Sprite>();
      sprite->atlas = "TableAtlas";
      sprite->SetDimensions(96, 144);
      row.CardsSprites.emplace_back(sprite);
      // A sibling of the card object, so hiding or moving the card does not touch the highlight.
      GameObject* highlight = MakeUi("Highlight", &holderSlot->transform());
      highlight->AddComponent<ui::Sprite>()->spriteName = "SawaHighlight";
      row.Highlights.emplace_back(highlight);
    }
    // The row is moved into the list and not used afterwards; the next pass starts with a new one.
    popup->SawaHandDataPlayers.push_back(std::move(row));
  }
  hud.sawaPopup = popup;
}

// Builds the kaydha popup with its two phases: choosing the cards and the kind of cheating, then
// showing the result. Each phase has its own parent and its own timer label, so the phases can be
// switched as a whole.
void BuildCheatingMenu(UIGamePlayManager& hud, Transform* root) {
  GameObject* holder = MakeUi("CheatingMenu", root, {0, 0, -0.7f});
  auto* menu = holder->AddComponent<CheatingMenu>();
  GameObject* panel = MakeUi("Panel", &holder->transform());
  panel->AddComponent<ui::Panel>()->depth = 50;
  panel->AddComponent<ui::Sprite>()->SetDimensions(1500, 900);
  menu->goPanel = panel;
  Transform* p = &panel->transform();
  GameObject* choice = MakeUi("ChoicePhase", p);
  menu->ChoicePhase = choice;
  menu->ResultingPhase = MakeUi("ResultingPhase", p);
  menu->RightResult = MakeUi("RightResult", &menu->ResultingPhase->transform());
  MakeLabel("l_right", &menu->RightResult->transform(), {}, "CHEAT_RIGHT");
  menu->WrongResult = MakeUi("WrongResult", &menu->ResultingPhase->transform());
  MakeLabel("l_wrong", &menu->WrongResult->transform(), {}, "CHEAT_WRONG");
  menu->l_resultCheatType =
      MakeLabel("l_resultCheatType", &menu->ResultingPhase->transform(), {0, -0.1f});
  menu->resultTimer = MakeLabel("resultTimer", &menu->ResultingPhase->transform(), {0, 0.2f});
  menu->choiceTimer = MakeLabel("choiceTimer", &choice->transform(), {1.2f, 0.8f});
  menu->CheatCallerView = MakeUi("CheatCallerView", &choice->transform());
  menu->OtherPlayersView = MakeUi("OtherPlayersView", &choice->transform());
  // The four step texts lie at the same spot, to be shown one at a time. Names and terms count
  // from 1, the array from 0: Step1 is stepObjects[0].
  for (int step = 0; step < 4; ++step) {
    GameObject* object =
        MakeUi("Step" + std::to_string(step + 1), &menu->CheatCallerView->transform(), {0, 0.8f});
    MakeLabel("l_step", &object->transform(), {}, "CHEAT_STEP_" + std::to_string(step + 1));
    menu->stepObjects[size_t(step)] = object;
  }
  GameObject* rows = MakeUi("TrickRecords", &choice->transform(), {-0.6f, 0.6f});
  // Places the four cards of a trick in a cross, indexed by PlayerPos like the seats: the first is
  // the south card at the bottom. The offsets are doubled where they are used, so south ends at y
  // -0.14.
  const Vector3 slotAt[] = {{0, -0.07f}, {0.07f, 0}, {0, 0.07f}, {-0.07f, 0}};
  for (int r = 0; r < 8; ++r) {
    GameObject* rowObject = MakeUi("Trick" + std::to_string(r), &rows->transform(),
                                   {0.4f * float(r % 4), -0.5f * float(r / 4)});
    auto* row = rowObject->AddComponent<UI_CheatingTrickRecord>();
    for (int pos = 0; pos < 4; ++pos) {
      ui::Toggle* toggle = MakeToggle("Card_" + std::string(EnumToString(PlayerPos(pos))),
                                      &rowObject->transform(), slotAt[pos] * 2.0f);
      auto* card = toggle->gameObject().AddComponent<UI_CheatCard>();
      card->tog_select = toggle;
      card->s_card = toggle->gameObject().GetComponent<ui::Sprite>();
      card->s_card->atlas = "TableAtlas";
      row->CheatCardsMap.push_back({PlayerPos(pos), card});
    }
    menu->uiCheatingTrickRecords.emplace_back(row);
  }
  GameObject* types = MakeUi("CheatTypes", &choice->transform(), {1.1f, 0.3f});
  // Starts at enum value 1, leaving value 0 without a toggle. Toggle i therefore means
  // CheatingType(i + 1), and code that reads the choice must add the 1 back.
  for (int i = 0; i < 4; ++i) {
    ui::Toggle* toggle = MakeToggle(std::string(EnumToString(CheatingType(i + 1))),
                                    &types->transform(), {0, -0.15f * float(i)});
    // The shared group allows one type at a time. The card toggles above get no group, so several
    // cards can be selected together.
    toggle->group = 77;
    MakeLabel("l_type", &toggle->transform(), {}, std::string(EnumToString(CheatingType(i + 1))));
    menu->cheatingTypeToggles[size_t(i)] = toggle;
  }
  menu->b_kaydha = MakeButton("b_kaydha", &choice->transform(), {1.1f, -0.6f});
  MakeLabel("l_kaydha", &menu->b_kaydha->transform(), {}, "GP_KAYDHA");
  GameObject* blocker = MakeUi("Blocker", p, {0, 0, 0.1f});
  auto* cover = blocker->AddComponent<ui::BoxCollider>();
  cover->coversScreen = true;
  cover->size = {4, 3, 0.01f};
  hud.kaydhaPopup = menu;
}

// The expressions button and menu, and the thrown-emoji menu the seats' throw buttons open.
void BuildInteractions(Transform* root, const std::array<engine::Ref<UI_Player>, 4>& seats) {
  auto* expressions = Make("ExpressionsManager", nullptr)->AddComponent<ExpressionsManager>();
  // Keeps the order of the seats array, so an index in this list is a PlayerPos value. The seats
  // must be built by now, or empty references would be stored.
  for (const auto& seat : seats) expressions->CurrentTargetPlayersRef.emplace_back(seat.get());

  GameObject* holder = MakeUi("ExpressionsMenu", root, {-1.1f, -0.3f, -0.6f});
  holder->AddComponent<ui::Panel>()->depth = 42;
  auto* menu = holder->AddComponent<ExpressionsMenu>();
  Transform* m = &holder->transform();
  menu->b_exitButton = MakeButton("b_exitButton", m, {0.35f, 0.35f});
  MakeLabel("l_exit", &menu->b_exitButton->transform(), {}, "CMN_BACK");
  // The two pages side by side under a clipping view, one centred at a time; the page out
  // of sight is faded out as well, so that its buttons take no touches.
  constexpr float kPageWidth = 1.3f;
  GameObject* view = MakeUi("Pages", m);
  auto* viewPanel = view->AddComponent<ui::Panel>();
  viewPanel->depth = 43;
  viewPanel->clipping = ui::Clipping::SoftClip;
  // The clip width equals the grid's cell width, so exactly one page fits in the view.
  viewPanel->clipSize = {kPageWidth, 0.8f};
  view->AddComponent<ui::ScrollView>()->movement = ui::ScrollView::Movement::Horizontal;
  GameObject* pagesObject = MakeUi("Grid", &view->transform());
  auto* pagesGrid = pagesObject->AddComponent<ui::Grid>();
  pagesGrid->cellWidth = kPageWidth;
  pagesGrid->cellHeight = 0.8f;
  pagesGrid->pivot = ui::Pivot::Left;
  GameObject* first = MakeUi("Page_0", &pagesObject->transform());
  GameObject* second = MakeUi("Page_1", &pagesObject->transform());
  std::array<engine::Ref<ui::Panel>, 2> pagePanels;
  for (GameObject* page : {first, second}) {
    auto* panel = page->AddComponent<ui::Panel>();
    panel->depth = 44;
    // Matches the state at the start, with the first page in view; later changes come from the
    // OnCenterChanged listener below.
    panel->alpha = page == first ? 1.0f : 0.0f;
    pagePanels[page == first ? 0 : 1] = panel;
  }
  pagesObject->AddComponent<ui::CenterOnChild>()->duration = 0.2f;
  auto* paging = pagesObject->AddComponent<UI_GridMoveByButtons>();
  paging->disableArrowsOnScrolEnd = true;
  menu->gridMoveByButtons = paging;
  paging->OnCenterChanged.AddListener(
      menu,
      [pagePanels](int32_t page) {
        // The page with the reported index becomes opaque and the rest transparent. The panels are
        // held as references and checked, so one that is gone is skipped.
        for (size_t i = 0; i < pagePanels.size(); ++i)
          if (ui::Panel* panel = pagePanels[i].get())
            panel->alpha = int32_t(i) == page ? 1.0f : 0.0f;
      },
      "ShowCentredPage");
  auto grid = [](const std::string& name, Transform* parent, Vector3 at, int perLine) {
    auto* g = MakeUi(name, parent, at)->AddComponent<ui::Grid>();
    g->cellWidth = 0.13f;
    g->cellHeight = 0.1f;
    g->maxPerLine = perLine;
    return g;
  };
  // Page one holds the face emojis, five to a line, with the plain phrases below them, two to a
  // line. Page two holds the special packs.
  menu->g_fEmojieButtonS = grid("g_fEmojieButtonS", &first->transform(), {-0.3f, 0.25f}, 5);
  for (int i = 0; i < ExpressionIds::kFaceEmojis; ++i) {
    ui::Button* button =
        MakeButton("b_" + ExpressionIds::FaceEmojiId(i), &menu->g_fEmojieButtonS->transform(), {});
    button->GetComponent<ui::Sprite>()->spriteName = "fEmojie_00_" + ExpressionIds::TwoDigits(i);
  }
  menu->g_fChatButtons = grid("g_fChatButtons", &first->transform(), {-0.3f, 0}, 2);
  for (int i = 0; i < ExpressionIds::kPhrases; ++i) {
    ui::Button* button =
        MakeButton("b_" + ExpressionIds::PhraseId(i), &menu->g_fChatButtons->transform(), {});
    // Created without a term or text, so the phrase has to be filled in before the menu is of use.
    MakeLabel("l_phrase", &button->transform(), {});
  }
  // Pointers to the menu's three fields, so that one loop can fill them. The order must match
  // kSpecialPacks, because the same index p picks the pack's code, phrase count and ids.
  std::array<engine::Ref<ui::Grid>*, 3> packs{
      &menu->g_fChatSpecialButtons, &menu->g_fChatRamadanButtons, &menu->g_fChatEidAladhaButtons};
  for (size_t p = 0; p < packs.size(); ++p) {
    const auto& pack = ExpressionIds::kSpecialPacks[p];
    ui::Grid* g = grid("g_fChat_" + std::string(pack.code), &second->transform(),
                       {-0.3f, 0.25f - 0.2f * float(p)}, 4);
    *packs[p] = g;
    for (int i = 0; i < pack.phrases; ++i) {
      ui::Button* button =
          MakeButton("b_" + ExpressionIds::SpecialPhraseId(int(p), i), &g->transform(), {});
      MakeLabel("l_phrase", &button->transform(), {});
    }
  }
  // The arrows hang on the menu, not on the clipped view, so they do not scroll away with the
  // pages.
  paging->prevButton = MakeButton("b_previous", m, {-0.45f, -0.35f});
  paging->nextButton = MakeButton("b_next", m, {0.45f, -0.35f});
  GameObject* star = MakeUi("s_specialChatStar", m, {0.45f, -0.25f});
  menu->s_specialChatStar = star->AddComponent<ui::Sprite>();
  menu->s_specialChatStar->spriteName = "SpecialChatStar";
  star->SetActive(false);

  // Sits on the HUD root outside the menu, so it can still be pressed while the menu is closed.
  ui::Button* open = MakeButton("b_expressions", root, {-1.65f, -0.55f});
  MakeLabel("l_expressions", &open->transform(), {}, "GP_EXPRESSIONS");
  engine::Ref<ExpressionsMenu> expressionsMenu(menu);
  open->onClick->Add(
      [expressionsMenu] {
        if (ExpressionsMenu* menu = expressionsMenu.get()) menu->ToggleOpenMenu();
      },
      "ToggleOpenMenu");

  GameObject* throwHolder = MakeUi("TEmojiesGameMenu", root, {0, 0, -0.65f});
  throwHolder->AddComponent<ui::Panel>()->depth = 44;
  throwHolder->AddComponent<ui::Sprite>()->SetDimensions(1300, 700);
  auto* throwMenu = throwHolder->AddComponent<TEmojiesGameMenu>();
  Transform* t = &throwHolder->transform();
  // Taken from the effects table, so the number of items follows the table when it grows.
  throwMenu->effectsCount = int32_t(TEmojiEffects::kTEmojiEffects.size());
  throwMenu->b_exitButton = MakeButton("b_exitButton", t, {0.75f, 0.42f});
  MakeLabel("l_exit", &throwMenu->b_exitButton->transform(), {}, "CMN_BACK");
  throwMenu->l_coinsOwned = MakeLabel("l_coinsOwned", t, {-0.6f, 0.42f});
  throwMenu->l_gemsOwned = MakeLabel("l_gemsOwned", t, {-0.3f, 0.42f});
  GameObject* toggles = MakeUi("g_toggles", t, {0, 0.42f});
  throwMenu->g_toggles = toggles->AddComponent<ui::Grid>();
  // The menu has a single tab, already switched on, and its store index is the same constant that
  // names the toggle. The record is copied into the list once both fields are set.
  TEmojieTabToggleUIData tab;
  tab.TabToggle = MakeToggle("Tab_" + std::to_string(TEmojiesGameMenu::kThrownEmojiTab),
                             &toggles->transform(), {});
  tab.TabToggle->Set(true, false);
  tab.StoreTabIndex = TEmojiesGameMenu::kThrownEmojiTab;
  throwMenu->tEmohieTabToggleUiData.push_back(tab);
  auto* items = MakeUi("g_items", t, {-0.6f, 0.2f})->AddComponent<ui::Grid>();
  items->cellWidth = 0.2f;
  items->cellHeight = 0.25f;
  items->maxPerLine = 7;
  throwMenu->g_items = items;
  // Nobody throws at their own seat.
  if (UI_Player* south = seats[size_t(PlayerPos::SOUTH)].get())
    if (ui::Button* own = south->b_tEmojiSend.get()) own->gameObject().SetActive(false);
}

}  // namespace

// The table of an online match: camera, card manager with the table's atlas and stock,
// the cards parent (the deck) and the bidding anchor, the gameplay and HUD managers, the
// four seats under "tag_Players" (SOUTH, EAST, NORTH, WEST) with their hands, the bidding
// popup and the trump announcement; the back key asks to leave. The south hand lies around y -1.3
// of a camera that shows y -1 to 1.
void BuildTableScene(const std::function<void()>& addGameplay) {
  // The camera stands at z -10, so smaller z is nearer: popups at negative z lie before the HUD,
  // the deck at z 2 behind it and the background at z 5 last of all.
  GameObject* camera = Make("Main Camera", nullptr, {0, 0, -10});
  camera->SetTag("MainCamera");
  auto* lens = camera->AddComponent<ui::Camera>();
  lens->orthographic = true;
  lens->orthographicSize = 1;

  GameObject* cards = Make("SceneGeneralManager", nullptr);
  auto* stock = cards->AddComponent<CardStock>();
  stock->Paper = "paper";
  stock->Back = "cardBg_00";
  // A single material object is stored in the stock as the default, so changing it affects every
  // card that uses it directly.
  stock->DefaultMaterial = std::make_shared<ui::Material>();
  stock->DefaultMaterial->name = "Card";
  stock->DefaultMaterial->shader = "Unlit/Transparent Colored";
  auto* manager = cards->AddComponent<SceneGeneralManager>();
  manager->Atlas = TableAtlas();
  manager->Stock = stock;
  // The deck is passed to the manager directly and also tagged; the bidding position below is only
  // tagged, so the tag is its one link.
  GameObject* deck = Make("CardsParent", nullptr, {0, 0.15f, 2});
  deck->SetTag(std::string(SceneGeneralManager::kCardsParentTag));
  manager->cardsParentTransform = &deck->transform();
  Make("BiddingPosition", nullptr, {0, 0.1f, 1.5f})
      ->SetTag(std::string(SceneGeneralManager::kBiddingPositionTag));

  // Runs after the card manager and the tagged anchors exist, but before any of the HUD, so a
  // gameplay manager cannot reach the HUD while it is being created. The callback must not be
  // empty, since calling an empty std::function throws.
  addGameplay();
  GameObject* background = Make("Background", nullptr, {0, 0, 5});
  background->SetTag("tag_gameBg");
  background->AddComponent<ui::Texture>()->SetDimensions(1920, 1080);
  auto* emojis = Make("TEmojiesManager", nullptr)->AddComponent<TEmojiesManager>();
  emojis->EmojiPrefabs = app::templates::TEmojiEffectTemplates();
  emojis->enablePooling = true;

  Transform& uiRoot = AddUIRoot();
  GameObject* hud = MakeUi("HUD", &uiRoot);
  auto* hudManager = hud->AddComponent<UIGamePlayManager>();
  GameObject* players = MakeUi("Players", &hud->transform());
  players->SetTag("tag_Players");
  // The three points of a seat in world space: its widgets, its hand and the spot where its played
  // card lies.
  struct SeatPlace {
    PlayerPos pos;
    Vector3 seat, hand, table;
  };
  const SeatPlace places[] = {
      {PlayerPos::SOUTH, {-1.2f, -0.8f}, {0, -1.21f, 0}, {0, -0.35f, 1}},
      {PlayerPos::EAST, {1.55f, 0.1f}, {1.3f, 0.1f, 0}, {0.45f, 0, 1}},
      {PlayerPos::NORTH, {0, 0.8f}, {0, 0.7f, 0}, {0, 0.35f, 1}},
      {PlayerPos::WEST, {-1.55f, 0.1f}, {-1.3f, 0.1f, 0}, {-0.45f, 0, 1}},
  };
  // The slot in ScenePlayers comes from the position itself, not from the order of the table
  // above. That order only sets the child order under Players.
  for (const auto& place : places)
    hudManager->ScenePlayers[size_t(place.pos)] =
        BuildSeat(&players->transform(), place.pos, place.seat, place.hand, place.table);

  GameObject* mute = MakeUi("InteractionsToggle", &hud->transform(), {1.6f, 0.9f});
  mute->SetTag(std::string(TEmojiesManager::kMuteInteractionsTag));
  mute->AddComponent<ui::BoxCollider>()->size = {0.1f, 0.1f, 0.05f};
  // The toggle starts switched on.
  mute->AddComponent<ui::Toggle>()->Set(true, false);

  hudManager->_cmpBiddingPopup = BuildBiddingPopup(&hud->transform());
  hudManager->trumpDisplayer = BuildTrumpDisplayer(&hud->transform());
  hudManager->t_background = background->GetComponent<ui::Texture>();
  BuildHudMarks(*hudManager, &hud->transform());
  BuildProjectsSelect(*hudManager, &hud->transform());
  BuildRoundResults(*hudManager, &hud->transform());
  BuildSawaPopup(*hudManager, &hud->transform());
  BuildCheatingMenu(*hudManager, &hud->transform());
  BuildWinLose(*hudManager, &hud->transform());
  // Has to come after the seats, as it stores them and hides the south seat's throw button.
  BuildInteractions(&hud->transform(), hudManager->ScenePlayers);

  // The UI takes no part in the cards' ray test (cards are on layer 0, tested with mask 1).
  uiRoot.gameObject().Visit(true, [](const GameObject& object) {
    // The visitor gets const objects, hence the cast. Objects added to the UI later are not
    // covered by this pass and need their layer set when they are made, as MakeUi does.
    const_cast<GameObject&>(object).SetLayer(kUiLayer);
    return true;
  });
}

namespace {

// Manager has to derive from BaseGameplayManager, because the back key handler keeps it under that
// type and calls LeaveGame through it.
template <class Manager>
void BuildTable() {
  BuildTableScene([] {
    auto* gameplay = Make("GameplayManager", nullptr)->AddComponent<Manager>();
    // The back key on the table asks whether to leave the match.
    engine::Ref<BaseGameplayManager> table(gameplay);
    // The handler checks the reference at each press, so a back key that arrives after the manager
    // is gone does nothing.
    AddBackButton({[table] {
      if (BaseGameplayManager* manager = table.get()) manager->LeaveGame();
    }});
  });
}

}  // namespace

// Opens the file-local builder to other scenes, so a rewards menu made there has the same layout
// and starting state as the ones at the table.
RewardsAnimMenu* AddRewardsAnimMenu(engine::Transform& root, const std::string& name, bool win) {
  return BuildRewardsAnim(name, &root, win);
}

void BuildGameScene() {
  BuildTable<BaseGameplayManager>();
}
void BuildArenaGameScene() {
  BuildTable<ArenaGameplayManager>();
}
void BuildLeaguesGameScene() {
  BuildTable<LeaguesGameplayManager>();
}
void BuildCupGameScene() {
  BuildTable<CupGameplayManager>();
}

}  // namespace app::scenes
