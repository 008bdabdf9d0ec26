#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/routine.h"

namespace ui {
class Label;
}

// A seat's speech bubble on a label: it fades in, shows a localised term or a plain text
// for a time and fades out. Each Show restarts the time.
class ChatBubble : public engine::Component {
 public:
  // Seconds of each fade.
  float fadeSpeed = 0.15f;
  // One background object per chat-bubble background a player can equip.
  std::vector<engine::Ref<engine::GameObject>> chatBubbleBGs;
  engine::Ref<ui::Label> lbl;
  engine::RoutineHandle fadeTimer;

  void Awake() override;
  // A background index that has no object is logged and the first background is shown.
  void Show(const std::string& str, bool ignoreTranslation, float duration,
            int32_t chatBubbleBGIndex);
  void Hide();
  void ShowPlayerChatBubbleBg(int32_t chatBubbleBGIndex);
  engine::Routine FadeAfter(float seconds);
  // The bubble is up (faded in or fading in).
  bool IsShowing() const { return _showing; }

 private:
  void FadeTo(float alpha);
  bool _showing = false;
};
