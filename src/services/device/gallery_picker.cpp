/*
 * Names the permission values and plays back scripted picks, one from the front of `choices` for
 * each request not denied.
 */
#include "services/device/gallery_picker.h"

namespace services {

std::string GalleryPermissionName(GalleryPermission permission) {
  switch (permission) {
    case GalleryPermission::Denied:
      return "Denied";
    case GalleryPermission::Granted:
      return "Granted";
    case GalleryPermission::ShouldAsk:
      return "ShouldAsk";
  }
  // Reached only by a value outside the enum.
  return "Denied";
}

GalleryPermission RecordingGalleryPicker::PickImage(
    const std::string& title, const std::string& mimeFilter,
    std::function<void(std::optional<std::string>)> done) {
  requests.push_back({title, mimeFilter});
  // A denied request is recorded but uses up no choice, and `done` is not called.
  if (permission == GalleryPermission::Denied) return permission;
  std::optional<std::string> choice;
  if (!choices.empty()) {
    choice = choices.front();
    choices.pop_front();
  }
  answers.Run([choice, done = std::move(done)] {
    if (done) done(choice);
  });
  return permission;
}

}  // namespace services
