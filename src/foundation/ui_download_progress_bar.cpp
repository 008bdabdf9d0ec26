/*
 * Turns byte counts from the downloader into a text line and a target for the slider.
 * UpdateProgressBar stores the target fraction and raises a flag; Update, while the flag is set,
 * glides the slider towards it and calls HideWhenDone near the end. That resets the bar and starts
 * a routine that hides the panel and labels after a short wait.
 */
#include "foundation/ui_download_progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/assets_downloader.h"
#include "ui/controls.h"
#include "ui/tween.h"
#include "ui/widget.h"

namespace {
void SetLabelEnabled(const engine::Ref<ui::Label>& label, bool enabled) {
  if (label) label->SetEnabled(enabled);
}
}  // namespace

// Rounds down to hundredths of 1024 * 1024 bytes: 5000000 bytes is 4.768..., which becomes 476
// hundredths and then 4.76. Anything under about 10486 bytes gives 0.
float UI_DownloadProgressBar::ConvertLongToMegaBytes(float value) {
  return float(std::floor(double(value) / 1024 / 1024 * 100) / 100);
}

void UI_DownloadProgressBar::Start() {
  if (p_DownloadProgress) p_DownloadProgress->alpha = 0;
  if (auto* downloader = AssetsLoading::AssetsDownloader::Instance())
    downloader->OnDownloadUpdated.AddListener(this, &UI_DownloadProgressBar::UpdateProgressBar,
                                              "UpdateProgressBar");
  // This call enables the big label, so both labels have to be switched off after it and not
  // before.
  UpdateProgressBar(0, 0, false);
  SetLabelEnabled(l_downloadProgressBig, false);
  SetLabelEnabled(l_downloadProgressSmall, false);
}

void UI_DownloadProgressBar::UpdateProgressBar(float currentDownload, float totalDownload,
                                               bool smallText) {
  downloadSize = ConvertLongToMegaBytes(totalDownload);
  currentDownloadInMega = ConvertLongToMegaBytes(currentDownload);
  SetLabelEnabled(l_downloadProgressSmall, smallText);
  SetLabelEnabled(l_downloadProgressBig, !smallText);
  ui::Label* label = smallText ? l_downloadProgressSmall.get() : l_downloadProgressBig.get();
  if (label) {
    // The speed is an average over the stopwatch's time, not a momentary rate: 4.76 MB after 2 s
    // reads 2.38 MB/s.
    const double elapsed = stopwatch.ElapsedSeconds();
    // No time measured yet: no speed to speak of.
    const double speed = elapsed > 0 ? currentDownloadInMega / elapsed : 0.0;
    char text[128];
    std::snprintf(text, sizeof text, "%g MB / %g MB     (%.2f MB/s)", double(currentDownloadInMega),
                  double(downloadSize), speed);
    label->SetText(text);
  }
  // The bar follows the bytes: a download too small to show in megabytes still moves it
  // and still ends it.
  if (totalDownload <= 0) {
    // Leaving here with no known total also keeps the division below from dividing by zero.
    progressFraction = 0;
    if (downloadSlider) downloadSlider->SetValue(0);
    return;
  }
  progressFraction = std::clamp(currentDownload / totalDownload, 0.0f, 1.0f);
  updateProgressBarFlag = true;
  // Update does nothing without a slider, so in that case the end has to be noticed here.
  if (!downloadSlider && progressFraction >= 1) HideWhenDone();
}

void UI_DownloadProgressBar::HideWhenDone() {
  // Cleared first so that Update starts no new glide after the running ones are killed.
  updateProgressBarFlag = false;
  StartCoroutine(SetDownloadProgressBarDelayedVisibility(false, 0.5f));
  if (!downloadSlider) return;
  // The glides still running would carry the bar back up.
  ui::tweens::Kill(downloadSlider.get());
  downloadSlider->SetValue(0);
}

void UI_DownloadProgressBar::Update() {
  if (!updateProgressBarFlag || !downloadSlider) return;
  ui::tweens::Value(*downloadSlider, progressFraction, 0.2f).SetEase(ui::Ease::InOutQuad);
  // The slider's shown value decides, not progressFraction, so the glide gets near the end before
  // hiding starts: 0.98 goes on, 0.995 finishes.
  if (downloadSlider->value() > 0.99f) HideWhenDone();
}

engine::Routine UI_DownloadProgressBar::SetDownloadProgressBarDelayedVisibility(bool visable,
                                                                                float duration) {
  co_await engine::WaitForSeconds(duration);
  // Showing touches only the panel, because UpdateProgressBar picks which label is enabled; hiding
  // switches off both.
  if (visable) {
    if (p_DownloadProgress) p_DownloadProgress->alpha = 1;
    co_return;
  }
  if (p_DownloadProgress) p_DownloadProgress->alpha = 0;
  SetLabelEnabled(l_downloadProgressBig, false);
  SetLabelEnabled(l_downloadProgressSmall, false);
}
