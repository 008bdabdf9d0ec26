#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/enum_names.h"

namespace Social::Photos::GS {

// Kinds of uploaded files; the names are the "photoType" of requests and the file
// service's folder names.
enum class FileType : int32_t {
  album = 0,
  profilePicture = 1,
  topicPhoto = 2,
  topicBG = 3,
  ChatAudio = 4,
  chatPhoto = 5,
};

inline constexpr std::array<EnumEntry<FileType>, 6> kFileTypeEntries{{
    ENUM_ENTRY(FileType, album),
    ENUM_ENTRY(FileType, profilePicture),
    ENUM_ENTRY(FileType, topicPhoto),
    ENUM_ENTRY(FileType, topicBG),
    ENUM_ENTRY(FileType, ChatAudio),
    ENUM_ENTRY(FileType, chatPhoto),
}};

constexpr std::span<const EnumEntry<FileType>> EnumEntries(FileType) {
  return kFileTypeEntries;
}

}  // namespace Social::Photos::GS
