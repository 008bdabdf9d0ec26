#pragma once

#include <cstdint>
#include <memory>

#include "engine/event.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

// Owner of the signed-in user and of the app-wide events through which the rest of the
// app learns that the user or one of its sections changed. The sections raise these
// events, never events of their own. The events and the user are static so that every
// section reaches them whether or not the loader's scene object exists yet.
//
// Only what the user model needs is here; sign-in, its requests and the other app-wide
// events join it with the sign-in flow.
class LocalUserLoader : public Singleton<LocalUserLoader> {
 public:
  // The signed-in user; empty before the first sign-in and after logout.
  static inline std::shared_ptr<::User> User;

  static inline engine::Event<> OnStatsUpdated;
  // Raised before OnStatsUpdated when experience changes.
  static inline engine::Event<> OnExpUpdated;
  static inline engine::Event<> OnWalletUpdated;
  // The amount by which a balance grew.
  static inline MoneyEntityUE OnMoneyIncreased;
  static inline engine::Event<> OnInventoryUpdated;
  static inline engine::Event<> OnEquipsUpdated;
  // The newly equipped avatar index.
  static inline IntUE OnAvatarEquipped;
};
