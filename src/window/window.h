#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "window/scene_view.h"

namespace ui {
class Atlas;
}

namespace window {

// A desktop window that shows the UI tree and feeds the pointer and the keys to the UI's
// input layer: the program's face for a person. It draws the game's screen
// (ui::Screen::width() x height()) scaled to the window, keeping its aspect (bars fill the
// rest); the left mouse button and touches become presses, moves (a drag once the pointer
// has moved a few pixels) and releases on what is drawn under the pointer; Escape is the
// back key; closing the window quits the program as its quit popup does.
class Window {
 public:
  struct Options {
    std::string title = "Baloot";
    int width = 1280;  // the window's first size; the game's screen is scaled into it
    int height = 720;
    bool software = false;  // the software renderer (tests, benchmarks)
    bool hidden = false;    // no window on screen; drawing still works (benchmarks)
    bool vsync = false;
    // Keep each drawn frame's pixels for PixelAt and SaveScreenshot (tests).
    bool keepFrames = false;
  };

  // Null (and `error` set) when there is no display or SDL cannot make a window.
  static std::unique_ptr<Window> Open(const Options& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The display's refresh rate (60 when it does not say).
  int refreshRate() const;

  // Reads the window's events and passes them to the input layer; true once the window
  // has been closed (the program has been asked to quit then).
  bool PumpEvents();
  // Draws the current UI tree and shows it.
  void Draw();
  // One frame of the program: the events, then the drawing.
  void Frame() {
    PumpEvents();
    Draw();
  }

  // The SDL window's id (events sent to the window name it).
  uint32_t id() const;
  // What the last Draw showed (read again when a press comes in).
  const SceneView& view() const { return _view; }
  // The window's pixel (from the top left) that shows a game screen point, and back.
  engine::Vector2 WindowPointOf(engine::Vector2 screen) const;
  // The colour of the game screen point as last drawn (0xRRGGBB); -1 when out of view.
  int32_t PixelAt(engine::Vector2 screen) const;
  // Writes the last drawn frame as a PNG picture (a BMP unless the name ends in .png);
  // false when it cannot.
  bool SaveScreenshot(const std::string& path) const;

  // Where pictures come from: the atlases the content has loaded (a table's card atlas).
  using AtlasSource = std::function<std::vector<std::shared_ptr<ui::Atlas>>()>;
  void SetAtlasSource(AtlasSource source) { _atlases = std::move(source); }

  // The colour the window clears to, as drawn (0xRRGGBB).
  static constexpr int32_t kBackground = 0x101820;

  struct Impl;

 private:
  Window() = default;
  std::unique_ptr<Impl> _impl;
  SceneView _view;
  AtlasSource _atlases;
};

// Plays the audio system's clips through the sound device while it lives: every clip a
// source starts is heard at the source's volume unless the source is muted (the sound
// preferences set both); a stop silences the source. Clips that carry samples play them;
// the content's clips, known by their length only, play a short generated tone. The
// voice chat's participants (the audio system's voice output) are mixed in as their
// streams hold sound. The system keeps recording what played as it does headless.
class SoundDevice {
 public:
  // Null (and `error` set) when there is no audio system or no sound device.
  static std::unique_ptr<SoundDevice> Open(std::string* error);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  struct Impl;

 private:
  SoundDevice() = default;
  std::unique_ptr<Impl> _impl;
};

}  // namespace window
