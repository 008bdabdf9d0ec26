#pragma once

#include "engine/routine.h"
#include "foundation/singleton.h"
#include "foundation/stopwatch.h"

namespace ui {
class Label;
class Panel;
class ProgressBar;
}  // namespace ui

// The app-wide download bar: the content downloader shows it and reports its progress;
// the bar glides after the numbers and hides itself once the download is through.
class UI_DownloadProgressBar : public Singleton<UI_DownloadProgressBar> {
 public:
  engine::Ref<ui::ProgressBar> downloadSlider;
  engine::Ref<ui::Panel> p_DownloadProgress;
  engine::Ref<ui::Label> l_downloadProgressBig;
  engine::Ref<ui::Label> l_downloadProgressSmall;
  // Started and stopped by the downloader; the bar reads it for the speed.
  Stopwatch stopwatch;
  float downloadSize = 0;           // megabytes
  float currentDownloadInMega = 0;  // megabytes
  bool updateProgressBarFlag = false;
  // Share of the bytes downloaded, 0 to 1: what the bar glides to.
  float progressFraction = 0;

  void Start() override;
  void Update() override;

  void UpdateProgressBar(float currentDownload, float totalDownload, bool smallText);
  engine::Routine SetDownloadProgressBarDelayedVisibility(bool visable, float duration);
  static float ConvertLongToMegaBytes(float value);

 private:
  void HideWhenDone();
};
