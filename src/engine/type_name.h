#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// "ns::Outer::Name" for a type, as the compiler spells it.
std::string QualifiedTypeName(const std::type_info& type);
// The class name without its namespaces: "Name".
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string QualifiedTypeName() {
  return QualifiedTypeName(typeid(T));
}
template <class T>
std::string ShortTypeName() {
  return ShortTypeName(typeid(T));
}

}  // namespace engine
