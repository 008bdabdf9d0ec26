#pragma once

#include "engine/event.h"
#include "foundation/menu.h"

class UI_NotifNum;

namespace ChatTopics::UI {

// The public voice rooms' menu as the home screen opens it: the opening is announced, the
// badge is cleared and the pending topic updates are dropped.
class ChatTopicsMenu : public Menu {
 public:
  // Raised by every opening through the home screen.
  static inline engine::Event<> OnOpenMenuButtonClicked;
  engine::Ref<UI_NotifNum> cmp_badge;
  int32_t PendingTopicUpdates = 0;

  void Open() override;
};

}  // namespace ChatTopics::UI
