/*
 * The opening is reported before the base menu opens, while PendingTopicUpdates still holds its
 * old count.
 */
#include "chat/topics/chat_topics_menu.h"

#include "chat/topics/chat_topics_global_events.h"
#include "foundation/ui_notif_num.h"

namespace ChatTopics::UI {

void ChatTopicsMenu::Open() {
  ChatTopicsGlobalEvents::Instance()->ReportOpenMenuButtonClicked();
  Menu::Open();
  if (cmp_badge) cmp_badge->ToggleInvisibility(0);
  PendingTopicUpdates = 0;
}

}  // namespace ChatTopics::UI
