#pragma once

#include <string_view>

struct GSDataExtension {
  // The string list under "keys" of a data object of the older back end (the script data
  // of an answer); any data object with typed list getters will do.
  template <class Data>
  static auto GetKeysList(const Data& data) {
    return data.GetStringList(std::string_view("keys"));
  }
};
