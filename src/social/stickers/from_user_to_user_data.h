#pragma once

#include <memory>
#include <string>

#include "engine/event.h"

class User;

// A sticker or gift sent from one user to another.
struct FromUserToUserData {
  FromUserToUserData() = default;
  FromUserToUserData(std::string id, std::shared_ptr<User> fromUser, std::shared_ptr<User> toUser)
      : ID(std::move(id)), FromUser(std::move(fromUser)), ToUser(std::move(toUser)) {}

  // The sticker's (thrown-emoji) id or the gift item's id.
  std::string ID;
  std::shared_ptr<User> FromUser;
  std::shared_ptr<User> ToUser;
};

class StickerDataEvent : public engine::Event<const FromUserToUserData&> {};
