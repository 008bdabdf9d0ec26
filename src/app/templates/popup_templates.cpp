/*
 * Builds the game's popups in code and registers them as prefabs by popup type. Each builder
 * starts with Root, which adds the hidden panel and, for most types, a backdrop, then adds the
 * popup component and fills its fields with labels and buttons. BuilderOf maps a type to its
 * builder, and an empty result means the type has no template. RegisterPopupTemplates walks the
 * table of type names through that mapping and then registers two types again under separate keys
 * for the first scene.
 */
#include <functional>

#include "app/templates/templates.h"
#include "engine/scene_manager.h"
#include "foundation/arabic_helper.h"
#include "foundation/error_popup.h"
#include "foundation/level_up_popup.h"
#include "foundation/loading_popup.h"
#include "foundation/message_popup.h"
#include "foundation/mini_info_popup.h"
#include "foundation/notification_popup.h"
#include "foundation/password_popup.h"
#include "foundation/photo_popup.h"
#include "foundation/question_popup.h"
#include "foundation/rewards_popup.h"
#include "foundation/simple_loading_indicator.h"
#include "foundation/tween_filled_scale.h"
#include "progression/vip/vip_promotion_popup.h"
#include "services/localization_term.h"
#include "social/profile/ui_avatar.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_frame.h"
#include "social/profile/ui_profile_holder.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace app::templates {

namespace {

// Popups sit above the scene's screens; the forced message above every other popup.
int PanelDepthOf(PopupType type) {
  // The gaps give the order on screen: a loading popup at 80 covers a question at 70, and a
  // notification at 75 lies between them.
  switch (type) {
    case PopupType::ForcedMsg:
      return 90;
    case PopupType::Loading:
    case PopupType::SimpleLoading:
      return 80;
    case PopupType::Notification:
    case PopupType::MiniInfo:
    case PopupType::MiniInfoCup:
      return 75;
    default:
      return 70;
  }
}

// The root of a popup: its panel (hidden until it opens) and its backdrop.
engine::Transform& Root(engine::GameObject& root, PopupType type, bool backdrop = true) {
  // Returns the object's own transform, so children added through it and through the object itself
  // end up in the same place. Without a backdrop no screen catcher is laid behind the popup.
  auto* panel = root.AddComponent<ui::Panel>();
  panel->depth = PanelDepthOf(type);
  panel->alpha = 0;
  if (backdrop) AddScreenCatcher(root.transform(), "Background", 0);
  return root.transform();
}

// Writes the new object into the popup's field through the reference, so two unrelated popup
// classes can use it.
void Spinner(engine::Transform& parent, engine::Ref<engine::GameObject>& field) {
  engine::GameObject* spinner = engine::GameObject::Create("LoadingSprite", &parent);
  auto* sprite = spinner->AddComponent<ui::Sprite>();
  sprite->type = ui::SpriteType::Filled;
  sprite->depth = 5;
  spinner->AddComponent<TweenFilledScale>();
  field = spinner;
}

// The two flags are tested at run time, so the code for both buttons is compiled for each P. A
// popup class needs the confirm and the cancel fields even if it uses only one of them, as
// LoadingPopup does.
template <class P>
void ContentAndButtons(P& popup, engine::Transform& root, bool confirm, bool cancel) {
  popup.l_content = AddTermLabel(root, "Content", 5);
  if (confirm) {
    // AddButton fills a plain pointer, which is then stored in the popup's field.
    ui::Label* text = nullptr;
    popup.b_confirm = AddButton(root, "Confirm", 10, &text);
    popup.l_confirmText = text;
  }
  if (cancel) popup.b_cancel = AddButton(root, "Cancel", 10);
}

void BuildLoading(engine::GameObject& g) {
  engine::Transform& root = Root(g, PopupType::Loading);
  auto* popup = g.AddComponent<LoadingPopup>();
  // No confirm button here; cancel is the only one.
  ContentAndButtons(*popup, root, false, true);
  Spinner(root, popup->goLoadingSprite);
}

void BuildError(engine::GameObject& g) {
  engine::Transform& root = Root(g, PopupType::Error);
  auto* popup = g.AddComponent<ErrorPopup>();
  ContentAndButtons(*popup, root, true, true);
  popup->l_additionalContent = AddPlainLabel(root, "AdditionalContent", 5);
}

void BuildQuestion(engine::GameObject& g) {
  engine::Transform& root = Root(g, PopupType::Question);
  auto* popup = g.AddComponent<QuestionPopup>();
  // ContentAndButtons is not used because confirm and no belong in a grid of their own, while
  // cancel stays outside it on the root.
  popup->l_content = AddTermLabel(root, "Content", 5);
  engine::GameObject* buttons = engine::GameObject::Create("Buttons", &root);
  auto* grid = buttons->AddComponent<ui::Grid>();
  grid->cellWidth = 300;
  popup->g_feedbackButtons = grid;
  ui::Label* text = nullptr;
  popup->b_confirm = AddButton(buttons->transform(), "Confirm", 10, &text);
  popup->l_confirmText = text;
  popup->b_no = AddButton(buttons->transform(), "No", 10);
  popup->b_cancel = AddButton(root, "Cancel", 10);
}

void BuildMessage(engine::GameObject& g) {
  engine::Transform& root = Root(g, PopupType::Message);
  auto* popup = g.AddComponent<MessagePopup>();
  ContentAndButtons(*popup, root, true, true);
}

void BuildForcedMessage(engine::GameObject& g) {
  engine::Transform& root = Root(g, PopupType::ForcedMsg);
  auto* popup = g.AddComponent<ForcedMessagePopup>();
  ContentAndButtons(*popup, root, true, true);
}

void BuildPassword(engine::GameObject& g) {
  engine::Transform& root = Root(g, PopupType::Password);
  auto* popup = g.AddComponent<PasswordPopup>();
  ContentAndButtons(*popup, root, true, true);
  // Plain text: the prompt is not a key.
  engine::Object::DestroyImmediate(popup->l_content->GetComponent<services::LocalizationTerm>());
  engine::GameObject* input = engine::GameObject::Create("Password", &root);
  input->AddComponent<ui::Sprite>()->depth = 6;
  input->AddComponent<ui::BoxCollider>();
  auto* field = input->AddComponent<ui::InputField>();
  field->isPassword = true;
  // At most 32 characters can be typed.
  field->characterLimit = 32;
  field->label = AddPlainLabel(input->transform(), "Label", 7);
  field->label->color = engine::Color{0.6f, 0.6f, 0.6f, 1};
  field->defaultText = "••••";
  popup->tf_password = field;
}

void BuildNotification(engine::GameObject& g) {
  // Built without a backdrop, so the notification does not lay a catcher over the screen behind
  // it.
  engine::Transform& root = Root(g, PopupType::Notification, false);
  auto* popup = g.AddComponent<NotificationPopup>();
  popup->l_content = AddTermLabel(root, "Content", 5, true);
  popup->b_confirm = AddButton(root, "Accept", 10);
  popup->b_decline = AddButton(root, "Decline", 10);
  // Depth 8 keeps the dismiss button below accept and decline at 10, so those two win where they
  // overlap.
  popup->b_cancel = AddButton(root, "Dismiss", 8);
  engine::GameObject* bg = engine::GameObject::Create("NonInteractableBG", &root);
  // Gets only a sprite and no collider or button.
  bg->AddComponent<ui::Sprite>()->depth = 1;
  popup->nonInterActableBG = bg;
}

void BuildSimpleLoading(engine::GameObject& g) {
  engine::Transform& root = Root(g, PopupType::SimpleLoading);
  auto* popup = g.AddComponent<SimpleLoadingIndicator>();
  Spinner(root, popup->goLoadingSprite);
}

// Two popup types share this builder, so the type is passed in to choose the panel depth.
void BuildMiniInfo(engine::GameObject& g, PopupType type) {
  engine::Transform& root = Root(g, type, false);
  auto* popup = g.AddComponent<MiniInfoPopup>();
  // Depth 1 puts the closing area behind the content at 5.
  popup->b_cancel = AddButton(root, "CloseArea", 1);
  engine::GameObject* normal = engine::GameObject::Create("Default", &root);
  popup->l_content = AddTermLabel(normal->transform(), "Content", 5);
  popup->go_defaultAnimObj = normal;
  engine::GameObject* mirrored = engine::GameObject::Create("Reversed", &root);
  // A scale of -1 in x mirrors this whole variant. Each variant has its own label, so the popup
  // holds two contents, one for each side.
  mirrored->transform().SetLocalScale({-1, 1, 1});
  popup->l_contentReversed = AddTermLabel(mirrored->transform(), "Content", 5);
  popup->go_reversedAnimObj = mirrored;
}

// Shared by the congratulations and level-up popups. It returns the finished component so that a
// caller such as BuildLevelUp can add its own labels afterwards.
template <class P>
P& BuildRewardsBase(engine::GameObject& g, PopupType type) {
  engine::Transform& root = Root(g, type);
  auto* popup = g.AddComponent<P>();
  ContentAndButtons(*popup, root, true, false);
  engine::GameObject* grid = engine::GameObject::Create("Rewards", &root);
  popup->g_rewards = grid->AddComponent<ui::Grid>();
  // Fills three separate lists in the popup, for goods, money and statistics.
  FillRewardTemplates(popup->vgoodsUIData, popup->moneyUIData, popup->statsUIData);
  return *popup;
}

void BuildLevelUp(engine::GameObject& g) {
  auto& popup = BuildRewardsBase<LevelUpPopup>(g, PopupType::LevelUp);
  popup.l_newLevel = AddPlainLabel(g.transform(), "NewLevel", 6);
  // One step below the number at 6, so the shadow is drawn behind it.
  popup.l_newLevelShadow = AddPlainLabel(g.transform(), "NewLevelShadow", 5);
}

void BuildPhoto(engine::GameObject& g) {
  engine::Transform& root = Root(g, PopupType::PhotoContent);
  auto* popup = g.AddComponent<PhotoPopup>();
  popup->b_cancel = AddButton(root, "Close", 10);
  // The texture starts without a picture.
  popup->t_photo = engine::GameObject::Create("Photo", &root)->AddComponent<ui::Texture>();
}

// The VIP promotion: the frame menu with the user's profile in the VIP frame, the VIP time
// left and the continue button.
void BuildVipPromotion(engine::GameObject& g) {
  engine::Transform& root = Root(g, PopupType::VipPromotion);
  auto* popup = g.AddComponent<VIP::VipPromotionPopup>();
  ArabicHelper::AssignKeyToLabel(AddTermLabel(root, "Title", 5), "MM_VIP_PROMOTION");
  engine::GameObject* frameMenu = engine::GameObject::Create("FrameRewardMenu", &root);
  frameMenu->AddComponent<ui::Panel>()->depth = 1;
  popup->FrameRewardMenu = frameMenu->AddComponent<Menu>();
  // The profile is nested: the holder contains the picture object, and that contains the avatar
  // and the frame. Each level is wired to the one above once its own parts exist.
  engine::GameObject* holderObject = engine::GameObject::Create("Profile", &frameMenu->transform());
  auto* holder = holderObject->AddComponent<UI_ProfileHolder>();
  engine::GameObject* pictureObject =
      engine::GameObject::Create("AvatarAndPicture", &holderObject->transform());
  auto* picture = pictureObject->AddComponent<UI_AvatarAndPictureWithFrame>();
  engine::GameObject* avatar = engine::GameObject::Create("Avatar", &pictureObject->transform());
  avatar->AddComponent<ui::Sprite>()->SetDimensions(96, 96);
  picture->uiAvatar = avatar->AddComponent<UI_Avatar>();
  // Matches the sprite's 96 by 96 set just above; change the two together.
  picture->uiAvatar->customAvatarHight = 96;
  // The picture keeps both the avatar component and the object that carries it.
  picture->Avatar = avatar;
  engine::GameObject* frame = engine::GameObject::Create("Frame", &pictureObject->transform());
  auto* uiFrame = frame->AddComponent<UI_Frame>();
  // The frame's sprite sits on the same object as UI_Frame and is assigned to it by hand.
  uiFrame->s_mainFrame = frame->AddComponent<ui::Sprite>();
  picture->uiFrame = uiFrame;
  holder->uiAvatarAndPictureWithFrame = picture;
  holder->l_playerName = AddPlainLabel(holderObject->transform(), "Name", 6);
  popup->profile = holder;
  popup->l_expiresIn = AddTermLabel(root, "ExpiresIn", 5, true);
  ui::Label* next = nullptr;
  popup->b_nextButton = AddButton(root, "Next", 10, &next);
  ArabicHelper::AssignKeyToLabel(next, "LGN_CONTINUE");
}

// Returns an empty function for a type without a template, and both HasPopupTemplate and
// RegisterPopupTemplates test for that. A new popup type needs a case here to be registered.
std::function<void(engine::GameObject&)> BuilderOf(PopupType type) {
  switch (type) {
    case PopupType::Loading:
      return BuildLoading;
    case PopupType::Error:
      return BuildError;
    case PopupType::Question:
      return BuildQuestion;
    case PopupType::Message:
      return BuildMessage;
    case PopupType::ForcedMsg:
      return BuildForcedMessage;
    case PopupType::Password:
      return BuildPassword;
    case PopupType::Notification:
      return BuildNotification;
    case PopupType::SimpleLoading:
      return BuildSimpleLoading;
    case PopupType::MiniInfo:
    case PopupType::MiniInfoCup:
      // The type is captured by value because the returned function is called long after this one
      // has ended.
      return [type](engine::GameObject& g) { BuildMiniInfo(g, type); };
    case PopupType::SmallCongrats:
    case PopupType::BigCongrats:
      return [type](engine::GameObject& g) { BuildRewardsBase<RewardsPopup>(g, type); };
    case PopupType::LevelUp:
      return BuildLevelUp;
    case PopupType::PhotoContent:
      return BuildPhoto;
    case PopupType::VipPromotion:
      return BuildVipPromotion;
    case PopupType::UnderMaintenance:
      return {};
  }
  return {};
}

}  // namespace

// Whoever creates a popup has to form the key with this function, since the templates are
// registered under the same text.
std::string PopupKey(PopupType type) {
  return "Popup_" + std::string(EnumToString(type));
}

// A different prefix keeps these entries apart from the ordinary ones of the same type.
std::string FirstScenePopupKey(PopupType type) {
  return "FirstPopup_" + std::string(EnumToString(type));
}

// Only asks for the builder and does not run it, so no popup is created by the check.
bool HasPopupTemplate(PopupType type) {
  return static_cast<bool>(BuilderOf(type));
}

void RegisterPopupTemplates() {
  for (const auto& entry : kPopupTypeNames) {
    auto build = BuilderOf(entry.value);
    // Skipping here keeps a prefab with an empty build function from being registered.
    if (!build) continue;
    const std::string name = std::string(EnumToString(entry.value)) + "Popup";
    engine::Prefabs::Register(PopupKey(entry.value), engine::Prefab{name, build});
  }
  // These use the same builders as the ordinary versions and differ only in key and name. Both
  // types have a builder, so no check is needed.
  for (PopupType type : {PopupType::ForcedMsg, PopupType::Loading})
    engine::Prefabs::Register(
        FirstScenePopupKey(type),
        engine::Prefab{"First" + std::string(EnumToString(type)) + "Popup", BuilderOf(type)});
}

}  // namespace app::templates
