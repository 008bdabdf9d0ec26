#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/device/deferred.h"

namespace services {

enum class GalleryPermission { Denied = 0, Granted = 1, ShouldAsk = 2 };
std::string GalleryPermissionName(GalleryPermission permission);

// The phone's gallery: pick one picture. The permission result comes back at once; the
// picked file's path (none when the user cancelled) comes later, and never when the
// permission was denied.
class GalleryPicker {
 public:
  virtual ~GalleryPicker() = default;
  virtual GalleryPermission PickImage(const std::string& title, const std::string& mimeFilter,
                                      std::function<void(std::optional<std::string>)> done) = 0;
};

// Answers each pick with the next scripted choice (a path, or none for a cancel); with
// nothing scripted the user cancels.
class RecordingGalleryPicker final : public GalleryPicker {
 public:
  GalleryPermission PickImage(const std::string& title, const std::string& mimeFilter,
                              std::function<void(std::optional<std::string>)> done) override;

  void QueuePick(std::string path) { choices.push_back(std::move(path)); }
  void QueueCancel() { choices.push_back(std::nullopt); }

  GalleryPermission permission = GalleryPermission::Granted;
  std::deque<std::optional<std::string>> choices;
  struct Request {
    std::string title;
    std::string mimeFilter;
  };
  std::vector<Request> requests;
  Deferred answers;
};

}  // namespace services
