/*
 * Exercises the profile widgets on a small object tree: avatar, frame, picture, badges, name
 * effects, progress bars and the holder that feeds several of them from one User. Tests pass a
 * user or plain values to an update method and then read the sprites, labels, sizes and active
 * flags left on the controls. Some results arrive later, such as downloads, loaded badges, counted
 * levels and the second grid layout, so those tests move the clock before checking. The fixture
 * also sets a local user, because the picture widget treats that user's own photo differently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/game_object.h"
#include "foundation/arabic_fixer.h"
#include "foundation/assets_downloader.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/experience/experience_manager.h"
#include "services/localization_term.h"
#include "services/locator.h"
#include "social/photos/album_photo.h"
#include "social/photos/profile_photos_set.h"
#include "social/profile/profile.h"
#include "social/profile/ui_avatar.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_badges.h"
#include "social/profile/ui_display_name_effect.h"
#include "social/profile/ui_frame.h"
#include "social/profile/ui_level_exp_bar.h"
#include "social/profile/ui_profile_holder.h"
#include "social/profile/ui_prog_bar_with_value.h"
#include "social/profile/ui_texture_display_resizer.h"
#include "social/profile/ui_user_status.h"
#include "support/engine_fixture.h"
#include "support/fake_content_store.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

using Social::Photos::UI_TextureDisplayResizer;

// Owns the local user for the length of a test and keeps raw pointers into the tree built in
// SetUp. Tests may add further widgets with Build.
class ProfileWidgetsTest : public testing_support::EngineTest {
 protected:
  // A picture widget with avatar, frame, photo and lock, as a seat's profile holds it.
  void SetUp() override {
    Build([&] {
      root = engine::GameObject::Create("Holder");
      holder = root->AddComponent<UI_ProfileHolder>();
      auto* pictureObject = engine::GameObject::Create("Picture", &root->transform());
      picture = pictureObject->AddComponent<UI_AvatarAndPictureWithFrame>();
      auto* avatarObject = engine::GameObject::Create("Avatar", &pictureObject->transform());
      // The native size is 288 by 288 and customAvatarHight is 144, so the avatar is expected at
      // half size, 144 by 144. The widget's s_avatar is not assigned here although tests read it,
      // so UI_Avatar has to find this sprite on its own object, which therefore needs one.
      avatarObject->AddComponent<ui::Sprite>()->SetDimensions(288, 288);
      avatar = avatarObject->AddComponent<UI_Avatar>();
      avatar->customAvatarHight = 144;
      avatar->s_avatarPlaceHolder =
          engine::GameObject::Create("Placeholder", &avatarObject->transform())
              ->AddComponent<ui::Sprite>();
      auto* frameObject = engine::GameObject::Create("Frame", &pictureObject->transform());
      frame = frameObject->AddComponent<UI_Frame>();
      frame->s_mainFrame = frameObject->AddComponent<ui::Sprite>();
      auto* photo = engine::GameObject::Create("ProfilePic", &pictureObject->transform());
      auto* box = engine::GameObject::Create("Box", &photo->transform());
      resizer = box->AddComponent<UI_TextureDisplayResizer>();
      resizer->t_photo = box->AddComponent<ui::Texture>();
      picture->Avatar = avatarObject;
      picture->uiAvatar = avatar;
      picture->uiFrame = frame;
      picture->ProfilePic = photo;
      picture->profilePicResizer = resizer;
      picture->vipLock = engine::GameObject::Create("VipLock", &pictureObject->transform());
      holder->uiAvatarAndPictureWithFrame = picture;
      holder->l_playerName =
          engine::GameObject::Create("Name", &root->transform())->AddComponent<ui::Label>();
      // A bot's name is a localization key, so the name label needs this component beside it to
      // hold the term.
      holder->l_playerName->gameObject().AddComponent<services::LocalizationTerm>();
      holder->l_expLevel =
          engine::GameObject::Create("Level", &root->transform())->AddComponent<ui::Label>();
      // A child label under the level. The holder has to write the level into both, or the shadow
      // would show a different number from the text above it.
      engine::GameObject::Create("Shadow", &holder->l_expLevel->transform())
          ->AddComponent<ui::Label>();
      holder->s_badge =
          engine::GameObject::Create("Badge", &root->transform())->AddComponent<ui::Sprite>();
      auto* statusObject = engine::GameObject::Create("Status", &root->transform());
      status = statusObject->AddComponent<UI_UserStatus>();
      // The order matters: the status value picks the object by position, and statusColorsOrdered
      // below follows the same order. For inGame that is position 2, with the colour (1, 0.5, 0).
      for (const char* name : {"offline", "online", "inGame"})
        status->goStatusObjs.emplace_back(
            engine::GameObject::Create(name, &statusObject->transform()));
      status->statusColorsOrdered = {{0.5f, 0.5f, 0.5f, 1}, {0, 1, 0, 1}, {1, 0.5f, 0, 1}};
      holder->uiStatus = status;
      // Widgets in this list take the status colour, so the player's name changes colour with
      // presence.
      holder->coloredAsStatus.emplace_back(holder->l_playerName.get());
    });
    LocalUserLoader::User = std::make_shared<User>("me", "Me", AITypes::none, 1);
  }
  // LocalUserLoader::User is static and would otherwise carry over into the next test.
  void TearDown() override { LocalUserLoader::User.reset(); }

  // With no address the user has no ProfilePic at all, which differs from having a photo whose
  // address is empty. The download test builds that second case itself.
  std::shared_ptr<User> UserWith(int32_t avatarIndex, std::string url = {}) {
    auto user = std::make_shared<User>("u1", "Noura", AITypes::none, avatarIndex);
    if (!url.empty()) user->ProfilePic = std::make_shared<Social::Photos::AlbumPhoto>("u1", url);
    return user;
  }

  engine::GameObject* root = nullptr;
  UI_ProfileHolder* holder = nullptr;
  UI_AvatarAndPictureWithFrame* picture = nullptr;
  UI_Avatar* avatar = nullptr;
  UI_Frame* frame = nullptr;
  UI_TextureDisplayResizer* resizer = nullptr;
  UI_UserStatus* status = nullptr;
};

// Sprite names pad the index to at least two digits: 7 gives "avatar_07" and 123 gives
// "avatar_123". An index of -1 gives "None" and makes the placeholder opaque.
TEST_F(ProfileWidgetsTest, AvatarAndFrameSpritesByIndex) {
  struct Case {
    int32_t index;
    std::string sprite;
    float placeholder;
  } cases[] = {{7, "avatar_07", 0}, {123, "avatar_123", 0}, {-1, "None", 1}};
  for (const auto& c : cases) {
    auto user = UserWith(c.index);
    user->Equips->FrameIndex = c.index;
    picture->UpdateData(user, true, true, 0);
    EXPECT_EQ(avatar->s_avatar->spriteName, c.sprite);
    EXPECT_FLOAT_EQ(avatar->s_avatarPlaceHolder->alpha(), c.placeholder);
    // substr(7) drops "avatar_", so "avatar_07" leads to "frame_07" and the frame is held to the
    // same padding.
    EXPECT_EQ(frame->s_mainFrame->spriteName,
              c.index == -1 ? "None" : "frame_" + c.sprite.substr(7));
  }
  // Drawn at customAvatarHight / originalAvatarHight of its native size.
  EXPECT_EQ(avatar->s_avatar->height, 144);
  EXPECT_EQ(avatar->s_avatar->width, 144);
}

TEST_F(ProfileWidgetsTest, PicturesDownloadLaterAndFallBackToTheAvatar) {
  std::vector<std::string> asked;
  std::shared_ptr<ui::Texture2D> answer;
  // Replaces the real download. It notes the address and answers at once with whatever `answer`
  // holds at that moment. The variable is captured by reference, so each part of the test changes
  // the outcome by assigning it first.
  picture->photoDownloader = [&](const std::string& url,
                                 UI_AvatarAndPictureWithFrame::PhotoReady done) {
    asked.push_back(url);
    done(answer);
  };
  // An empty address shows the avatar.
  auto blank = UserWith(2);
  blank->ProfilePic = std::make_shared<Social::Photos::AlbumPhoto>("u1", "");
  picture->UpdateData(blank, true, true, 0);
  Frames(2);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(picture->Avatar->activeSelf());
  EXPECT_FALSE(picture->ProfilePic->activeSelf());

  answer = std::make_shared<ui::Texture2D>();
  answer->width = 400;
  answer->height = 200;
  // The last argument is a delay in seconds. At 1.5 nothing has been asked for yet, and at 2.5 the
  // download has run.
  picture->UpdateData(UserWith(2, "https://p/1"), true, true, 2);
  Advance(1.5);
  EXPECT_TRUE(asked.empty()) << "fetched two seconds later";
  Advance(1);
  EXPECT_EQ(asked.back(), "https://p/1");
  EXPECT_TRUE(picture->ProfilePic->activeSelf());
  EXPECT_FALSE(picture->Avatar->activeSelf());
  EXPECT_EQ(resizer->t_photo->mainTexture, answer);
  EXPECT_TRUE(picture->vipLock->activeSelf()) << "another user's picture is locked";

  // The local user's picture in review is shown to them, unlocked.
  auto mine = UserWith(2, "https://p/approved");
  // Matches the id of the local user set in SetUp, which is how the widget recognises its own
  // player.
  mine->ID = "me";
  // Both an approved and a pending picture exist here, and the pending one must be the one
  // requested.
  mine->Profile->ProfilePhotosSet->PendingProfilePicture =
      std::make_shared<Social::Photos::AlbumPhoto>("me", "https://p/pending");
  picture->UpdateData(mine, true, true, 0);
  Frames(2);
  EXPECT_EQ(asked.back(), "https://p/pending");
  EXPECT_FALSE(picture->vipLock->activeSelf());

  // A failed download shows the avatar.
  answer = nullptr;
  picture->UpdateData(UserWith(2, "https://p/broken"), true, true, 0);
  Frames(2);
  EXPECT_TRUE(picture->Avatar->activeSelf());
  EXPECT_FALSE(picture->ProfilePic->activeSelf());
}

// Two updates arrive while the parent is inactive and neither is drawn. Showing the parent runs
// one update with the latest user, hence avatar_05 and not avatar_04. The request is then used up,
// so hiding and showing again draws nothing new.
TEST_F(ProfileWidgetsTest, AnUpdateWhileHiddenRunsOnceWhenShown) {
  int updates = 0;
  // The frame's event serves as the counter, since it is raised when the frame sprite is updated.
  frame->OnSpriteUpdated.AddListener([&](int32_t) { ++updates; }, "count");
  root->SetActive(false);
  picture->UpdateData(UserWith(4), true, true, 0);
  picture->UpdateData(UserWith(5), true, true, 0);
  EXPECT_EQ(updates, 0);
  root->SetActive(true);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(avatar->s_avatar->spriteName, "avatar_05");
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(updates, 1);
}

TEST_F(ProfileWidgetsTest, PicturesFitOrFillTheirBox) {
  struct Case {
    bool fit;
    int w, h;
    int wantW, wantH;
  } cases[] = {{false, 400, 200, 498, 249}, {true, 400, 200, 249, 124}, {true, 100, 80, 100, 80},
               {false, 100, 80, 311, 249},  {true, 200, 500, 100, 249}, {false, 200, 500, 249, 622},
               {true, 300, 300, 249, 249}};
  for (const auto& c : cases) {
    resizer->fitInSize = c.fit;
    auto image = std::make_shared<ui::Texture2D>();
    image->width = c.w;
    image->height = c.h;
    resizer->SetTextureAndUpdateDimensions(image);
    EXPECT_EQ(resizer->t_photo->width, c.wantW) << c.w << "x" << c.h << " fit " << c.fit;
    EXPECT_EQ(resizer->t_photo->height, c.wantH) << c.w << "x" << c.h << " fit " << c.fit;
  }
  // Resetting drops the texture but leaves the box object active.
  resizer->ResetData();
  EXPECT_FALSE(resizer->t_photo->mainTexture);
  EXPECT_TRUE(resizer->gameObject().activeSelf());
}

// An index from 1 up to the last label selects that label. Zero, negative numbers and indexes past
// the end, here 3 and 9 with three labels, fall back to label 0, so a name is shown for an effect
// this widget does not have.
TEST_F(ProfileWidgetsTest, NameEffectsChooseTheirLabel) {
  UI_DisplayNameEffect* effect = nullptr;
  Build([&] {
    effect = engine::GameObject::Create("Effect")->AddComponent<UI_DisplayNameEffect>();
    for (int i = 0; i < 3; ++i)
      effect->effectLabels.emplace_back(
          engine::GameObject::Create("l" + std::to_string(i), &effect->transform())
              ->AddComponent<ui::Label>());
  });
  // Label 0 is the model for the others. Distinct values are set here so that the copies can be
  // recognised on the chosen label below.
  effect->effectLabels[0]->transform().SetLocalPosition({1, 2, 0});
  effect->effectLabels[0]->fontSize = 30;
  effect->effectLabels[0]->depth = 4;
  for (int32_t index : {0, -1, 3, 9}) {
    effect->UpdateDisplayName(index, "Noura");
    EXPECT_TRUE(effect->effectLabels[0]->gameObject().activeSelf()) << index;
    EXPECT_FALSE(effect->effectLabels[1]->gameObject().activeSelf()) << index;
    EXPECT_EQ(effect->effectLabels[0]->text, ArabicFixer::Fix("Noura"));
  }
  effect->UpdateDisplayName(2, "Noura");
  ui::Label* chosen = effect->effectLabels[2].get();
  EXPECT_TRUE(chosen->gameObject().activeSelf());
  EXPECT_FALSE(effect->effectLabels[0]->gameObject().activeSelf());
  EXPECT_EQ(chosen->transform().localPosition(), engine::Vector3(1, 2, 0));
  EXPECT_EQ(chosen->fontSize, 30);
  // One above label 0's depth of 4, whereas position and font size are taken over unchanged.
  EXPECT_EQ(chosen->depth, 5);
}

TEST_F(ProfileWidgetsTest, ProgressBarsWriteTheirFigures) {
  UI_ProgBarWithValue* bar = nullptr;
  Build([&] {
    auto* object = engine::GameObject::Create("Bar");
    bar = object->AddComponent<UI_ProgBarWithValue>();
    bar->pb_bar = object->AddComponent<ui::ProgressBar>();
    bar->goFullFG = engine::GameObject::Create("Full", &object->transform());
    bar->l_value =
        engine::GameObject::Create("Value", &object->transform())->AddComponent<ui::Label>();
    bar->l_maxValue =
        engine::GameObject::Create("Max", &object->transform())->AddComponent<ui::Label>();
    bar->valueColor = {1, 0, 0, 1};
    bar->maxColor = {0, 0, 1, 0.5f};
    bar->fullColor = {0, 1, 0, 1};
  });
  // Reaching the maximum and passing it look the same: 1600 of 1500 is written as 1500/1500, the
  // full overlay appears and the label turns to fullColor.
  for (float current : {1500.0f, 1600.0f}) {
    bar->UpdateValue(current, 1500, true);
    EXPECT_TRUE(bar->goFullFG->activeSelf());
    EXPECT_EQ(bar->l_value->text, "1500/1500");
    EXPECT_EQ(bar->l_value->color, bar->fullColor);
  }
  bar->UpdateValue(750, 1500, true);
  EXPECT_FLOAT_EQ(bar->pb_bar->value(), 0.5f);
  EXPECT_FALSE(bar->goFullFG->activeSelf());
  // Below the maximum each figure carries its own colour as RGBA hex inside the text. The alpha of
  // 0.5 in maxColor is 127.5 of 255 and is written as 80, which is 128.
  EXPECT_EQ(bar->l_value->text, "[FF0000FF]750[-]/[0000FF80]1500[-]");
  EXPECT_EQ(bar->l_maxValue->text, "/1500");
  // Writes only the current figure and keeps its fraction. The maximum label still reads /1500
  // from the call before, although 100 was passed here.
  bar->UpdateValueJustCurrent(12.5f, 100);
  EXPECT_EQ(bar->l_value->text, "[FF0000FF]12.5[-]");
  EXPECT_EQ(bar->l_maxValue->text, "/1500");
}

// Shows a bot first and then a person on the same holder, so the second half also proves that the
// first user's term and badge are cleared. The reset at the end must work on a holder that has
// already been filled.
TEST_F(ProfileWidgetsTest, HolderShowsNameLevelPresenceAndBadge) {
  auto bot = std::make_shared<User>("bot", "GP_AI_BOT_3", AITypes::aiBots, 2);
  bot->Level = 12;
  bot->Status = UserStatus::inGame;
  bot->Equips->BadgeIndex = 4;
  holder->UpdateUser(bot, true, 0);
  auto* term = holder->l_playerName->gameObject().GetComponent<services::LocalizationTerm>();
  EXPECT_EQ(term->Term(), "GP_AI_BOT_3") << "a bot's name is a key";
  EXPECT_EQ(holder->l_expLevel->text, "12");
  EXPECT_EQ(
      holder->l_expLevel->transform().GetChild(0)->gameObject().GetComponent<ui::Label>()->text,
      "12");
  EXPECT_TRUE(status->goStatusObjs[2]->activeSelf());
  EXPECT_FALSE(status->goStatusObjs[1]->activeSelf());
  EXPECT_EQ(holder->l_playerName->color, engine::Color(1, 0.5f, 0, 1));
  EXPECT_TRUE(holder->s_badge->gameObject().activeSelf());
  EXPECT_EQ(holder->s_badge->spriteName, "badge_04");

  auto person = UserWith(3);
  person->Equips->BadgeIndex = -1;
  holder->UpdateUser(person, true, 0);
  // The bot's key must be gone from the label before a person's name is shown, because that name
  // is plain text run through ArabicFixer and not a key to translate.
  EXPECT_EQ(term->Term(), std::string(services::LocalizationTerm::kNoTerm));
  EXPECT_EQ(holder->l_playerName->text, ArabicFixer::Fix("Noura"));
  EXPECT_FALSE(holder->s_badge->gameObject().activeSelf());

  holder->ResetProfile("...");
  EXPECT_EQ(holder->l_playerName->text, "...");
  EXPECT_EQ(holder->l_expLevel->text, "0");
  EXPECT_EQ(avatar->s_avatar->spriteName, "None");
}

// A bar with its figures, as the profile holders and the level bar hold it.
UI_ProgBarWithValue* ExpBar(engine::Transform& parent) {
  auto* object = engine::GameObject::Create("ExpBar", &parent);
  auto* bar = object->AddComponent<UI_ProgBarWithValue>();
  bar->pb_bar = object->AddComponent<ui::ProgressBar>();
  // l_value and goFullFG, used in the progress bar test above, stay unset here, so the bar has to
  // work with only these two labels.
  bar->l_currentValue =
      engine::GameObject::Create("Current", &object->transform())->AddComponent<ui::Label>();
  bar->l_maxValue =
      engine::GameObject::Create("Max", &object->transform())->AddComponent<ui::Label>();
  return bar;
}

// Level 2 needs 13 points and level 3 needs 24: at 18 the bar is 5/11 of the way.
TEST_F(ProfileWidgetsTest, ExperienceBarsShowThePartOfTheLevelDoneAndResetToLevelOne) {
  // The fractions below rest on these thresholds. Asserting them first makes a changed level table
  // fail here, with a clear cause, and not as a wrong bar value later.
  ASSERT_EQ(ExperienceManager::ExpNeededForLevel(1), 6);
  ASSERT_EQ(ExperienceManager::ExpNeededForLevel(2), 13);
  ASSERT_EQ(ExperienceManager::ExpNeededForLevel(3), 24);
  UI_LevelExpBar* levelBar = nullptr;
  Build([&] {
    holder->cmp_progBar = ExpBar(root->transform());
    auto* object = engine::GameObject::Create("LevelExpBar");
    levelBar = object->AddComponent<UI_LevelExpBar>();
    levelBar->l_level =
        engine::GameObject::Create("Level", &object->transform())->AddComponent<ui::Label>();
    // The counter effect needs a starting figure to count from. With "0" here, the level is not
    // yet "2" right after the update and reaches it within 1.5 seconds.
    levelBar->l_level->SetText("0");
    levelBar->l_level->gameObject().AddComponent<UI_LabelCounterEffect>();
    engine::GameObject::Create("Shadow", &levelBar->l_level->transform())
        ->AddComponent<ui::Label>();
    levelBar->expPointsBar = ExpBar(object->transform());
  });
  auto user = UserWith(2);
  user->Level = 2;
  user->Stats->ExpPoints = 18;

  holder->UpdateUser(user, true, 0);
  UI_ProgBarWithValue* bar = holder->cmp_progBar.get();
  EXPECT_EQ(bar->l_currentValue->text, "18");
  EXPECT_EQ(bar->l_maxValue->text, "/24");
  // The fill covers the current level only: (18 - 13) / (24 - 13) is 5/11. The labels show total
  // points instead, 18 and /24.
  EXPECT_FLOAT_EQ(bar->pb_bar->value(), 5.0f / 11.0f);

  // The level bar counts its level up on the clock and shows the same figures.
  levelBar->UpdateData(user);
  EXPECT_FLOAT_EQ(levelBar->expPointsBar->pb_bar->value(), 5.0f / 11.0f);
  EXPECT_EQ(levelBar->expPointsBar->l_maxValue->text, "/24");
  EXPECT_NE(levelBar->l_level->text, "2");
  Advance(1.5);
  EXPECT_EQ(levelBar->l_level->text, "2");
  EXPECT_EQ(
      levelBar->l_level->transform().GetChild(0)->gameObject().GetComponent<ui::Label>()->text,
      "2");

  // Below the level's start (a stale figure) the bar is empty, never negative.
  user->Stats->ExpPoints = 5;
  holder->UpdateUser(user, true, 0);
  EXPECT_FLOAT_EQ(bar->pb_bar->value(), 0);

  holder->ResetProfile("");
  EXPECT_FLOAT_EQ(bar->pb_bar->value(), 0);
  EXPECT_EQ(bar->l_currentValue->text, "0");
  // 6 is ExpNeededForLevel(1), so a reset bar shows the first threshold even though the level
  // label reads 0.
  EXPECT_EQ(bar->l_maxValue->text, "/6");
  EXPECT_EQ(holder->l_expLevel->text, "0");
}

// The loaded badge comes from the content by its name once loaded; a user without a badge
// hides it, and a load that ends after another user was shown changes nothing.
TEST_F(ProfileWidgetsTest, TheLoadedBadgeShowsTheContentsSpriteOnceLoaded) {
  // Registered under the interface before the downloader is created, so that badge loads are
  // answered by this store.
  auto store = std::make_shared<testing_support::FakeContentStore>();
  services::Locator::Set<services::IContentStore>(store);
  for (const char* name : {"badge_04", "badge_07"}) {
    services::ContentEntry entry;
    entry.key = name;
    services::ContentAsset asset;
    // The asset is a small JSON description, for badge_04 {"atlas": "badges", "sprite":
    // "badge_04"}. The widget takes both its atlas and its sprite name from it.
    asset.data = std::make_shared<const std::string>(
        std::string(R"({"atlas": "badges", "sprite": ")") + name + "\"}");
    store->AddEntry(entry, asset);
  }
  Build([&] {
    engine::GameObject::Create("Downloader")->AddComponent<AssetsLoading::AssetsDownloader>();
    holder->sr_badge =
        engine::GameObject::Create("LoadedBadge", &root->transform())->AddComponent<ui::Sprite>();
  });
  auto user = UserWith(2);
  user->Equips->BadgeIndex = 4;
  holder->UpdateUser(user, true, 0);
  // The object is active straight after the update. Its atlas and sprite name are checked only
  // once the load has had time to finish.
  EXPECT_TRUE(holder->sr_badge->gameObject().activeSelf());
  Advance(0.3);
  EXPECT_EQ(holder->sr_badge->atlas, "badges");
  EXPECT_EQ(holder->sr_badge->spriteName, "badge_04");

  user->Equips->BadgeIndex = -1;
  holder->UpdateUser(user, true, 0);
  EXPECT_FALSE(holder->sr_badge->gameObject().activeSelf());

  // Badge 7 asked for, then another user without one before it loaded.
  auto other = UserWith(3);
  other->Equips->BadgeIndex = 7;
  holder->UpdateUser(other, true, 0);
  // Asks for badge 4 with no time passed since badge 7 was requested. Both loads can finish during
  // the Advance below, and the later request has to win whatever the order in which they end.
  other->Equips->BadgeIndex = 4;
  holder->UpdateUser(other, true, 0);
  Advance(0.3);
  EXPECT_EQ(holder->sr_badge->spriteName, "badge_04");
}

// A row of three badge sprites in a grid; the user has two of them active and one the row
// does not know.
TEST_F(ProfileWidgetsTest, TheBadgesRowShowsOnlyTheUsersActiveBadges) {
  UI_Badges* row = nullptr;
  std::vector<ui::Sprite*> sprites;
  bool laidOut = false;
  Build([&] {
    auto* object = engine::GameObject::Create("Badges");
    row = object->AddComponent<UI_Badges>();
    row->g_badges = object->AddComponent<ui::Grid>();
    row->g_badges->onReposition = [&] { laidOut = true; };
    for (const char* id : {"vip", "admin", "tester"}) {
      // The row receives only sprites, so the object's name is the one link to a badge id: "vip"
      // must lead to the object named "b_vip".
      auto* sprite = engine::GameObject::Create(std::string("b_") + id, &object->transform())
                         ->AddComponent<ui::Sprite>();
      sprites.push_back(sprite);
      row->s_Badges.emplace_back(sprite);
    }
  });
  auto user = std::make_shared<User>("u1");
  user->MiscData = std::make_shared<MiscData>();
  // The ids are out of row order and include one without a sprite, which must be skipped without
  // affecting the other two.
  user->MiscData->BadgesActive = {"tester", "unknown", "vip"};
  row->UpdateData(user);
  EXPECT_TRUE(sprites[0]->gameObject().activeSelf());
  EXPECT_FALSE(sprites[1]->gameObject().activeSelf());
  EXPECT_TRUE(sprites[2]->gameObject().activeSelf());
  EXPECT_EQ(row->SpriteOf("unknown"), nullptr);
  Advance(0.05);
  // Clears the flag so that a layout done at once does not count. Only one that happens between
  // 0.05 and 0.15 seconds after the update can set it again.
  laidOut = false;
  Advance(0.1);
  EXPECT_TRUE(laidOut);  // the grid is laid out again a moment later

  // A second update replaces the shown set, so the vip badge is switched off, and a null user
  // switches off the whole row.
  user->MiscData->BadgesActive = {"admin"};
  row->UpdateData(user);
  EXPECT_FALSE(sprites[0]->gameObject().activeSelf());
  EXPECT_TRUE(sprites[1]->gameObject().activeSelf());
  row->UpdateData(nullptr);
  for (auto* sprite : sprites) EXPECT_FALSE(sprite->gameObject().activeSelf());
}

}  // namespace
