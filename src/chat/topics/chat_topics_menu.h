#pragma once

#include "foundation/menu.h"

class UI_NotifNum;

namespace ChatTopics::UI {

// The public voice rooms' menu as the home screen opens it: the opening is announced
// (ChatTopicsGlobalEvents::OnOpenMenuButtonClicked), the badge is cleared and the pending
// topic updates are dropped.
class ChatTopicsMenu : public Menu {
 public:
  engine::Ref<UI_NotifNum> cmp_badge;
  int32_t PendingTopicUpdates = 0;

  void Open() override;
};

}  // namespace ChatTopics::UI
