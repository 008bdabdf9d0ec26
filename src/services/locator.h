#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace services {

// The one place the system's code reaches its outside services: one instance per
// interface type. The program installs the real implementations at start-up; the test
// fixture installs fakes and clears them after each test.
class Locator {
 public:
  template <class Interface>
  static void Set(std::shared_ptr<Interface> service) {
    Map()[std::type_index(typeid(Interface))] = std::move(service);
  }
  // The installed service, or null when none is.
  template <class Interface>
  static std::shared_ptr<Interface> Find() {
    auto it = Map().find(std::type_index(typeid(Interface)));
    if (it == Map().end()) return nullptr;
    return std::static_pointer_cast<Interface>(it->second);
  }
  template <class Interface>
  static void Remove() {
    Map().erase(std::type_index(typeid(Interface)));
  }
  static void Clear() { Map().clear(); }

 private:
  static std::unordered_map<std::type_index, std::shared_ptr<void>>& Map() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> map;
    return map;
  }
};

}  // namespace services
