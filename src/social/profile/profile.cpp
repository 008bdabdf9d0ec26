#include "social/profile/profile.h"

#include <nlohmann/json.hpp>

#include "data/bcgs_data.h"
#include "data/json_fields.h"
#include "services/json.h"

namespace Social {

Profile::Profile(const std::string& ownderId, bool isMine, const Json& jsonData) : Profile() {
  IsMine = isMine;
  if (!jsonData.is_object() || !jsonData.contains("profileData")) return;
  const auto& profileData = jsonData.at("profileData");
  if (!profileData.is_object()) return;
  if (auto it = profileData.find("statusPhrase"); it != profileData.end() && it->is_string())
    StatusPhrase = it->get<std::string>();
  // Photo records are read through the data bag, so profiles and the older back end's
  // converters share one album reader.
  BCGSData photos;
  if (auto it = profileData.find("photos"); it != profileData.end() && it->is_object())
    photos = BCGSData(jsonfields::ToText(*it));
  ProfilePhotosSet = std::make_shared<Photos::ProfilePhotosSet>(ownderId, isMine, photos);
}

}  // namespace Social
