#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"

class User;
class UI_Avatar;
class UI_Frame;
namespace Social::Photos {
class AlbumPhoto;
class UI_TextureDisplayResizer;
}  // namespace Social::Photos
namespace ui {
class Grid;
class Sprite;
struct Texture2D;
}  // namespace ui

// A user's picture: the avatar or, when the user has one, the profile picture, inside the
// equipped frame. An update given while the widget is hidden runs once it is next shown.
class UI_AvatarAndPictureWithFrame : public engine::Component {
 public:
  using PhotoReady = std::function<void(std::shared_ptr<ui::Texture2D>)>;
  // Gets the picture of an address (through the photo cache): the image, or null when the
  // download failed.
  using PhotoDownload = std::function<void(const std::string& url, PhotoReady done)>;

  engine::Ref<engine::GameObject> Avatar;
  engine::Ref<UI_Avatar> uiAvatar;
  engine::Ref<UI_Frame> uiFrame;
  engine::Ref<engine::GameObject> ProfilePic;
  engine::Ref<Social::Photos::UI_TextureDisplayResizer> profilePicResizer;
  // When not set, pictures come through the app's photo cache with a downloader on this
  // object; without that cache every picture falls back to the avatar.
  PhotoDownload photoDownloader;
  engine::Ref<ui::Sprite> s_profilePicLoadingCircle;
  engine::Ref<ui::Grid> g_profileAndMuteButtons;
  bool enableBothAvatarAndPic = false;
  engine::Ref<engine::GameObject> vipLock;
  engine::Event<> OnEnabled;

  void OnEnable() override;
  void UpdateData(std::shared_ptr<User> user, bool updateAvatar, bool enablePendingPhoto,
                  int32_t delayRangeMax);
  // Avatar "None", no frame, no picture.
  void ResetData();

 private:
  void Apply();
  PhotoDownload CachedDownload();
  void ShowAvatarInstead();
  void ShowImage(std::shared_ptr<ui::Texture2D> image);
  engine::Routine DownloadPicture(std::string url);

  std::shared_ptr<User> _user;
  bool _updateAvatar = false;
  bool _enablePendingPhoto = false;
  int32_t _delayRangeMax = 0;
  bool _pending = false;
};
