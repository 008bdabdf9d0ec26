#pragma once

#include <functional>
#include <string>
#include <vector>

// An in-app notification toast: a message key with its parameters, and what the user's
// answers do. One without an accept action is shown without buttons; the clear action
// runs when the user dismisses it.
class Notificaiton {
 public:
  std::string Content;
  std::vector<std::string> ContentVariants;
  std::function<void()> AcceptAction;
  std::function<void()> DeclineAction;
  std::function<void()> ClearAction;
};
