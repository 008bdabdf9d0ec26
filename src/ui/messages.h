#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class GameObject;
}

namespace ui {

// The argument of a message sent by name (an animation event's parameter).
using MessageArg = std::variant<std::monostate, int, float, std::string>;

// A component that answers messages sent to its object by method name, as animation
// events and the toolkits' notifications reach scripts. Derive from it alongside
// engine::Component and register the names the component answers.
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  // Runs the handler of `method`; false when this receiver has none.
  bool ReceiveMessage(std::string_view method, const MessageArg& arg);
  bool HandlesMessage(std::string_view method) const;

 protected:
  void OnMessage(std::string method, std::function<void()> fn);
  void OnMessage(std::string method, std::function<void(const MessageArg&)> fn);

 private:
  std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> _handlers;
};

// Calls `method` on every receiver among the object's components, in component order.
// Returns how many answered.
int SendMessage(engine::GameObject& target, std::string_view method, const MessageArg& arg = {});
// The same for the object and all its active descendants.
int BroadcastMessage(engine::GameObject& target, std::string_view method,
                     const MessageArg& arg = {});

// Helpers for handlers: the argument as a number or text (0 / "" when absent).
int MessageInt(const MessageArg& arg);
float MessageFloat(const MessageArg& arg);
std::string MessageString(const MessageArg& arg);

}  // namespace ui
