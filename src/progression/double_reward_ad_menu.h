#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/event.h"
#include "foundation/menu.h"

class Reward;
namespace ui {
class Button;
class Label;
}  // namespace ui

// Offers to double one reward by watching a rewarded advertisement. The back end pays the
// extra amount when it accepts the advertisement's claim (held to the advertisement's most
// and its daily uses); the phone grants the same only then.
class DoubleRewardAdMenu : public Menu {
 public:
  engine::Ref<ui::Button> b_watchAd;
  engine::Ref<ui::Label> l_oldAmount;
  engine::Ref<ui::Label> l_newAmount;
  std::shared_ptr<Reward> reward;
  std::string adId;
  // Run after a paid doubling.
  std::function<void()> watchedAdDelegator;
  // Raised when the advertisement has started or the attempt has ended.
  engine::Event<> onAdLoaded;

  void Start() override;
  void OnDestroy() override;
  // The caller opens the menu first.
  void UpdateData(std::shared_ptr<Reward> reward, const std::string& adId,
                  std::function<void()> watchAdAction);
  void OnClickWatchAd();
  bool IsWatching() const { return _watching; }

 private:
  void OnAdEnded(bool watched);
  bool _watching = false;
};
