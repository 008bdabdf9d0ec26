/*
 * Carries one broadcast to the players online: its type, the sender's id and display name, and the
 * text. The constructor takes the strings by value and moves them into place. The event passes a
 * shared pointer, so its listeners see the same message object.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "data/enum_names.h"
#include "engine/event.h"

enum class RTMsgType : int32_t {
  topBarAnnouncement = 0,
  chatTopicsUpdate = 1,
};
// A new message type needs an entry here as well, with the array size raised to match.
inline constexpr std::array<EnumEntry<RTMsgType>, 2> kRTMsgTypeNames{{
    ENUM_ENTRY(RTMsgType, topBarAnnouncement),
    ENUM_ENTRY(RTMsgType, chatTopicsUpdate),
}};
constexpr std::span<const EnumEntry<RTMsgType>> EnumEntries(RTMsgType) {
  return kRTMsgTypeNames;
}

// A message broadcast to the players online.
class OnlinePlayerRTMessage {
 public:
  OnlinePlayerRTMessage(RTMsgType type, std::string byWhoID, std::string byWhoDisplayName,
                        std::string body)
      : Type(type),
        ByWhoID(std::move(byWhoID)),
        ByWhoDisplayName(std::move(byWhoDisplayName)),
        Body(std::move(body)) {}

  RTMsgType Type = RTMsgType::topBarAnnouncement;
  std::string ByWhoID;
  std::string ByWhoDisplayName;
  std::string Body;
};

class OnlinePlayerRTMessageUE : public engine::Event<std::shared_ptr<OnlinePlayerRTMessage>> {};
