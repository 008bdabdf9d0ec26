#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/user.h"
#include "data/vgood_category.h"
#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

class User;

namespace Social {

// The request layer for what the signed-in user changes on a profile with the newer back
// end, and the owner of the app-wide profile events. Only the requests and events other
// subsystems use so far are here; the profile screens' requests join it with them.
class ProfileManager : public Singleton<ProfileManager> {
 public:
  static constexpr std::string_view kEquipScript = "root/events/user/user_equipItem";
  static constexpr std::string_view kConsumeScript = "root/events/user/user_consumeItem";
  static constexpr std::string_view kLoadProfileScript = "root/events/profile/profile_load";

  // The other user whose profile was shown last.
  std::shared_ptr<User> LastProfileOpenedUser;
  // One of the product's social pages was opened.
  SocialPageVisited OnSocialPageVisited;
  engine::Event<> OnNameChanged;
  engine::Event<> OnProfileStatusChanged;
  engine::Event<> OnAlbumPhotoAdded;
  // The signed-in user has a new profile picture.
  engine::Event<> OnProfilePhotoChanged;

  // Sends the new display name (the gender is not sent). On success the signed-in user's
  // Name changes and OnNameChanged is raised; `del` is called without an error either way,
  // and a refused name changes nothing here.
  void Req_ChangeName(const std::string& newName, int32_t selectedGender,
                      CustomDelegates::DefaultErrorDelegate del);
  // Equips the good of the category and index on the back end, then locally. When it is
  // already worn, `alreadyEquippedErrorMsg` (when not empty) is shown as a message and
  // `del` is not called. A failure reports an Error of kind BrainCloud holding the error
  // JSON.
  void Req_Equip(VGoodCategory equipCategory, int32_t equipIndex,
                 const std::string& alreadyEquippedErrorMsg,
                 CustomDelegates::DefaultErrorDelegate del);
  // Uses up one unit of an owned good on the back end. A failure reports an Error of kind
  // BrainCloud reading "ERR_" and the reason code.
  void Req_ConsumeUserItem(const std::string& itemId, CustomDelegates::DefaultErrorDelegate del);
  // Loads a user's profile as another user sees it (one's own with inventory and misc data,
  // which also replaces the local user's profile and picture). `del` gets the loaded user,
  // or an Error of kind BrainCloud holding the error JSON.
  void Req_LoadProfile(bool isMine, const std::string& userID, AITypes aiType,
                       CustomDelegates::GSUserErrorDelegate del);
};

}  // namespace Social
