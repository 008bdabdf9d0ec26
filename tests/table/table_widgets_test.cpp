/*
 * Checks two table widgets in isolation, without the table scene. The emoji test replaces the
 * display step with a recorder and drives the queue by reporting each animation's end by hand; the
 * avatar test steps the clock to see when the object is switched off.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "support/engine_fixture.h"
#include "table/t_emojies_manager.h"
#include "table/ui_animated_avatar.h"
#include "ui/controls.h"

namespace {

class RecordingEmojies : public TEmojiesManager {
 public:
  // Returning true reports the emoji as shown, so the queue then waits for OnCurrentEmojiFinished.
  bool DisplayEmoji(int32_t emoji, int32_t sender, int32_t target) override {
    shown.push_back({emoji, sender, target});
    return true;
  }
  std::vector<std::array<int32_t, 3>> shown;
};

class TableWidgetsTest : public testing_support::EngineTest {};

TEST_F(TableWidgetsTest, ThrownEmojisPlayOneAtATime) {
  RecordingEmojies* emojis = nullptr;
  Build([&] { emojis = engine::GameObject::Create("Emojis")->AddComponent<RecordingEmojies>(); });
  // The emoji numbers used below run from 4 to 8, so ten empty entries cover each of them.
  emojis->EmojiPrefabs.resize(10);
  emojis->CheckEmojiQueue(4, 1, 2, -1);
  emojis->CheckEmojiQueue(5, 2, 3, -1);
  emojis->CheckEmojiQueue(6, 3, 0, -1);
  EXPECT_EQ(emojis->shown, (std::vector<std::array<int32_t, 3>>{{4, 1, 2}}));
  // The first call ends emoji 4 and starts 5, the second ends 5 and starts 6.
  emojis->OnCurrentEmojiFinished();
  emojis->OnCurrentEmojiFinished();
  EXPECT_EQ(emojis->shown.back(), (std::array<int32_t, 3>{6, 3, 0}));
  emojis->OnCurrentEmojiFinished();
  EXPECT_TRUE(emojis->isEmojisReady);
  EXPECT_TRUE(emojis->EmojiQueue.empty());

  // With the interactions toggle off every received throw is dropped.
  Build([&] {
    auto* toggle = engine::GameObject::Create("Mute");
    toggle->SetTag(std::string(TEmojiesManager::kMuteInteractionsTag));
    toggle->AddComponent<ui::Toggle>();
  });
  ASSERT_TRUE(TEmojiesManager::IsInterActionsMuted());
  emojis->CheckEmojiQueue(7, 0, 1, -1);
  EXPECT_EQ(emojis->shown.size(), 3u);
  // Sender 0 equals the last argument, 0, unlike the -1 given before.
  emojis->CheckEmojiQueue(8, 0, 1, 0);
  EXPECT_EQ(emojis->shown.size(), 4u) << "a throw of the given local player still shows";
}

TEST_F(TableWidgetsTest, AnimatedAvatarHidesAfterItsAnimationWhenAsked) {
  UI_AnimatedAvatar* avatar = nullptr;
  Build([&] { avatar = engine::GameObject::Create("Avatar")->AddComponent<UI_AnimatedAvatar>(); });
  avatar->HandleAnimationEnd();
  Advance(0.2);
  EXPECT_TRUE(avatar->gameObject().activeSelf());
  avatar->_disableAfterAnimEnd = true;
  avatar->HandleAnimationEnd();
  // One frame is too early: the object goes inactive only after a short delay.
  Frames(1);
  EXPECT_TRUE(avatar->gameObject().activeSelf());
  Advance(0.1);
  EXPECT_FALSE(avatar->gameObject().activeSelf());
}

}  // namespace
