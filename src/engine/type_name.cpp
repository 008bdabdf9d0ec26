/*
 * Turns a type's runtime name into readable text with the C++ ABI demangler, falling back to the
 * raw name, and cuts the qualifiers off for the short form.
 */
#include "engine/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string QualifiedTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
  std::string full = QualifiedTypeName(type);
  // Strip namespaces, but not the "::" inside template arguments.
  int depth = 0;
  // For "ns::Box<ns::Item>" the start moves to 4 and the result is "Box<ns::Item>": inside the
  // brackets depth is 1, so the second "::" is passed over.
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<')
      ++depth;
    else if (c == '>')
      --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

}  // namespace engine
