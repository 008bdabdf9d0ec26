/*
 * Delivers calls by name: SendMessage walks an object's components, and each receiver looks the
 * name up in its own handler list. BroadcastMessage repeats that for a snapshot of the object
 * tree.
 */
#include "ui/messages.h"

#include "engine/game_object.h"

namespace ui {

bool MessageReceiver::ReceiveMessage(std::string_view method, const MessageArg& arg) {
  for (auto& [name, fn] : _handlers) {
    if (name == method) {
      auto call = fn;  // the handler may register more handlers
      call(arg);
      return true;
    }
  }
  return false;
}

bool MessageReceiver::HandlesMessage(std::string_view method) const {
  for (auto& h : _handlers)
    if (h.first == method) return true;
  return false;
}

void MessageReceiver::OnMessage(std::string method, std::function<void()> fn) {
  OnMessage(std::move(method), std::function<void(const MessageArg&)>(
                                   [fn = std::move(fn)](const MessageArg&) { fn(); }));
}

// A receiver keeps one handler per name, so registering a name again replaces the earlier
// function.
void MessageReceiver::OnMessage(std::string method, std::function<void(const MessageArg&)> fn) {
  for (auto& h : _handlers) {
    if (h.first == method) {
      h.second = std::move(fn);
      return;
    }
  }
  _handlers.emplace_back(std::move(method), std::move(fn));
}

int SendMessage(engine::GameObject& target, std::string_view method, const MessageArg& arg) {
  // A handler may destroy the target or a sibling component, so the components are listed first
  // and each reference is tested again just before its turn.
  engine::Ref<engine::GameObject> alive(&target);
  std::vector<engine::Ref<engine::Component>> components;
  for (auto& c : target.components()) components.emplace_back(c.get());
  int answered = 0;
  for (auto& ref : components) {
    if (!alive) break;
    engine::Component* c = ref.get();
    if (!c) continue;
    // MessageReceiver is not a base of Component, so the cast crosses from one base of the object
    // to the other and gives null for components that take no messages.
    if (auto* r = dynamic_cast<MessageReceiver*>(c); r && r->ReceiveMessage(method, arg))
      ++answered;
  }
  return answered;
}

int BroadcastMessage(engine::GameObject& target, std::string_view method, const MessageArg& arg) {
  // Objects are collected before anything is sent, so handlers can change the tree without
  // disturbing the walk.
  std::vector<engine::Ref<engine::GameObject>> objects;
  target.Visit(false, [&](const engine::GameObject& g) {
    objects.emplace_back(const_cast<engine::GameObject*>(&g));
    return true;
  });
  int answered = 0;
  for (auto& o : objects)
    if (o) answered += SendMessage(*o, method, arg);
  return answered;
}

int MessageInt(const MessageArg& arg) {
  if (auto* i = std::get_if<int>(&arg)) return *i;
  // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
  if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
  return 0;
}
float MessageFloat(const MessageArg& arg) {
  if (auto* f = std::get_if<float>(&arg)) return *f;
  if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  return 0;
}
std::string MessageString(const MessageArg& arg) {
  if (auto* s = std::get_if<std::string>(&arg)) return *s;
  return {};
}

}  // namespace ui
