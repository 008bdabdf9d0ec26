#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "data/enum_names.h"
#include "foundation/menu.h"
#include "ui/messages.h"

enum class OpenPacksSound : int32_t {
  Lights = 0,
  PackBuildup = 1,
  PackOpening = 2,
  CardEnterTier = 3,
  CardEnd = 4,
  AllRevealStart = 5,
  AllRevealEnd = 6,
};
inline constexpr EnumEntry<OpenPacksSound> kOpenPacksSoundNames[] = {
    ENUM_ENTRY(OpenPacksSound, Lights),       ENUM_ENTRY(OpenPacksSound, PackBuildup),
    ENUM_ENTRY(OpenPacksSound, PackOpening),  ENUM_ENTRY(OpenPacksSound, CardEnterTier),
    ENUM_ENTRY(OpenPacksSound, CardEnd),      ENUM_ENTRY(OpenPacksSound, AllRevealStart),
    ENUM_ENTRY(OpenPacksSound, AllRevealEnd),
};
constexpr std::span<const EnumEntry<OpenPacksSound>> EnumEntries(OpenPacksSound) {
  return kOpenPacksSoundNames;
}

struct FrameSoundEntity {
  int32_t FrameNumber = 0;
  OpenPacksSound sound = OpenPacksSound::Lights;
};

// A step-by-step animated presentation the user advances with a "next" button. The
// animation holds itself at each stop (HoldOnAnimation) and asks for its sounds in order
// (PlaySound); "next" jumps to the following stop at triple speed.
class AnimMenu : public Menu, public ui::MessageReceiver {
 public:
  static constexpr const char* ANIM_KEY_PLAY = "play";

  std::function<void()> CloseMenuDel;
  std::function<void()> LastNextClickedDel;
  engine::Ref<ui::Button> b_next;
  // Playback times, in seconds, of the animation's stops.
  std::vector<int32_t> skippingFrames;
  std::vector<FrameSoundEntity> FrameSoundsOrderedMap;

  int32_t _currentSkippingFrameIndex = 0;
  int32_t _soundIndexCursor = 0;
  bool _finishedAnimation = false;

  AnimMenu();

  void Start() override;
  void Open() override;
  void Close() override;

  virtual void OnClickNext();
  virtual void OnClickSkipToEnd();
  virtual void PlaySound();
  virtual void EnableClose();
  virtual void OnClickedLastNext();

  void StartAnimation();
  void HoldOnAnimation();
  void ResetSpeed();
};
