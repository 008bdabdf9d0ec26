/*
 * Shows a user's avatar, picture and frame, at once when the object is active in the hierarchy and
 * otherwise at its next OnEnable. UpdateData keeps its arguments in fields; Apply reads them,
 * picks the photo and starts the DownloadPicture routine. The image comes back through a callback
 * that ends in ShowImage or, on failure, in ShowAvatarInstead. The routine runs under one name, so
 * that a new Apply or a ResetData can stop the wait of the one before.
 */
#include "social/profile/ui_avatar_and_picture_with_frame.h"

#include <cstdio>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "social/photos/album_photo.h"
#include "social/photos/photos_cache.h"
#include "social/photos/profile_photos_set.h"
#include "social/profile/profile.h"
#include "social/profile/ui_avatar.h"
#include "social/profile/ui_frame.h"
#include "social/profile/ui_texture_display_resizer.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (auto* o = object.get()) o->SetActive(active);
}
}  // namespace

// Listeners are dropped right after the call, so each runs for a single enable. UpdateData counts
// on this to apply a held update once.
void UI_AvatarAndPictureWithFrame::OnEnable() {
  OnEnabled.Invoke();
  OnEnabled.RemoveAllListeners();
}

void UI_AvatarAndPictureWithFrame::UpdateData(std::shared_ptr<User> user, bool updateAvatar,
                                              bool enablePendingPhoto, int32_t delayRangeMax) {
  _user = std::move(user);
  _updateAvatar = updateAvatar;
  _enablePendingPhoto = enablePendingPhoto;
  _delayRangeMax = delayRangeMax;
  if (gameObject().activeInHierarchy()) {
    Apply();
    return;
  }
  // One listener serves several hidden updates, since it reads the fields only when it runs.
  // Updates for user A and then B before the enable give one Apply, for B.
  if (_pending) return;
  _pending = true;
  OnEnabled.AddListener(this, [this] {
    // Cleared because OnEnable removes the listener; left set, it would keep the next hidden
    // update from registering again.
    _pending = false;
    Apply();
  });
}

void UI_AvatarAndPictureWithFrame::Apply() {
  if (!_user) {
    ResetData();
    return;
  }
  const auto& equips = _user->Equips;
  if (_updateAvatar)
    if (UI_Avatar* avatar = uiAvatar.get()) {
      // A user without equips counts as index -1 and gets "None". Index 7 gives "avatar_07" and
      // 123 gives "avatar_123", as the width of two pads but does not cut.
      const int32_t index = equips ? equips->AvatarIndex : -1;
      std::string name = "None";
      if (index != -1) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(index));
        name = std::string("avatar_") + digits;
      }
      avatar->UpdateSprite(name);
    }

  std::shared_ptr<Social::Photos::AlbumPhoto> photo;
  // A pending picture, when enabled and present, goes before the current one; otherwise ProfilePic
  // is used.
  if (_enablePendingPhoto && _user->Profile && _user->Profile->ProfilePhotosSet)
    photo = _user->Profile->ProfilePhotosSet->PendingProfilePicture;
  if (!photo) photo = _user->ProfilePic;

  // Stopped before either branch, or a wait begun for the previous user would go on to download
  // that user's picture into this widget.
  StopCoroutine("DownloadPicture");
  if (photo && !photo->Url.empty() && profilePicResizer) {
    SetActive(Avatar, enableBothAvatarAndPic);
    SetActive(ProfilePic, true);
    if (auto* grid = g_profileAndMuteButtons.get()) grid->SetEnabled(true);
    StartCoroutine(DownloadPicture(photo->Url), "DownloadPicture");
  } else {
    SetActive(Avatar, true);
    SetActive(ProfilePic, false);
    if (auto* grid = g_profileAndMuteButtons.get()) grid->SetEnabled(true);
  }
  // Comes after the branches so that it has the last word on both objects when they are shown
  // together.
  if (enableBothAvatarAndPic) {
    SetActive(Avatar, true);
    SetActive(ProfilePic, _user->ProfilePic != nullptr);
  }
  if (UI_Frame* frame = uiFrame.get()) frame->UpdateSprite(equips ? equips->FrameIndex : -1);
}

engine::Routine UI_AvatarAndPictureWithFrame::DownloadPicture(std::string url) {
  // The old picture is cleared before the wait, so it does not stand in for the new user during
  // the delay.
  if (auto* resizer = profilePicResizer.get()) resizer->ResetData();
  if (auto* circle = s_profilePicLoadingCircle.get()) circle->gameObject().SetActive(true);
  // The delay is waited in full, not drawn from a range: 3 means three seconds.
  co_await engine::WaitForSeconds(_delayRangeMax);
  // A downloader set from outside wins. An empty function here means there is no photo cache, and
  // the avatar is shown.
  PhotoDownload download = photoDownloader ? photoDownloader : CachedDownload();
  if (!download) {
    ShowAvatarInstead();
    co_return;
  }
  // The answer may arrive after the widget is gone, so the callback holds a Ref and checks it
  // instead of using `this`.
  engine::Ref<UI_AvatarAndPictureWithFrame> self(this);
  download(url, [self](std::shared_ptr<ui::Texture2D> image) {
    UI_AvatarAndPictureWithFrame* widget = self.get();
    if (!widget) return;
    if (!image) {
      widget->ShowAvatarInstead();
      return;
    }
    if (auto* circle = widget->s_profilePicLoadingCircle.get())
      circle->gameObject().SetActive(false);
    widget->ShowImage(std::move(image));
  });
}

UI_AvatarAndPictureWithFrame::PhotoDownload UI_AvatarAndPictureWithFrame::CachedDownload() {
  Social::Photos::PhotosCache* cache = Social::Photos::PhotosCache::Instance();
  if (!cache) return {};
  // An existing downloader component is reused, so repeated pictures do not add one each.
  auto* downloader = gameObject().GetComponent<Social::Photos::PhotoDownloader>();
  if (!downloader) downloader = gameObject().AddComponent<Social::Photos::PhotoDownloader>();
  engine::Ref<Social::Photos::PhotosCache> cacheRef(cache);
  engine::Ref<Social::Photos::PhotoDownloader> downloaderRef(downloader);
  return [cacheRef, downloaderRef](const std::string& url, PhotoReady done) {
    // Both are looked up again at the time of the call. If either is gone, the null image sends
    // the caller down its failure path, which also turns off the loading circle.
    Social::Photos::PhotosCache* photos = cacheRef.get();
    Social::Photos::PhotoDownloader* own = downloaderRef.get();
    if (!photos || !own) {
      done(nullptr);
      return;
    }
    photos->DownloadAndCachePhotoUrl(url, own, std::move(done));
  };
}

void UI_AvatarAndPictureWithFrame::ShowAvatarInstead() {
  SetActive(Avatar, true);
  SetActive(ProfilePic, false);
  if (auto* circle = s_profilePicLoadingCircle.get()) circle->gameObject().SetActive(false);
}

void UI_AvatarAndPictureWithFrame::ShowImage(std::shared_ptr<ui::Texture2D> image) {
  if (auto* resizer = profilePicResizer.get()) resizer->SetTextureAndUpdateDimensions(image);
  if (auto* lock = vipLock.get()) {
    // The lock opens for a VIP or admin viewer and for the viewer's own picture. With no local
    // user it stays on.
    const auto& local = LocalUserLoader::User;
    const bool unlocked =
        local && (local->IsVipUser() || local->IsAdminUser() || (_user && _user->ID == local->ID));
    lock->SetActive(!unlocked);
  }
}

void UI_AvatarAndPictureWithFrame::ResetData() {
  // Stopped first, so that a wait still running cannot start a download after the view has been
  // cleared.
  StopCoroutine("DownloadPicture");
  if (UI_Avatar* avatar = uiAvatar.get()) avatar->UpdateSprite("None");
  if (UI_Frame* frame = uiFrame.get()) frame->UpdateSprite(-1);
  SetActive(ProfilePic, false);
  if (auto* resizer = profilePicResizer.get()) resizer->ResetData();
}
