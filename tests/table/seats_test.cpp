/*
 * Seats players on the table scene and checks what each seat widget shows as the manual clock
 * advances: avatars and photos, chat bubbles, face emojis, the turn timer, trump and project
 * icons, and animated avatars. Tests call the widgets directly, then step time to just before and
 * just after an expected change, so the durations passed to Advance are part of each check. Played
 * counts add up until the audio output is cleared. SeatPlayers takes the seat index of the local
 * player, who lands at SOUTH; map turns a seat index into a screen position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/time.h"
#include "foundation/arabic_fixer.h"
#include "match/project.h"
#include "social/photos/album_photo.h"
#include "social/profile/ui_avatar.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_profile_holder.h"
#include "table/chat_bubble.h"
#include "table/turn_timer.h"
#include "table/ui_animated_avatar.h"
#include "table/ui_f_emojie.h"
#include "table/ui_trump_displayer.h"
#include "table_scene_fixture.h"
#include "ui/animator.h"
#include "ui/layout.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

class SeatsTest : public table_testing::TableSceneTest {
 protected:
  std::string SpriteOf(const engine::Ref<ui::Sprite>& sprite) { return sprite->spriteName; }
  ChatBubble* Bubble(PlayerPos pos) { return Seat(pos)->cmpBubble.get(); }
  float BubbleAlpha(PlayerPos pos) { return Bubble(pos)->lbl->alpha(); }
  // Lists the cards in one project slot as "object name=sprite name", in child order. Cards marked
  // for destruction can still be among the grid's children, so they are skipped; otherwise removed
  // cards would be counted.
  std::vector<std::string> ProjectCards(PlayerPos pos, int slot) {
    std::vector<std::string> cards;
    auto* grid =
        Seat(pos)->tProjects->GetChild(slot)->gameObject().GetComponentInChildren<ui::Grid>();
    for (engine::Transform* card : grid->transform().children())
      if (!card->gameObject().IsDestroyPending())
        cards.push_back(card->gameObject().name() + "=" +
                        card->gameObject().GetComponent<ui::Sprite>()->spriteName);
    return cards;
  }
};

TEST_F(SeatsTest, SeatsShowTheirPlayers) {
  // Seats 1 and 3 have pictures; the photo of a seat is fetched 0 s (seats 0, 1) or 1 s
  // (seats 2, 3) after seating.
  std::vector<std::pair<std::string, double>> fetched;
  // The downloader is replaced on all four seats before anyone is seated, so every request is
  // recorded with its time. Answering with nullptr plays a failed download.
  for (int pos = 0; pos < 4; ++pos)
    Seat(PlayerPos(pos))->cmp_profileHolder->uiAvatarAndPictureWithFrame->photoDownloader =
        [&](const std::string& url, UI_AvatarAndPictureWithFrame::PhotoReady done) {
          fetched.push_back({url, engine::Time::timeAsDouble()});
          done(nullptr);
        };
  const double start = engine::Time::timeAsDouble();
  // Seat 1 is the local player here, so seat indices and screen positions differ, and a widget
  // that confused the two would fail the loop below.
  SeatPlayers(1);
  for (int32_t seat : {1, 3})
    players[size_t(seat)]->User->ProfilePic = std::make_shared<Social::Photos::AlbumPhoto>(
        "owner", "https://photos/" + std::to_string(seat));
  // The pictures were assigned after seating, so these seats are given their player again to start
  // the photo requests.
  for (int32_t seat : {1, 3}) Seat(map.at(seat))->SetPlayerInfo(players[size_t(seat)]);

  for (int32_t seat = 0; seat < 4; ++seat) {
    UI_Player* widget = Seat(map.at(seat));
    SCOPED_TRACE("seat " + std::to_string(seat));
    EXPECT_EQ(widget->GetTableIndex(), seat);
    // The frame follows the parity of the seat index, not the screen position: SOUTH holds seat 1
    // here and gets IngameRoom_03.
    EXPECT_EQ(SpriteOf(widget->s_frame), seat % 2 == 0 ? "IngameRoom_02" : "IngameRoom_03");
    // The local player wears avatar 3 and the others seat + 4: seat 0 has 4, seat 2 has 6, seat 3
    // has 7. All are single digits, so the "avatar_0" prefix fits.
    const int32_t avatar = seat == 1 ? 3 : seat + 4;
    EXPECT_EQ(SpriteOf(widget->s_avatar), "avatar_0" + std::to_string(avatar));
    UI_ProfileHolder* holder = widget->cmp_profileHolder.get();
    EXPECT_EQ(holder->l_playerName->text, ArabicFixer::Fix(players[size_t(seat)]->User->Name));
    EXPECT_EQ(holder->uiAvatarAndPictureWithFrame->uiAvatar->s_avatar->spriteName,
              "avatar_0" + std::to_string(avatar));
  }
  EXPECT_EQ(Seat(PlayerPos::SOUTH)->Player(), players[1]);
  Advance(2);
  // Seats 0 and 2 have no picture and must not request one.
  ASSERT_EQ(fetched.size(), 2u);
  EXPECT_EQ(fetched[0].first, "https://photos/1");
  EXPECT_LT(fetched[0].second - start, 0.1);
  EXPECT_EQ(fetched[1].first, "https://photos/3");
  EXPECT_NEAR(fetched[1].second - start, 1.0, 0.1);
  // A failed download shows the avatar.
  auto* picture = Seat(map.at(3))->cmp_profileHolder->uiAvatarAndPictureWithFrame.get();
  EXPECT_TRUE(picture->Avatar->activeSelf());
  EXPECT_FALSE(picture->ProfilePic->activeSelf());

  // A temporary avatar sprite comes back to the player's avatar.
  players[2]->User->Equips->AvatarIndex = 7;
  UI_Player* north = Seat(map.at(2));
  north->SetPlayerInfo(players[2]);
  Frames(1);
  EXPECT_EQ(SpriteOf(north->s_avatar), "avatar_07");
  north->DisplayAvatarSprite("avatar_laugh", 0.5f);
  EXPECT_EQ(SpriteOf(north->s_avatar), "avatar_laugh");
  Advance(0.6);
  EXPECT_EQ(SpriteOf(north->s_avatar), "avatar_07");
}

TEST_F(SeatsTest, BubblesShowForTheirTimeAndRestart) {
  SeatPlayers(0);
  players[0]->User->Equips->ChatBubbleBgIndex = 2;
  UI_Player* south = Seat(PlayerPos::SOUTH);
  south->ShowChatBubble("GP_BALOOT", false, 2, false);
  Advance(0.2);
  EXPECT_FLOAT_EQ(BubbleAlpha(PlayerPos::SOUTH), 1);
  EXPECT_EQ(Bubble(PlayerPos::SOUTH)->lbl->text, "GP_BALOOT");
  EXPECT_TRUE(Bubble(PlayerPos::SOUTH)->chatBubbleBGs[2]->activeSelf());
  Advance(0.8);
  // The second bubble starts 1.0 s after the first, which would have ended at 2.0 s. At 2.9 s the
  // text must still be fully opaque, so the first bubble's end may not hide the second. By 3.2 s
  // the second has had its 2 s and its fade.
  south->ShowChatBubble("Hello", true, 2, true);
  Advance(1.9);
  EXPECT_FLOAT_EQ(BubbleAlpha(PlayerPos::SOUTH), 1) << "a new bubble keeps its full time";
  EXPECT_EQ(Bubble(PlayerPos::SOUTH)->lbl->text, "Hello");
  Advance(0.3);
  EXPECT_FLOAT_EQ(BubbleAlpha(PlayerPos::SOUTH), 0);

  // A computer player dressed as a person answers 2 to 5 s later, for 2 s.
  players[1]->User->AIType = AITypes::aiUsers;
  UI_Player* east = Seat(PlayerPos::EAST);
  // The 10 s asked for here is not used for this kind of player: the checks below expect about 2 s
  // on screen.
  east->ShowChatBubble("GP_PASS", true, 10, true);
  Advance(1.9);
  EXPECT_FLOAT_EQ(BubbleAlpha(PlayerPos::EAST), 0);
  // Steps frame by frame to measure the delay and the display time separately. The count starts at
  // 1.9 because that much has already passed, and 1e-9 merely marks that the bubble has appeared.
  // The limits keep the loop finite: a bubble that never appears leaves waited near 8, one that
  // never hides leaves shownFor near 3, and both fail the checks.
  double shownFor = 0, waited = 1.9;
  while (waited < 8 && shownFor < 3) {
    Frames(1);
    if (shownFor == 0 && BubbleAlpha(PlayerPos::EAST) > 0) shownFor = 1e-9;
    if (shownFor > 0) {
      if (BubbleAlpha(PlayerPos::EAST) == 0) break;
      shownFor += 1.0 / 60;
    } else {
      waited += 1.0 / 60;
    }
  }
  EXPECT_GE(waited, 2.0);
  EXPECT_LE(waited, 5.0 + 1.0 / 60);
  EXPECT_NEAR(shownFor, 2.0 + 0.15, 0.05) << "two seconds and the fade out";

  // A background the bubble does not have falls back to the first.
  Bubble(PlayerPos::WEST)->Show("x", true, 1, 99);
  EXPECT_TRUE(Bubble(PlayerPos::WEST)->chatBubbleBGs[0]->activeSelf());
  EXPECT_TRUE(LogContains("no background 99"));
}

TEST_F(SeatsTest, FaceEmojisOnStillAvatars) {
  SeatPlayers(0);
  players[3]->User->Equips->AvatarIndex = 7;
  UI_Player* west = Seat(PlayerPos::WEST);
  west->SetPlayerInfo(players[3]);
  // The avatar's two-digit index goes between the prefix and the emoji number: index 7 with
  // "fEmojie_03" gives "fEmojie_07_03".
  EXPECT_EQ(west->FEmojiIdWithAvatarIndex("fEmojie_03"), "fEmojie_07_03");
  west->DisplayFaceEmojie("fEmojie_03", false, nullptr);
  EXPECT_EQ(west->cmp_fEmojie->s_fEmojie->s_avatar->spriteName, "fEmojie_07_03");
  EXPECT_EQ(Played("fEmojie_07_03"), 1);
  auto* fade = west->s_avatar->GetComponent<ui::TweenAlpha>();
  EXPECT_FLOAT_EQ(fade->duration, 1.5f);
  Advance(1.6);
  EXPECT_FLOAT_EQ(west->s_avatar->alpha(), 0) << "the avatar fades while the emoji shows";
  west->DisplayFaceEmojie("fEmojie_03", true, nullptr);
  Advance(1.6);
  EXPECT_FLOAT_EQ(west->s_avatar->alpha(), 1);
  // The count was not cleared since the first display, so a total of 1 means the second one played
  // nothing.
  EXPECT_EQ(Played("fEmojie_07_03"), 1) << "without audio";

  // The scripted form lasts until its end event.
  engine::Event<> end;
  UI_Player* east = Seat(PlayerPos::EAST);
  // This overload takes the event by reference and switches the alphas at once, with no frame
  // needed. In "fEmojie_05_05" the first 05 is seat 1's avatar and the second is the emoji.
  east->DisplayFaceEmojie("fEmojie_05", end);
  EXPECT_FLOAT_EQ(east->s_avatar->alpha(), 0);
  ui::Sprite* face = east->cmp_fEmojie->s_fEmojie->s_avatar.get();
  EXPECT_EQ(face->spriteName, "fEmojie_05_05");
  EXPECT_FLOAT_EQ(face->alpha(), 1);
  // Twice the 1.5 s fade of the timed form, to show that no timer ends this one.
  Advance(3);
  EXPECT_FLOAT_EQ(face->alpha(), 1);
  end.Invoke();
  EXPECT_FLOAT_EQ(east->s_avatar->alpha(), 1);
  EXPECT_FLOAT_EQ(face->alpha(), 0);
  // The seat must remove its listener once the event has fired, or a later Invoke would act on the
  // seat again.
  EXPECT_EQ(end.ListenerCount(), 0);
}

TEST_F(SeatsTest, TurnTimerWarnsInItsLastThreeSeconds) {
  SeatPlayers(0);
  UI_Player* south = Seat(PlayerPos::SOUTH);
  TurnTimer* timer = south->cmpTimer.get();
  ui::TweenColor* warning = timer->colorTweener.get();
  south->CountTurnTimer(10, false);
  EXPECT_FLOAT_EQ(timer->targetSeconds, 8) << "the ring runs out two seconds early";
  // With a target of 8 s, 3.95 s leaves about 0.506 of the ring, and the first warning is due at 4
  // s.
  Advance(3.95);
  EXPECT_FALSE(warning->enabled());
  EXPECT_EQ(Played("turnTimerWarning"), 0);
  EXPECT_NEAR(timer->s_timerSprite->fillAmount(), 0.5f, 0.02f);
  Advance(0.1);
  EXPECT_TRUE(warning->enabled()) << "three seconds left by the counter";
  EXPECT_EQ(Played("turnTimerWarning"), 1);
  Advance(3);
  EXPECT_EQ(Played("turnTimerWarning"), 3);
  // The counter reads 8 after 7.05 s, so it runs one ahead of the elapsed time. Warnings therefore
  // come at 4, 5 and 6 s, when it reads 5, 6 and 7, and none comes at 8.
  EXPECT_EQ(timer->secondsCounter, 8);
  Advance(1.5);
  EXPECT_EQ(Played("turnTimerWarning"), 3);
  EXPECT_FLOAT_EQ(timer->s_timerSprite->fillAmount(), 0);
  EXPECT_EQ(timer->s_timerSprite->color, warning->to);
  EXPECT_FALSE(timer->IsCounting());

  // The target is the given time less two seconds, never below zero. The counter starts one ahead,
  // so a target of 3 warns only with 2 and 1 left, a target of 2 warns once, and a target of 0 not
  // at all.
  struct Case {
    int32_t seconds;
    float target;
    int warnings;
  } cases[] = {{5, 3, 2}, {4, 2, 1}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}, {-3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Played adds up over the whole test, so the output is cleared to count each case alone.
    Audio().output().Clear();
    south->CountTurnTimer(c.seconds, false);
    EXPECT_FLOAT_EQ(timer->targetSeconds, c.target);
    Advance(6);
    // A NaN fill, as a division by a zero target would give, fails this comparison too.
    EXPECT_GE(timer->s_timerSprite->fillAmount(), 0);
    EXPECT_EQ(Played("turnTimerWarning"), c.warnings);
    EXPECT_FALSE(timer->IsCounting());
  }

  // Stopped early: an empty ring and no more warnings.
  Audio().output().Clear();
  // Passing true also tweens the still avatar towards half grey.
  south->CountTurnTimer(10, true);
  EXPECT_EQ(south->s_avatar->GetComponent<ui::TweenColor>()->to,
            engine::Color(0.5f, 0.5f, 0.5f, 1));
  // Stops before the first warning at 4 s, then runs on to 8 s, by when an unstopped timer would
  // have warned three times.
  Advance(2);
  timer->Stop();
  Advance(6);
  EXPECT_EQ(Played("turnTimerWarning"), 0);
  EXPECT_FLOAT_EQ(timer->s_timerSprite->fillAmount(), 0);
}

TEST_F(SeatsTest, TrumpDealerAndProjectIcons) {
  SeatPlayers(0);
  UI_Player* north = Seat(PlayerPos::NORTH);
  north->UpdateTrumpIcon(true, "None");
  // The colour "None" has an icon of its own, "Sun", and still shows the trump parent; only the
  // false flag hides it.
  EXPECT_EQ(north->tTrumpIcon->spriteName, "Sun");
  EXPECT_TRUE(north->tTrumpParent->gameObject().activeSelf());
  Advance(1.4);
  EXPECT_FLOAT_EQ(north->tTrumpParent->localScale().x, 0);
  Advance(0.5);
  EXPECT_FLOAT_EQ(north->tTrumpParent->localScale().x, 1) << "scaled in after 1.5 s";
  north->UpdateTrumpIcon(true, "Spade");
  EXPECT_EQ(north->tTrumpIcon->spriteName, "Spade");
  north->UpdateTrumpIcon(false, "Spade");
  EXPECT_FALSE(north->tTrumpParent->gameObject().activeSelf());
  north->SetDealerIconActivity(true);
  EXPECT_TRUE(north->tDealerIcon->gameObject().activeSelf());

  // Two projects of three and four cards show; a third does not; a card that is no card
  // is left out.
  const std::vector<Project> projects = {{ProjectType::Sira, {0, 1, 2}},
                                         {ProjectType::Fifty, {8, 9, 10, 40, 11}},
                                         {ProjectType::Hundred, {16, 17, 18, 19, 20}}};
  north->ShowProjects(projects);
  // Both seats list the cards in the same order, Heart-8, Heart-7, Heart-A. What differs is the
  // place of the pivot card: first child on NORTH, last on WEST.
  EXPECT_EQ(ProjectCards(PlayerPos::NORTH, 0),
            (std::vector<std::string>{"s_cPivote=Heart-8", "s_c0=Heart-7", "s_c1=Heart-A"}));
  // Five cards were given, but 40 is not a card, which leaves four.
  EXPECT_EQ(ProjectCards(PlayerPos::NORTH, 1).size(), 4u);
  UI_Player* west = Seat(PlayerPos::WEST);  // its grids are pivoted on the left
  west->ShowProjects({projects[0]});
  EXPECT_EQ(ProjectCards(PlayerPos::WEST, 0),
            (std::vector<std::string>{"s_c0=Heart-8", "s_c1=Heart-7", "s_cPivote=Heart-A"}));
  // WEST was given one project, so its second slot holds just the pivot card.
  EXPECT_TRUE(ProjectCards(PlayerPos::WEST, 1).size() == 1);
  EXPECT_TRUE(north->bReposGrids);
  Advance(0.6);
  EXPECT_FALSE(north->bReposGrids);
  Advance(5.5);
  // About 6 s after showing, the added cards are gone but the pivot stays with its last sprite, so
  // an emptied slot still counts one card.
  EXPECT_EQ(ProjectCards(PlayerPos::NORTH, 0), (std::vector<std::string>{"s_cPivote=Heart-8"}));
  EXPECT_EQ(ProjectCards(PlayerPos::NORTH, 1).size(), 1u);
}

TEST_F(SeatsTest, TrumpAnnouncementFliesToTheBidder) {
  auto* displayer = engine::FindObjectOfType<UI_TrumpDisplayer>();
  ASSERT_TRUE(displayer);
  displayer->PlayAnimation(CardColor::None, PlayerPos::EAST);
  engine::GameObject* group = displayer->AllSprites.get();
  EXPECT_TRUE(group->activeSelf());
  EXPECT_EQ(displayer->TrumpIcon->GetComponent<ui::Sprite>()->spriteName, "Sun");
  // Just short of the 1.1 s wait, the group must still be at the origin. By 1.55 s it has reached
  // the bidder's anchor, and by 1.95 s it is hidden.
  Advance(1.05);
  EXPECT_EQ(group->transform().position(), engine::Vector3(0, 0, 0)) << "waits 1.1 s first";
  Advance(0.5);
  EXPECT_EQ(group->transform().localPosition(),
            displayer->playerTrumpsPositions[size_t(PlayerPos::EAST)]->localPosition());
  Advance(0.4);
  EXPECT_FALSE(group->activeSelf());

  // PlayerPos::NONE has the value 4, one past the four seat positions. It is logged instead of
  // being used as an index, yet the icon still changes to the new colour.
  displayer->PlayAnimation(CardColor::Diamond, PlayerPos::NONE);
  EXPECT_TRUE(LogContains("cannot fly to seat 4"));
  EXPECT_EQ(displayer->TrumpIcon->GetComponent<ui::Sprite>()->spriteName, "Diamond");
}

TEST_F(SeatsTest, AnimatedSeatsPlayFacesAndSleep) {
  // The controller has parameters only: the bool "b03" and trigger "03" for face 03, and the bool
  // "sleep" for the turn timer.
  auto controller = std::make_shared<ui::AnimatorController>();
  for (const char* flag : {"b03", "sleep"})
    controller->parameters.push_back({flag, ui::AnimatorParameterType::Bool});
  controller->parameters.push_back({"03", ui::AnimatorParameterType::Trigger});
  std::vector<int32_t> made;
  // The factory is installed before seating, because seating is what asks for the animated avatar.
  // It records each requested index, so the test can tell a reuse from a new object.
  UI_BasePlayer::CreateAnimatedAvatar.Install(
      [&](engine::Ref<engine::Transform> parent,
          int32_t index) -> engine::Task<UI_AnimatedAvatar*> {
        made.push_back(index);
        auto* object = engine::GameObject::Create("AnimatedAvatar", parent.get());
        object->AddComponent<ui::Animator>()->SetController(controller);
        co_return object->AddComponent<UI_AnimatedAvatar>();
      });
  UI_Player* south = Seat(PlayerPos::SOUTH);
  south->_animated = true;
  south->showAvatarOnlyOnAction = true;
  SeatPlayers(0);
  Frames(2);
  EXPECT_FALSE(south->showAvatarOnlyOnAction) << "a player without a picture is always shown";
  // Seating a player without a picture cleared this flag, so it is set again before the same
  // player returns with one.
  south->showAvatarOnlyOnAction = true;
  players[0]->User->ProfilePic =
      std::make_shared<Social::Photos::AlbumPhoto>("local-id", "https://p");
  south->SetPlayerInfo(players[0]);
  Frames(2);
  UI_AnimatedAvatar* avatar = south->cmp_animatedAvatar.get();
  ASSERT_TRUE(avatar);
  // SetPlayerInfo ran again with the same avatar index, and the existing object was kept.
  EXPECT_EQ(made, (std::vector<int32_t>{3})) << "made once for its index";
  EXPECT_EQ(avatar->AvatarIndex, 3);
  // The still sprite is blanked so that it does not show behind the animated avatar.
  EXPECT_EQ(SpriteOf(south->s_avatar), "none");
  EXPECT_FALSE(avatar->gameObject().activeSelf()) << "shown only while it acts";

  engine::Event<> end;
  south->DisplayFaceEmojie("fEmojie_03", false, &end);
  EXPECT_TRUE(avatar->gameObject().activeSelf());
  ui::Animator* anim = avatar->_anim.get();
  EXPECT_TRUE(anim->GetBool("b03"));
  south->DisplayFaceEmojie("fEmojie_03", false, nullptr);  // ignored while it shows
  end.Invoke();
  EXPECT_FALSE(anim->GetBool("b03"));
  // The controller has no clip that could finish, so the end of the animation is reported by hand;
  // after that the avatar hides again.
  avatar->HandleAnimationEnd();
  Advance(0.1);
  EXPECT_FALSE(avatar->gameObject().activeSelf());

  // The flag that greys a still avatar puts an animated one to sleep.
  south->CountTurnTimer(10, true);
  EXPECT_TRUE(anim->GetBool(UI_AnimatedAvatar::ANIM_KEY_SLEEP));

  // Another avatar index replaces the animated avatar.
  players[0]->User->Equips->AvatarIndex = 9;
  south->SetPlayerInfo(players[0]);
  Frames(2);
  EXPECT_EQ(made, (std::vector<int32_t>{3, 9}));
  EXPECT_EQ(south->cmp_animatedAvatar->AvatarIndex, 9);
}

}  // namespace
