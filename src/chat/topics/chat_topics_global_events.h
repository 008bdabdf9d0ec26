#pragma once

#include "engine/event.h"
#include "foundation/singleton.h"

namespace ChatTopics {

// The app-wide chat-topic happenings that other subsystems listen to (the quests count the
// topics the user created); made on first use. Whoever completes the happening raises its
// event, directly or through its Report method.
class ChatTopicsGlobalEvents : public LazySingleton<ChatTopicsGlobalEvents> {
 public:
  // The user created a topic and the server accepted it.
  engine::Event<> OnNewChatTopicCreated;
  engine::Event<> OnNewCommentSubmitted;
  engine::Event<> OnTopicLiked;
  engine::Event<> OnOpenMenuButtonClicked;

  void ReportNewChatTopicCreated() { OnNewChatTopicCreated.Invoke(); }
  void ReportNewCommentSubmitted() { OnNewCommentSubmitted.Invoke(); }
  void ReportTopicLiked() { OnTopicLiked.Invoke(); }
  void ReportOpenMenuButtonClicked() { OnOpenMenuButtonClicked.Invoke(); }
};

}  // namespace ChatTopics
