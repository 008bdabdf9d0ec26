/*
 * Shows the game in an SDL window: passes mouse and keyboard events to the UI, draws the items of
 * a SceneView and reads frames back for screenshots. Open sets up SDL, the renderer and the fonts;
 * after that PumpEvents and Draw work on the shared Impl, whose cached textures belong to its
 * renderer. A press and a drawing each rebuild _view from the live tree. Game coordinates grow
 * upwards and SDL's downwards, so y is flipped with gameH wherever the two meet. PixelAt and
 * SaveScreenshot need an earlier Draw with keepFrames on.
 */
#include "window/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "services/arabic_shaper.h"
#include "services/device/quitter.h"
#include "services/locator.h"
#include "ui/atlas.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace window {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

// Fonts of the system: Latin, Arabic (the labels' text comes shaped and in display
// order, so it is drawn left to right as it is) and the card suits.
const char* const kLatinFonts[] = {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const kArabicFonts[] = {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                                    "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
                                    "/usr/share/fonts/truetype/kacst/KacstOne.ttf"};
const char* const kSymbolFonts[] = {"/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// Opens each file only to see that it can be read; Font opens it again for each size. The result
// points into the constant tables, so it can be kept without a copy. Null means that none was
// found.
template <size_t N>
const char* FirstFont(const char* const (&paths)[N]) {
  for (const char* p : paths)
    if (SDL_RWops* f = SDL_RWFromFile(p, "rb")) {
      SDL_RWclose(f);
      return p;
    }
  return nullptr;
}

enum class Script { Latin, Arabic, Symbol };

// The ranges from FB50 and FE70 hold Arabic presentation forms, which already shaped text consists
// of. The card suits, such as U+2665, lie in the symbol range. Whatever is left counts as Latin.
Script ScriptOf(char32_t c) {
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
      (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
    return Script::Arabic;
  if (c >= 0x2600 && c <= 0x27BF) return Script::Symbol;
  return Script::Latin;
}

SDL_Color ToSdl(Color c, float alpha) {
  auto b = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(alpha)};
}

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// A soft colour for a picture the content does not have, from its name.
Color StandInColour(const std::string& name) {
  static const Color kPalette[] = {{0.20f, 0.36f, 0.55f}, {0.45f, 0.30f, 0.52f},
                                   {0.22f, 0.50f, 0.45f}, {0.58f, 0.42f, 0.22f},
                                   {0.30f, 0.42f, 0.30f}, {0.50f, 0.26f, 0.30f}};
  return kPalette[Hash(name) % (sizeof kPalette / sizeof kPalette[0])];
}

Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A surface of `w` x `h` with a rounded rectangle of `fill` and a thin `border`.
SDL_Surface* RoundedSurface(int w, int h, int radius, SDL_Color fill, SDL_Color border) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  auto* px = static_cast<uint32_t*>(s->pixels);
  // SDL's pitch counts bytes, while px steps in pixels of four bytes.
  const int pitch = s->pitch / 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The nearest point of the rectangle shrunk by the radius; the distance from it serves for
      // straight sides and corners alike. With w 128 and radius 22, the pixel x = 0 in a middle
      // row has cx 22 and d 21.5. The radius may be at most half the shorter side, as clamp needs
      // its limits in order.
      const float cx = std::clamp(float(x) + 0.5f, float(radius), float(w - radius));
      const float cy = std::clamp(float(y) + 0.5f, float(radius), float(h - radius));
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
      // Falls from 1 to 0 within one pixel around the radius, which smooths the corners.
      const float inside = std::clamp(float(radius) - d + 0.5f, 0.0f, 1.0f);
      const bool edge = d > float(radius) - 3.0f;
      const SDL_Color c = edge ? border : fill;
      const auto a = Uint32(float(c.a) * inside);
      px[y * pitch + x] = (a << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
    }
  SDL_UnlockSurface(s);
  return s;
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Taken from ui::Screen in Open and again in each Draw; events in between are converted with the
  // last values.
  int gameW = 1920, gameH = 1080;
  const char* latinPath = nullptr;
  const char* arabicPath = nullptr;
  const char* symbolPath = nullptr;
  std::map<std::pair<int, int>, TTF_Font*> fonts;  // (script, size)
  struct Text {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t usedFrame = 0;
  };
  std::unordered_map<std::string, Text> texts;
  std::unordered_map<std::string, SDL_Texture*> pictures;  // generated stand-ins
  struct Upload {
    // Weak, so the cache does not keep a picture alive and can tell when it is gone.
    std::weak_ptr<ui::Texture2D> source;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<const ui::Texture2D*, Upload> uploads;
  SDL_Texture* roundTexture = nullptr;  // white rounded rectangle, tinted per draw
  // Counts the drawings; the age of cached texts is measured by it.
  uint64_t frame = 0;
  // The frame as drawn, kept for screenshots.
  std::vector<uint32_t> pixels;
  int pixelsW = 0, pixelsH = 0;
  bool keepFrames = false;

  // The pointer: a press, its moves (a drag past a few pixels), its release.
  bool down = false;
  // Set by the first move past the threshold and kept until the release.
  bool dragging = false;
  // A position waits in moveTo to be sent at the end of PumpEvents.
  bool moved = false;
  Vector2 pressAt, moveTo;

  // Also runs for an Impl that Open gave up half way, hence the null checks. Textures go before
  // the renderer that made them, and fonts before TTF_Quit.
  ~Impl() {
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : pictures) SDL_DestroyTexture(t);
    for (auto& [k, u] : uploads) SDL_DestroyTexture(u.texture);
    if (roundTexture) SDL_DestroyTexture(roundTexture);
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (TTF_WasInit()) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last one out ends SDL, and with it what SDL set up (its message bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  TTF_Font* Font(Script script, int size) {
    // Clamped before the key is made, so sizes beyond a limit share one font.
    size = std::clamp(size, 6, 160);
    auto key = std::make_pair(int(script), size);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    const char* path = script == Script::Arabic   ? arabicPath
                       : script == Script::Symbol ? symbolPath
                                                  : latinPath;
    // Without a font for the script the Latin one is tried, even if it lacks some of the glyphs.
    if (!path) path = latinPath;
    TTF_Font* f = path ? TTF_OpenFont(path, size) : nullptr;
    // A font that fails to open is stored as null, so it is not tried again for each text.
    fonts[key] = f;
    return f;
  }

  // White text in one texture: each line of runs of one script, drawn with its font.
  Text* TextTexture(const std::string& text, int size) {
    // The size belongs to the key, as each size has its own texture. The colour does not:
    // DrawTexture tints the white text.
    const std::string key = std::to_string(size) + "|" + text;
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.usedFrame = frame;
      return &it->second;
    }
    // Clears out only above 600 texts, and then just those not used lately: at frame 10 a text
    // last used in frame 7 goes, one from frame 8 stays. What this frame has already fetched is
    // kept.
    if (texts.size() > 600) {
      for (auto it = texts.begin(); it != texts.end();)
        if (it->second.usedFrame + 2 < frame) {
          SDL_DestroyTexture(it->second.texture);
          it = texts.erase(it);
        } else {
          ++it;
        }
    }
    std::vector<std::vector<SDL_Surface*>> lines(1);
    const std::u32string all = services::Utf8ToUtf32(text);
    std::u32string run;
    Script runScript = Script::Latin;
    // Renders the collected run with the font of runScript and adds it to the current line, so it
    // must be called before either changes. A run without a font, or one that fails to render, is
    // left out.
    auto flush = [&] {
      if (run.empty()) return;
      if (TTF_Font* f = Font(runScript, size)) {
        const SDL_Color white{255, 255, 255, 255};
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, services::Utf32ToUtf8(run).c_str(), white))
          lines.back().push_back(s);
      }
      run.clear();
    };
    for (char32_t c : all) {
      if (c == U'\n') {
        flush();
        lines.emplace_back();
        continue;
      }
      // Spaces and digits stay with the run they are in.
      const Script s = (c == U' ' || (c >= U'0' && c <= U'9')) ? runScript : ScriptOf(c);
      // A text starts out as Latin, so digits before a first suit sign use the Latin font, while
      // digits after it stay with the symbol font.
      if (s != runScript) flush();
      runScript = s;
      run.push_back(c);
    }
    flush();
    // At least one pixel wide, so a text with nothing drawable can still get a texture.
    int w = 1, h = 0;
    std::vector<int> lineH;
    for (auto& line : lines) {
      // An empty line takes the font size as its height, so blank lines leave a gap.
      int lw = 0, lh = size;
      for (SDL_Surface* s : line) {
        lw += s->w;
        lh = std::max(lh, s->h);
      }
      w = std::max(w, lw);
      h += lh;
      lineH.push_back(lh);
    }
    Text t;
    t.usedFrame = frame;
    SDL_Surface* all32 =
        SDL_CreateRGBSurfaceWithFormat(0, w, std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (all32) {
      SDL_FillRect(all32, nullptr, 0);
      int y = 0;
      for (size_t i = 0; i < lines.size(); ++i) {
        int lw = 0;
        for (SDL_Surface* s : lines[i]) lw += s->w;
        // Each line is centred within the widest one, and each run within the height of its line.
        int x = (w - lw) / 2;
        for (SDL_Surface* s : lines[i]) {
          // A plain copy keeps the glyphs white with their own alpha. Blending them onto the
          // transparent black would darken their soft edges.
          SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
          SDL_Rect to{x, y + (lineH[i] - s->h) / 2, s->w, s->h};
          SDL_BlitSurface(s, nullptr, all32, &to);
          x += s->w;
        }
        y += lineH[i];
      }
      t.texture = SDL_CreateTextureFromSurface(renderer, all32);
      if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
      t.w = w;
      t.h = h;
      SDL_FreeSurface(all32);
    }
    for (auto& line : lines)
      for (SDL_Surface* s : line) SDL_FreeSurface(s);
    // The address stays valid while the map grows, as unordered_map does not move its elements;
    // only the clearing above removes them. A text whose texture could not be made is stored too,
    // so callers check texture.
    return &(texts[key] = t);
  }

  // Takes over the surface and frees it whether or not the texture can be made. Null is passed
  // through, so a failed RoundedSurface can be handed in directly.
  SDL_Texture* FromSurface(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  // cx and cy are the middle of the text, in the surface's pixels with y downwards. Without a font
  // the surface stays as it was.
  void BlitText(SDL_Surface* onto, const std::string& text, Script script, int size,
                SDL_Color colour, int cx, int cy) {
    TTF_Font* f = Font(script, size);
    if (!f) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), colour);
    if (!s) return;
    SDL_Rect to{cx - s->w / 2, cy - s->h / 2, s->w, s->h};
    SDL_BlitSurface(s, nullptr, onto, &to);
    SDL_FreeSurface(s);
  }

  // A card face of the content's deck, drawn: rank in two corners, the suit in the middle.
  SDL_Texture* CardFace(char suit, const std::string& rank) {
    const std::string key = std::string("face:") + suit + rank;
    if (auto it = pictures.find(key); it != pictures.end()) return it->second;
    constexpr int kW = 256, kH = 384;
    SDL_Surface* s = RoundedSurface(kW, kH, 24, {250, 250, 246, 255}, {120, 120, 120, 255});
    if (s) {
      const bool red = suit == 'H' || suit == 'D';
      const SDL_Color ink = red ? SDL_Color{200, 24, 36, 255} : SDL_Color{20, 20, 24, 255};
      const char* symbol = suit == 'H'   ? "\u2665"
                           : suit == 'S' ? "\u2660"
                           : suit == 'D' ? "\u2666"
                                         : "\u2663";
      BlitText(s, rank, Script::Latin, 64, ink, 48, 52);
      BlitText(s, symbol, Script::Symbol, 48, ink, 48, 112);
      BlitText(s, symbol, Script::Symbol, 150, ink, kW / 2, kH / 2 + 10);
      BlitText(s, rank, Script::Latin, 64, ink, kW - 48, kH - 52);
    }
    // A failure is stored as null and not tried again.
    return pictures[key] = FromSurface(s);
  }

  SDL_Texture* CardBack() {
    if (auto it = pictures.find("back"); it != pictures.end()) return it->second;
    constexpr int kW = 256, kH = 384;
    SDL_Surface* s = RoundedSurface(kW, kH, 24, {38, 70, 150, 255}, {240, 240, 240, 255});
    if (s) {
      SDL_Surface* inner =
          RoundedSurface(kW - 40, kH - 40, 16, {58, 96, 186, 255}, {200, 210, 240, 255});
      if (inner) {
        SDL_Rect to{20, 20, kW - 40, kH - 40};
        // A surface with alpha is blended by default, so the outer colour shows around the rounded
        // corners of the inner one.
        SDL_BlitSurface(inner, nullptr, s, &to);
        SDL_FreeSurface(inner);
      }
    }
    return pictures["back"] = FromSurface(s);
  }

  SDL_Texture* Round() {
    // Made on first use. The fill is white, so the tint of a draw becomes its colour, and the
    // light grey border a darker shade of it.
    if (!roundTexture)
      roundTexture =
          FromSurface(RoundedSurface(128, 128, 22, {255, 255, 255, 255}, {205, 205, 205, 255}));
    return roundTexture;
  }

  SDL_Texture* Uploaded(const std::shared_ptr<ui::Texture2D>& t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() != size_t(t->width) * size_t(t->height) * 4)
      return nullptr;
    auto it = uploads.find(t.get());
    // A new picture can get the address of one that is gone. The expired source shows that the
    // upload belongs to the old one, which is then replaced.
    if (it != uploads.end() && !it->second.source.expired()) return it->second.texture;
    if (it != uploads.end()) {
      SDL_DestroyTexture(it->second.texture);
      uploads.erase(it);
    }
    // This format names the bits of a 32-bit value; in memory it reads R, G, B, A on a
    // little-endian machine, which is the order of rgba.
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                         SDL_TEXTUREACCESS_STATIC, t->width, t->height);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, t->rgba.data(), t->width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    uploads[t.get()] = {t, tex};
    return tex;
  }

  // A Rect's y is its lower edge and SDL wants the upper one: with gameH 1080, y 100 and height 50
  // give 930.
  SDL_FRect ToSdl(const Rect& r) const {
    return {r.x, float(gameH) - (r.y + r.height), r.width, r.height};
  }

  void DrawTexture(SDL_Texture* t, const Rect& r, Color tint, const SDL_Rect* from = nullptr) {
    if (!t) return;
    const SDL_Color c = window::ToSdl(tint, tint.a);
    // The modulation stays with the texture, and cached textures are drawn in many colours, so
    // both values are set before each copy.
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_FRect to = ToSdl(r);
    SDL_RenderCopyF(renderer, t, from, &to);
  }

  void FillRect(const Rect& r, Color c) {
    const SDL_Color s = window::ToSdl(c, c.a);
    SDL_SetRenderDrawBlendMode(renderer, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a);
    SDL_FRect to = ToSdl(r);
    SDL_RenderFillRectF(renderer, &to);
  }
};

// Gives null on failure and fills error if there is one. Once w exists, its destructor undoes
// whatever was set up so far.
std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
  // Reads SDL's error while w is still alive, before the clean-up could replace it.
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // The software renderer draws into the window's own pixels, not through a GL texture.
  if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("the display cannot be opened");
  // SDL falls back to drawing off screen when there is no display; a person would see
  // nothing, so that is taken only when asked for (SDL_VIDEODRIVER=offscreen).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // Drawing unseen is accepted only if the variable names the very driver SDL chose, in any letter
  // case.
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    // There is no Impl yet whose destructor would do this.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    if (error) *error = "no display (DISPLAY is not set; SDL_VIDEODRIVER=offscreen draws unseen)";
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->_impl = std::make_unique<Impl>();
  Impl& m = *w->_impl;
  m.gameW = ui::Screen::width();
  m.gameH = ui::Screen::height();
  m.keepFrames = options.keepFrames;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
  if (!m.window) return fail("no window");
  Uint32 rflags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options.vsync && !options.software) rflags |= SDL_RENDERER_PRESENTVSYNC;
  m.renderer = SDL_CreateRenderer(m.window, -1, rflags);
  // This renderer is made without vsync even if the options ask for it, so Draw need not wait for
  // the display.
  if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (!m.renderer) return fail("no renderer");
  // Smooth scaling where a graphics card does it; the software renderer scales by nearest
  // pixels, several times faster.
  SDL_RendererInfo info;
  // The renderer itself is asked, not the options, since the fallback may have chosen software.
  const bool softwareRenderer =
      SDL_GetRendererInfo(m.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // SDL reads this hint when a texture is created, so it is set before the first one is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, softwareRenderer ? "nearest" : "linear");
  // The game's screen keeps its aspect inside the window; mouse positions come in its pixels.
  SDL_RenderSetLogicalSize(m.renderer, m.gameW, m.gameH);
  if (TTF_Init() != 0) return fail("no font library");
  m.latinPath = FirstFont(kLatinFonts);
  m.arabicPath = FirstFont(kArabicFonts);
  m.symbolPath = FirstFont(kSymbolFonts);
  // Missing fonts are no failure: pictures and input work without them.
  if (!m.latinPath) engine::Debug::LogWarning("window: no Latin font found; texts are left out");
  if (!m.arabicPath) engine::Debug::LogWarning("window: no Arabic font found");
  return w;
}

Window::~Window() = default;

uint32_t Window::id() const {
  return SDL_GetWindowID(_impl->window);
}

// Falls back to 60 when the display, its mode or its rate is unknown (SDL gives 0 then), so the
// result is always positive.
int Window::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(_impl->window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

namespace {

// SDL numbers letters, digits and F1 to F12 in a row, and the sums rely on ui::KeyCode doing the
// same: SDLK_c becomes A + 2. Other keys give None, which PumpEvents does not pass on.
ui::KeyCode KeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return ui::KeyCode(int(ui::KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return ui::KeyCode(int(ui::KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return ui::KeyCode(int(ui::KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    // The back key, as on Android, acts as Escape.
    case SDLK_AC_BACK:
      return ui::KeyCode::Escape;
    case SDLK_RETURN:
      return ui::KeyCode::Return;
    case SDLK_SPACE:
      return ui::KeyCode::Space;
    case SDLK_BACKSPACE:
      return ui::KeyCode::Backspace;
    case SDLK_TAB:
      return ui::KeyCode::Tab;
    case SDLK_DELETE:
      return ui::KeyCode::Delete;
    case SDLK_UP:
      return ui::KeyCode::UpArrow;
    case SDLK_DOWN:
      return ui::KeyCode::DownArrow;
    case SDLK_LEFT:
      return ui::KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return ui::KeyCode::RightArrow;
    default:
      return ui::KeyCode::None;
  }
}

// Past this many game pixels from the press, the pointer drags.
constexpr float kDragThreshold = 10;

// The text input a click selected, which typed text goes into; null when none is.
ui::InputField* SelectedInput() {
  // Looked up for each event, so no pointer to a field is kept that could outlive it.
  for (ui::InputField* field : engine::FindObjectsOfType<ui::InputField>())
    if (field->isSelected() && field->enabled()) return field;
  return nullptr;
}

void QuitAsThePopupDoes() {
  if (auto quitter = services::Locator::Find<services::Quitter>())
    quitter->Quit();
  else
    engine::Application::Quit();
}

}  // namespace

// Empties SDL's queue and follows one press of the left button at a time: while down is set, a
// second press is ignored, and without it so are moves and releases. Returns true when the window
// was asked to close, after passing on the request to quit.
bool Window::PumpEvents() {
  Impl& m = *_impl;
  bool closed = false;
  SDL_Event e;
  // SDL has already brought mouse positions to the logical size, so only y is turned: 100 from the
  // top of 1080 becomes 980.
  auto toScreen = [&](int x, int y) { return Vector2{float(x), float(m.gameH - y)}; };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || m.down) break;
        {
          const Vector2 at = toScreen(e.button.x, e.button.y);
          m.down = true;
          m.dragging = m.moved = false;
          m.pressAt = at;
          // The tree as it is now: objects of the last drawing may be gone since.
          _view.Build(m.gameW, m.gameH);
          // The list layout may show a control away from its place in the scene, so the target
          // comes from the view. PressAt gets the points where the view has none.
          if (engine::GameObject* target = _view.HitTest(at))
            ui::Press(target, at);
          else
            ui::PressAt(at);
        }
        break;
      case SDL_MOUSEMOTION:
        if (!m.down) break;
        {
          const Vector2 at = toScreen(e.motion.x, e.motion.y);
          // The threshold holds only until the drag begins: a move of 9 is ignored, one of 10
          // starts it, and from then on the smallest move counts.
          if (!m.dragging && (at - m.pressAt).magnitude() < kDragThreshold) break;
          m.dragging = m.moved = true;
          m.moveTo = at;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !m.down) break;
        // The last position goes out before the release, so a drag ends where the button was let
        // go. The waiting move is dropped, or it would be sent after the release.
        if (m.dragging) {
          const Vector2 at = toScreen(e.button.x, e.button.y);
          ui::MovePointer(at);
          m.moved = false;
        }
        ui::Release();
        m.down = m.dragging = m.moved = false;
        break;
      case SDL_TEXTINPUT:
        // Typed text comes as its own event, in UTF-8 and with the keyboard layout applied, so key
        // codes are not turned into letters here.
        if (ui::InputField* field = SelectedInput()) field->Insert(e.text.text);
        break;
      case SDL_KEYDOWN:
        // Handled before the check for repeats, so a held Backspace keeps deleting, while Return
        // submits once per press. The key itself still goes on to PressKey.
        if (ui::InputField* field = SelectedInput()) {
          if (e.key.keysym.sym == SDLK_BACKSPACE) field->Backspace();
          if (e.key.keysym.sym == SDLK_RETURN && !e.key.repeat) field->Submit();
        }
        if (e.key.repeat) break;
        if (ui::KeyCode k = KeyOf(e.key.keysym.sym); k != ui::KeyCode::None) ui::PressKey(k);
        break;
      default:
        break;
    }
  }
  // One move per frame: the latest position.
  if (m.moved) {
    ui::MovePointer(m.moveTo);
    m.moved = false;
  }
  // Done once, after the queue is empty: closing the last window makes SDL send both a close event
  // and SDL_QUIT.
  if (closed) QuitAsThePopupDoes();
  return closed;
}

// Draws one frame from the tree as it is now: clears, paints the items from back to front, keeps a
// copy if asked and presents it. The size is read again each time, as the game's screen may have
// changed.
void Window::Draw() {
  Impl& m = *_impl;
  // Counted before anything is drawn, so the texts used below carry this frame's number.
  ++m.frame;
  m.gameW = ui::Screen::width();
  m.gameH = ui::Screen::height();
  SDL_RenderSetLogicalSize(m.renderer, m.gameW, m.gameH);
  _view.Build(m.gameW, m.gameH);
  // Holds the atlases for the whole frame, so the plain pointers from findAtlas stay valid.
  std::vector<std::shared_ptr<ui::Atlas>> atlases;
  if (_atlases) atlases = _atlases();
  auto findAtlas = [&](auto&& match) -> const ui::Atlas* {
    for (const auto& a : atlases)
      if (a && match(*a)) return a.get();
    return nullptr;
  };

  SDL_SetRenderDrawColor(m.renderer, (kBackground >> 16) & 0xff, (kBackground >> 8) & 0xff,
                         kBackground & 0xff, 255);
  SDL_RenderClear(m.renderer);
  const Rect screen{0, 0, float(m.gameW), float(m.gameH)};

  // What an opaque picture over the whole screen hides is not drawn.
  const auto& items = _view.items();
  auto fullScreen = [&](const Rect& r) {
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= screen.width && r.y + r.height >= screen.height;
  };
  size_t first = 0;
  // Finds the last picture that will be drawn as an opaque fill over the whole screen, and drawing
  // starts there. Uploaded pictures do not count, since their own pixels may be transparent.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == DrawKind::Texture && items[i].color.a >= 1 && fullScreen(items[i].rect) &&
        !m.Uploaded(items[i].texture))
      first = i;
  for (size_t index = first; index < items.size(); ++index) {
    const DrawItem& item = items[index];
    const float a = item.color.a;
    switch (item.kind) {
      case DrawKind::Backdrop:
        // Even at full alpha a little of what lies below shows through.
        m.FillRect(screen, {0.06f, 0.09f, 0.13f, 0.92f * a});
        break;
      case DrawKind::Texture: {
        if (SDL_Texture* t = m.Uploaded(item.texture)) {
          m.DrawTexture(t, item.rect, item.color);
        } else if (item.rect.width >= screen.width * 0.9f &&
                   item.rect.height >= screen.height * 0.9f) {
          // A full-screen picture the content does not have: the table's cloth.
          m.FillRect(item.rect, Mul({0.05f, 0.36f, 0.23f, 1}, item.color));
        } else {
          m.DrawTexture(m.Round(), item.rect, Mul(StandInColour(item.picture), item.color));
        }
        break;
      }
      case DrawKind::Sprite: {
        Rect r = item.rect;
        // A filled sprite shrinks towards its left edge: 200 wide at 0.25 is drawn 50 wide.
        if (item.fill < 1) r.width *= item.fill;
        if (r.width <= 0 || r.height <= 0) break;
        char suit = 0;
        std::string rank;
        const ui::Atlas* atlas =
            findAtlas([&](const ui::Atlas& at) { return at.name == item.atlas; });
        const ui::AtlasSprite* sprite = atlas ? atlas->GetSprite(item.picture) : nullptr;
        // The sheet needs an atlas, a sprite of that name and uploaded pixels. If one is lacking,
        // the name alone decides: a card face, a card back or a coloured block.
        SDL_Texture* sheet = atlas && sprite ? m.Uploaded(atlas->texture) : nullptr;
        if (sheet) {
          // Sprite positions count from the sheet's top left, as SDL's do, so nothing is flipped.
          SDL_Rect from{sprite->x, sprite->y, sprite->width, sprite->height};
          m.DrawTexture(sheet, r, item.color, &from);
        } else if (ParseCardFace(item.picture, suit, rank)) {
          m.DrawTexture(m.CardFace(suit, rank), r, item.color);
        } else if (item.picture.rfind("cardBg_", 0) == 0) {
          m.DrawTexture(m.CardBack(), r, item.color);
        } else {
          // Controls share one colour, which sets them apart from pictures coloured by name.
          Color base = item.control ? Color{0.16f, 0.50f, 0.58f, 1} : StandInColour(item.picture);
          m.DrawTexture(m.Round(), r, Mul(base, item.color));
        }
        if (!item.caption.empty())
          if (Impl::Text* t = m.TextTexture(item.caption, 26); t && t->texture) {
            // Shrunk in proportion to leave 4 pixels on either side, but not enlarged: 700 x 35 on
            // a button of 380 becomes 372 x 18.6.
            const float tw = std::min(float(t->w), r.width - 8),
                        th = float(t->h) * tw / float(t->w);
            m.DrawTexture(t->texture, {r.x + (r.width - tw) / 2, r.y + (r.height - th) / 2, tw, th},
                          {0.85f, 0.92f, 0.95f, item.color.a});
          }
        break;
      }
      case DrawKind::Label: {
        if (!item.label || item.label->text.empty()) break;
        int size = item.label->fontSize;
        // Rows of the list are 44 pixels high, so larger fonts are held to 30.
        if (item.laidOut) size = std::min(size, 30);
        Impl::Text* t = m.TextTexture(item.label->text, std::max(6, size));
        if (!t || !t->texture) break;
        const Rect& r = item.rect;
        // The text rarely has the size of its widget, so the pivot says where the spare room goes:
        // po.x = 0 starts it at the left edge, 1 ends it at the right. In the list it is centred,
        // as the rect there is a row or a button.
        Vector2 po = item.laidOut ? Vector2{0.5f, 0.5f} : ui::PivotOffset(item.label->pivot);
        float tw = float(t->w), th = float(t->h);
        // Long texts in a list keep within their row.
        if (item.laidOut && tw > r.width) {
          th *= r.width / tw;
          tw = r.width;
        }
        Rect to{r.x + po.x * (r.width - tw), r.y + po.y * (r.height - th), tw, th};
        m.DrawTexture(t->texture, to, item.color);
        break;
      }
      case DrawKind::Mesh: {
        for (const MeshPart& part : item.parts) {
          const ui::Material* mat = part.material.get();
          // The reference keeps the temporary shared pointer alive until the end of this part, and
          // the texture with it.
          const auto& texture = mat ? mat->mainTexture : nullptr;
          SDL_Texture* tex = m.Uploaded(texture);
          // Without its picture: the stand-in of the atlas sprite the part's corners name.
          float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
          for (const MeshVertex& v : part.triangles) {
            u0 = std::min(u0, v.uv.x);
            u1 = std::max(u1, v.uv.x);
            v0 = std::min(v0, v.uv.y);
            v1 = std::max(v1, v.uv.y);
          }
          bool standIn = false;
          if (!tex) {
            const ui::Atlas* atlas =
                findAtlas([&](const ui::Atlas& at) { return texture && at.texture == texture; });
            std::string name;
            if (atlas && atlas->texture && atlas->texture->width > 0) {
              const float s = float(atlas->texture->width);
              // The part's upper left corner in pixels of the sheet, which is taken to be square.
              // v grows upwards, so v1 is the upper edge: with 1024 pixels, u0 = 0.25 and v1 =
              // 0.75 give (256, 256).
              const int x = int(std::lround(u0 * s)), y = int(std::lround(s - v1 * s));
              // One pixel of difference either way is allowed, as the uvs are rounded.
              for (const auto& sp : atlas->spriteList)
                if (std::abs(sp.x - x) <= 1 && std::abs(sp.y - y) <= 1) name = sp.name;
            }
            char suit = 0;
            std::string rank;
            if (ParseCardFace(name, suit, rank))
              tex = m.CardFace(suit, rank);
            else if (name.rfind("cardBg_", 0) == 0)
              tex = m.CardBack();
            else
              tex = m.Round();
            standIn = true;
          }
          Color tint = mat ? mat->color : Color::white();
          // The item's alpha carries the fade of its groups; it is multiplied with the material's,
          // and further down with that of each corner.
          tint.a *= item.color.a;
          std::vector<SDL_Vertex> verts;
          verts.reserve(part.triangles.size());
          for (const MeshVertex& v : part.triangles) {
            SDL_Vertex out;
            out.position = {v.position.x, float(m.gameH) - v.position.y};
            const Color c = Mul(v.color, tint);
            out.color = window::ToSdl(c, c.a);
            if (standIn) {
              out.tex_coord = {u1 > u0 ? (v.uv.x - u0) / (u1 - u0) : 0,
                               v1 > v0 ? (v1 - v.uv.y) / (v1 - v0) : 0};
            } else {
              // Mesh uvs count v from the bottom, SDL from the top.
              out.tex_coord = {v.uv.x, 1 - v.uv.y};
            }
            verts.push_back(out);
          }
          SDL_SetTextureColorMod(tex, 255, 255, 255);
          SDL_SetTextureAlphaMod(tex, 255);
          // Without a list of indices, each three corners in a row make a triangle, which is how
          // the parts store them.
          SDL_RenderGeometry(m.renderer, tex, verts.data(), int(verts.size()), nullptr, 0);
        }
        break;
      }
    }
  }

  // Must come before SDL_RenderPresent, after which the contents of the back buffer are no longer
  // defined.
  if (m.keepFrames) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.renderer, &w, &h);
    m.pixels.resize(size_t(w) * size_t(h));
    // Read in output pixels: the logical scale is set aside for the read.
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, m.pixels.data(),
                             w * 4) == 0) {
      m.pixelsW = w;
      m.pixelsH = h;
    } else {
      // A size of zero means that there is no frame; PixelAt and SaveScreenshot test it, since
      // pixels itself is not emptied.
      m.pixelsW = m.pixelsH = 0;
    }
  }
  SDL_RenderPresent(m.renderer);
}

// From the game's screen to window coordinates, the reverse of what SDL does for the mouse. The
// smaller ratio sets the scale and the rest becomes bars: 1920 x 1080 in a 1000 x 1000 window is
// 562.5 high with 218.75 above and below, so (0, 0) lies at (0, 781.25).
Vector2 Window::WindowPointOf(Vector2 screen) const {
  const Impl& m = *_impl;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(m.window, &ww, &wh);
  const float scale = std::min(float(ww) / float(m.gameW), float(wh) / float(m.gameH));
  const float ox = (float(ww) - scale * float(m.gameW)) * 0.5f;
  const float oy = (float(wh) - scale * float(m.gameH)) * 0.5f;
  return {ox + screen.x * scale, oy + (float(m.gameH) - screen.y) * scale};
}

// Maps as WindowPointOf does, but into the kept frame's pixels, which can outnumber the window's
// units on a high-density display. The result is 0xRRGGBB; with the alpha masked off no colour is
// negative, so -1 can stand for a missing frame or a point outside it.
int32_t Window::PixelAt(Vector2 screen) const {
  const Impl& m = *_impl;
  if (m.pixelsW <= 0) return -1;
  const float scale =
      std::min(float(m.pixelsW) / float(m.gameW), float(m.pixelsH) / float(m.gameH));
  const float ox = (float(m.pixelsW) - scale * float(m.gameW)) * 0.5f;
  const float oy = (float(m.pixelsH) - scale * float(m.gameH)) * 0.5f;
  const int x = int(ox + screen.x * scale), y = int(oy + (float(m.gameH) - screen.y) * scale);
  if (x < 0 || y < 0 || x >= m.pixelsW || y >= m.pixelsH) return -1;
  return int32_t(m.pixels[size_t(y) * size_t(m.pixelsW) + size_t(x)] & 0xffffff);
}

bool Window::SaveScreenshot(const std::string& path) const {
  const Impl& m = *_impl;
  if (m.pixelsW <= 0) return false;
  // The surface borrows the kept pixels without copying. Saving only reads them, so the const_cast
  // is harmless, and SDL_FreeSurface leaves them in place.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(m.pixels.data()), m.pixelsW,
                                         m.pixelsH, 32, m.pixelsW * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // Only the exact ending ".png" with a name before it chooses PNG; any other path, ".PNG"
  // included, is written as BMP.
  const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
  const bool ok = (png ? IMG_SavePNG(s, path.c_str()) : SDL_SaveBMP(s, path.c_str())) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace window
