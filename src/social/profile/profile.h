#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "services/json.h"
#include "social/photos/profile_photos_set.h"

namespace Social {

// A user's status phrase and photos, read from the user record's "profileData".
class Profile {
 public:
  Profile() : ProfilePhotosSet(std::make_shared<Photos::ProfilePhotosSet>()) {}
  // From a user record (the object under "userData"); photos in review are read only for
  // the local user's own profile.
  Profile(const std::string& ownderId, bool isMine, const Json& jsonData);

  bool IsMine = false;
  // Empty when the user never wrote one.
  std::optional<std::string> StatusPhrase;
  // Never null.
  std::shared_ptr<Photos::ProfilePhotosSet> ProfilePhotosSet;
};

}  // namespace Social
