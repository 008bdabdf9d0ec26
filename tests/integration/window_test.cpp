// The program in its window, on a virtual display (Xvfb), against the local server: the
// road from the logo to the table is driven as a person would, with clicks on the window
// where the drawn screen shows the buttons and cards. The frames are read back and
// checked where the UI tree places the home screen's button, the bidding popup's buttons
// and the south hand's cards.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/autoplay/road_driver.h"
#include "app/autoplay/screen.h"
#include "app/autoplay/table_autoplayer.h"
#include "engine/engine.h"
#include "integration/program_run_fixture.h"
#include "match/room_tiers_menu.h"
#include "services/audio/audio_system.h"
#include "services/locator.h"
#include "table/bidding_popup.h"
#include "table/hand.h"
#include "table/scene_general_manager.h"
#include "ui/atlas.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/mesh.h"
#include "ui/widget.h"
#include "window/window.h"

// Under the leak checker: the message bus library that SDL's X11 video loads keeps one
// buffer for the life of the process, which SDL_Quit does not give back. Debian's code,
// not this project's; the only leak named here.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace integration {
namespace {

namespace screen = app::autoplay::screen;
using engine::GameObject;
using engine::Vector2;

// A display for the test: the one it was given, else an Xvfb of its own.
class VirtualDisplay {
 public:
  ~VirtualDisplay() {
    if (_pid > 0) {
      kill(_pid, SIGTERM);
      waitpid(_pid, nullptr, 0);
    }
  }
  bool Open(std::string* why) {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    int fds[2];
    if (pipe(fds) != 0) return (*why = "no pipe", false);
    _pid = fork();
    if (_pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (_pid < 0 || number.empty()) return (*why = "Xvfb is not available", false);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }

 private:
  pid_t _pid = -1;
};

class WindowTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (IsSkipped()) return;
    std::string why;
    if (!_display.Open(&why)) GTEST_SKIP() << why;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartServer({"--seed", "11", "--fill-seconds", "1", "--room-time-scale", "0.05"});
    StartApp();
    window::Window::Options options;
    options.width = 960;
    options.height = 540;
    options.software = true;
    options.keepFrames = true;
    _window = window::Window::Open(options, &why);
    if (!_window) GTEST_SKIP() << "no window: " << why;
    _window->SetAtlasSource([] {
      std::vector<std::shared_ptr<ui::Atlas>> atlases;
      if (auto* table = SceneGeneralManager::Instance(); table && table->Atlas)
        atlases.push_back(table->Atlas);
      return atlases;
    });
    _sound = window::SoundDevice::Open(&why);
  }
  void TearDown() override {
    _sound.reset();
    _window.reset();
    ProgramRunTest::TearDown();
  }

  // Frames, each drawn in the window, until `done` (checked after each drawing).
  bool Until(const std::function<bool()>& done, double seconds = 90) {
    return PumpUntil(
        [&] {
          _window->Frame();
          return done();
        },
        seconds);
  }

  // A left click of the mouse on the window where the game's screen point is drawn.
  void Click(Vector2 at) {
    const Vector2 p = _window->WindowPointOf(at);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = _window->id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = int(std::lround(p.x));
      e.button.y = int(std::lround(p.y));
      SDL_PushEvent(&e);
      // The press and the release in frames of their own, as a hand makes them.
      Until([] { return !ui::InputPending(); }, 5);
    }
  }

  // The colour drawn at a point differs from the colour of an empty spot of the screen.
  void ExpectDrawn(Vector2 at, int32_t background, const std::string& what) {
    const int32_t pixel = _window->PixelAt(at);
    EXPECT_GE(pixel, 0) << what;
    EXPECT_NE(pixel, background) << what << " is not drawn at " << at.x << "," << at.y;
  }

  // Into the test's folder, or BALOOT_SCREENSHOT_DIR when set (to look at them).
  void Save(const std::string& name) {
    const char* dir = std::getenv("BALOOT_SCREENSHOT_DIR");
    EXPECT_TRUE(_window->SaveScreenshot((dir && *dir ? std::string(dir) : _dataDir) + "/" + name))
        << name;
  }

  VirtualDisplay _display;
  std::unique_ptr<window::Window> _window;
  std::unique_ptr<window::SoundDevice> _sound;
};

Vector2 CentreOf(const engine::Rect& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

GameObject* PlayNow() {
  GameObject* play = screen::FindShown(screen::FindAnywhere("HomeMenu"), "PlayNow");
  return play && screen::Reachable(play) ? play : nullptr;
}

Hand* SouthHand() {
  GameObject* g = GameObject::FindWithTag(std::string(Hand::kSouthHandTag));
  return g ? g->GetComponent<Hand>() : nullptr;
}

std::vector<GameObject*> ShownBidButtons() {
  std::vector<GameObject*> out;
  auto* popup = engine::FindObjectOfType<BiddingPopup>();
  if (!popup) return out;
  for (const auto& ref : popup->goBidButtons) {
    GameObject* b = ref.get();
    if (!b || !screen::Reachable(b)) continue;
    auto* sprite = b->GetComponent<ui::Sprite>();
    // Grown in and faded in: the popup's tweens are over.
    if (b->transform().lossyScale().x < 0.99f || !sprite || sprite->finalAlpha() < 0.99f) continue;
    out.push_back(b);
  }
  return out;
}

// A point of a card that the cards laid over it (to its right) leave visible: near its
// top left corner.
Vector2 VisiblePointOf(const GameObject& card) {
  auto* filter = card.GetComponent<ui::MeshFilter>();
  float minX = 0, maxY = 0;
  if (filter && filter->mesh && !filter->mesh->vertices.empty()) {
    minX = maxY = 0;
    for (const auto& v : filter->mesh->vertices) {
      minX = std::min(minX, v.x);
      maxY = std::max(maxY, v.y);
    }
  }
  const engine::Vector3 world = card.transform().TransformPoint({minX + 0.03f, maxY - 0.06f, 0});
  const engine::Vector3 s = ui::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

TEST_F(WindowTest, APersonSeesTheMenuAndTheTableAndPlaysACardWithTheMouse) {
  std::ostringstream log;
  app::PlayerDriverRun run;
  run.out = &log;
  app::autoplay::RoadDriver driver(run, nullptr);

  // The road to the home screen: the driver takes the popups in the way.
  // The home screen once it stays: popups come and go in its first seconds.
  int shownFrames = 0;
  ASSERT_TRUE(Until([&] {
    shownFrames = PlayNow() ? shownFrames + 1 : 0;
    if (shownFrames > 90) return true;
    if (shownFrames == 0) driver.Frame();
    return false;
  })) << log.str();

  // The home screen: the play button is drawn, and a click where it is drawn opens the tiers.
  GameObject* play = PlayNow();
  ASSERT_TRUE(play);
  const window::DrawItem* drawn = _window->view().Find(play);
  ASSERT_TRUE(drawn) << "the play button is not drawn";
  const int32_t menuBackground = _window->PixelAt({4, 4});
  ExpectDrawn(CentreOf(drawn->rect), menuBackground, "the play button");
  Save("menu.png");
  Click(CentreOf(drawn->rect));
  ASSERT_TRUE(Until(
      [] {
        auto* tiers = engine::FindObjectOfType<RoomTiersSelectionMenu>();
        return tiers && screen::Shown(&tiers->gameObject());
      },
      20))
      << "a click on the drawn play button opened no tiers";

  // On to the table; the bidding popup is left for the screen check once its buttons have
  // stayed shown for a few frames (a slow frame can end a bidding turn the popup just showed).
  int bidFrames = 0;
  ASSERT_TRUE(Until(
      [&] {
        if (!ShownBidButtons().empty()) return ++bidFrames > 12;
        bidFrames = 0;
        if (!SouthHand()) driver.Frame();
        return false;
      },
      120))
      << log.str();
  const std::vector<GameObject*> bids = ShownBidButtons();
  ASSERT_FALSE(bids.empty());
  ui::Camera* camera = ui::Camera::main();
  ASSERT_TRUE(camera);
  // The table's cloth where nothing else lies: beside the west seat, at mid height.
  const int32_t cloth = _window->PixelAt({4, 540});
  for (GameObject* b : bids) {
    const window::DrawItem* item = _window->view().Find(b);
    ASSERT_TRUE(item) << b->name() << " is not drawn";
    const engine::Vector3 placed = camera->WorldToScreenPoint(b->transform().position());
    const Vector2 centre = CentreOf(item->rect);
    EXPECT_NEAR(centre.x, placed.x, 2) << b->name();
    EXPECT_NEAR(centre.y, placed.y, 2) << b->name();
    ExpectDrawn(centre, cloth, b->name());
  }
  Hand* hand = SouthHand();
  ASSERT_TRUE(hand);
  ASSERT_FALSE(hand->goCardS.empty());
  for (const auto& card : hand->goCardS) {
    ASSERT_TRUE(card);
    ASSERT_TRUE(_window->view().Find(card.get())) << card->name() << " is not drawn";
    // A card face: light paper where the card is not covered.
    const int32_t pixel = _window->PixelAt(VisiblePointOf(*card));
    EXPECT_NE(pixel, cloth) << card->name();
  }
  Save("table-bidding.png");

  // The table player bids and declares; the turn to play is taken with the mouse.
  app::autoplay::TableAutoPlayer table;
  ASSERT_TRUE(Until(
      [&] {
        if (!app::autoplay::TableAutoPlayer::PlayableCards().empty() && !ui::InputPending())
          return true;
        if (!table.Settling()) table.Step();
        return false;
      },
      120))
      << "the local seat never had a card to play";
  Until([] { return false; }, 0.5);  // the hand's own moves settle
  GameObject* card = app::autoplay::TableAutoPlayer::PlayableCards().front();
  const std::string face = app::autoplay::TableAutoPlayer::FaceOf(card);
  Save("table-turn.png");
  // The first click raises the card, the second plays it.
  Click(VisiblePointOf(*card));
  Until([] { return false; }, 0.4);
  Click(VisiblePointOf(*card));
  EXPECT_TRUE(Until(
      [&] {
        Hand* south = SouthHand();
        return south && std::none_of(south->goCardS.begin(), south->goCardS.end(),
                                     [&](const auto& c) { return c.get() == card; });
      },
      20))
      << face << " was not played by the clicks";
  Save("table-played.png");

  // The sound device listens while the audio system goes on recording what played.
  if (auto audio = services::Locator::Find<services::AudioSystem>()) {
    EXPECT_FALSE(audio->output().ClipsStarted().empty());
  }

  // Typing goes into the text input a click selected; the back-space key takes a letter.
  GameObject* input = GameObject::Create("TypedInto");
  auto* field = input->AddComponent<ui::InputField>();
  field->Select();
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = _window->id();
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "\u0633\u0644\u0627\u0645!");
  SDL_PushEvent(&typed);
  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.windowID = _window->id();
  back.key.state = SDL_PRESSED;
  back.key.keysym.sym = SDLK_BACKSPACE;
  back.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  SDL_PushEvent(&back);
  _window->PumpEvents();
  EXPECT_EQ(field->value(), "\u0633\u0644\u0627\u0645");

  // Closing the window quits the program, as the quit popup's answer does.
  EXPECT_FALSE(engine().quitRequested());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = _window->id();
  SDL_PushEvent(&close);
  EXPECT_TRUE(_window->PumpEvents());
  EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace integration
