/*
 * Checks the SDL drawing path down to single pixels, in two ways. One test builds a small world in
 * process, ticks it once and reads the colours straight from a surface in memory; the other runs a
 * built program under a virtual display and examines the PNG it writes. Both read through PixelAt,
 * which needs four bytes per pixel, so the loaded screenshot is converted first. The second test
 * skips itself where its tools or its binary are absent.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// The pitch is the row length in bytes, padding included, so dividing by 4 gives pixels per row.
// The mask drops alpha, and colours compare as 0xRRGGBB.
uint32_t PixelAt(SDL_Surface* surface, int x, int y) {
  return static_cast<uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xffffffu;
}

// Draws a world through our renderer into an off-screen software target.
TEST(SdlRenderer, DrawsShapesAndTextOffScreen) {
  ASSERT_EQ(TTF_Init(), 0);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(sdl, nullptr);
  {
    World world;
    world.Get<RenderSystem>().SetRenderer(std::make_unique<SdlRenderer>(sdl));
    GameObject& camera = world.CreateObject("Camera");
    camera.AddComponent<Camera>().orthographicSize = 5;  // 10 pixels per unit
    camera.GetComponent<Camera>()->backgroundColor = Color::Black();
    GameObject& box = world.CreateObject("Box");
    box.transform().SetPosition({-5, 0});
    SpriteRenderer& sprite = box.AddComponent<SpriteRenderer>();
    sprite.size = {2, 2};
    sprite.color = Color(1, 0, 0);
    GameObject& label = world.CreateObject("Label");
    label.transform().SetPosition({4, 0});
    TextLabel& text = label.AddComponent<TextLabel>();
    text.text = "Hi";
    text.fontSize = 4;
    GameObject& line = world.CreateObject("Line");
    LineRenderer& stroke = line.AddComponent<LineRenderer>();
    stroke.positions[0] = {-10, -4};
    stroke.positions[1] = {10, -4};
    stroke.width = 1;
    stroke.color = Color(0, 0, 1);
    world.Tick(0.016f);

    // World (0, 0) lands on pixel (100, 50) and y points the other way: the box covers 40 to 60
    // both ways, and y = -4 becomes 50 + 40 = 90.
    EXPECT_EQ(PixelAt(target, 50, 50), 0xff0000u);   // inside the box at (-5, 0)
    EXPECT_EQ(PixelAt(target, 100, 90), 0x0000ffu);  // on the line at y = -4
    EXPECT_EQ(PixelAt(target, 100, 80), 0x000000u);
    EXPECT_EQ(PixelAt(target, 75, 50), 0x000000u);   // background
    int lit = 0;
    for (int y = 30; y < 70; ++y) {
      for (int x = 120; x < 170; ++x) lit += PixelAt(target, x, y) != 0;
    }
    EXPECT_GT(lit, 30);  // the label's glyphs

    std::string file = (std::filesystem::temp_directory_path() / "vendle_offscreen.png").string();
    std::string error;
    ASSERT_TRUE(world.Get<RenderSystem>().renderer().SavePng(file, error)) << error;
    SDL_Surface* read = IMG_Load(file.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->w, 200);
    SDL_FreeSurface(read);
    std::filesystem::remove(file);
    // Takes the SdlRenderer out of use while sdl still exists. The order goes on below: sdl has to
    // go before the surface it draws into.
    world.Get<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>());
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
  TTF_Quit();
}

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(Screenshot, SandboxUnderXvfbIsNotOneFlatColour) {
  const char* binary = std::getenv("VENDLE_BINARY");
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  if (!binary) GTEST_SKIP() << "VENDLE_BINARY is not set (run through ctest)";
  // The process id keeps runs at the same time out of each other's folder.
  auto folder = std::filesystem::temp_directory_path() / ("vendle_shot_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string file = (folder / "shot.png").string();
  // The system's display libraries keep a few allocations to the end; that is not ours to fix.
  std::string command = "ASAN_OPTIONS=detect_leaks=0 VENDLE_DATA_DIR='" + folder.string() +
                        "' xvfb-run -a '" + binary + "' --scene Sandbox --screenshot '" + file +
                        "' --frames 30 > '" + (folder / "out.txt").string() + "' 2>&1";
  // A failure returns here, before the folder is removed, so out.txt stays behind to be read.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  // The loaded surface takes its layout from the PNG, which may have three bytes per pixel;
  // PixelAt would then read across pixel borders.
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  std::set<uint32_t> colours;
  // Every third pixel both ways gives 427 x 240 samples, plenty to tell a drawn scene from a flat
  // one.
  for (int y = 0; y < pixels->h; y += 3) {
    for (int x = 0; x < pixels->w; x += 3) colours.insert(PixelAt(pixels, x, y));
  }
  EXPECT_EQ(pixels->w, 1280);
  EXPECT_EQ(pixels->h, 720);
  EXPECT_GT(colours.size(), 20u);
  SDL_FreeSurface(pixels);
  SDL_FreeSurface(shot);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
