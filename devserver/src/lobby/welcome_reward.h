#pragma once

#include <string>

#include "cloud/json.h"

namespace devserver::cloud {
class Backend;
}

namespace devserver::lobby {

// What a welcome game pays its user: the "rewards" of devserver/data/welcome_game.json, in
// the client's reward form ({"type": "money", "currency", "amount"}, "stats" with
// "statCategory", "vgood" with "itemId"). An account is paid once, by the first of its
// welcome games to reach its end (played or skipped); the record of it
// ("welcome_rewards") survives a restart, so a replay or a reinstall pays nothing.
class WelcomeReward {
 public:
  WelcomeReward(cloud::Backend& backend, const cloud::Json& rewards);

  // The file's "rewards"; none when the file or the key is not there. Throws
  // std::runtime_error naming the file when the list is not a list of rewards.
  static cloud::Json Load(const std::string& path);

  // Pays the account unless it has been paid before; what this game pays (the list, or an
  // empty list when the account was paid before or the account is unknown).
  cloud::Json Pay(const std::string& profileId);
  bool Paid(const std::string& profileId);

 private:
  void CreateTable();

  cloud::Backend& backend_;
  std::string rewards_;  // the list's JSON text
};

}  // namespace devserver::lobby
