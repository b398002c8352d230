// One frame of 2,000 mixed shapes and 50 labels into an off-screen software target:
// through the engine (components, sorting, tessellation, glyph cache) and, as the floor,
// the same triangles handed to SDL_RenderGeometry directly.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kLabels = 50;

// Passes everything on and keeps what went to the device, so the raw path can replay it.
class RecordingRenderer final : public Renderer {
 public:
  // Holds its own copies of one DrawTriangles call's arrays, so a replay does not depend on the
  // caller's buffers still existing.
  struct Batch {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
  };
  struct Label {
    std::string text;
    float x, y, size;
  };

  explicit RecordingRenderer(SDL_Renderer* sdl) : inner_(sdl) {}
  std::vector<Batch> batches;
  std::vector<Label> labels;

  int width() const override { return inner_.width(); }
  int height() const override { return inner_.height(); }
  bool drawsPixels() const override { return true; }
  void Clear(const Color& color) override { inner_.Clear(color); }
  void DrawTriangles(const Vertex* v, int vc, const int* i, int ic) override {
    batches.push_back({{v, v + vc}, {i, i + ic}});
    inner_.DrawTriangles(v, vc, i, ic);
  }
  void DrawText(std::string_view text, float x, float y, float size, const Color& color) override {
    // The colour is not kept: the raw path renders every recorded label in white.
    labels.push_back({std::string(text), x, y, size});
    inner_.DrawText(text, x, y, size, color);
  }
  float TextWidth(std::string_view text, float size) override { return inner_.TextWidth(text, size); }
  float LineHeight(float size) override { return inner_.LineHeight(size); }
  void SetClip(const PixelRect& rect) override { inner_.SetClip(rect); }
  bool SavePng(const std::string& file, std::string& error) override { return inner_.SavePng(file, error); }
  void Present() override {}

 private:
  SdlRenderer inner_;
};

struct Target {
  // Members initialise in declaration order, so the surface must stay above the renderer that
  // draws into it; the destructor releases them the other way round.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  Target() { TTF_Init(); }
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
  }
};

void BuildScene(World& world, int sprites) {
  GameObject& camera = world.CreateObject("Camera");
  camera.AddComponent<Camera>();
  camera.AddComponent<PixelPerfectCamera>().assetsPPU = 48;
  Random& random = world.random();
  const SpriteShape shapes[] = {SpriteShape::kBox, SpriteShape::kCircle, SpriteShape::kCapsule,
                                SpriteShape::kPolygon};
  // Shapes repeat every 4 sprites and sorting orders every 3, so all twelve pairings occur. With
  // 2000 sprites that gives 500 of each shape, and 667, 667 and 666 sprites in orders 0, 1 and 2.
  for (int i = 0; i < sprites; ++i) {
    GameObject& object = world.CreateObject("Sprite");
    object.transform().SetPositionAndRotation({random.Range(-12, 12), random.Range(-7, 7)},
                                              random.Range(0, 360));
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.shape = shapes[i % 4];
    sprite.size = {random.Range(0.3f, 1.2f), random.Range(0.3f, 1.2f)};
    sprite.points = {{-0.5f, -0.4f}, {0.5f, -0.4f}, {0.6f, 0.2f}, {0, 0.6f}, {-0.6f, 0.2f}};
    sprite.color = Color(random.Value(), random.Value(), random.Value(), 0.9f);
    sprite.sortingOrder = i % 3;
  }
  for (int i = 0; i < kLabels; ++i) {
    GameObject& object = world.CreateObject("Label");
    object.transform().SetPosition({random.Range(-11, 11), random.Range(-6.5f, 6.5f)});
    TextLabel& label = object.AddComponent<TextLabel>();
    label.text = "Label " + std::to_string(i);
    label.fontSize = 0.5f;
    label.sortingOrder = i % 3;
  }
}

// Both sides build the scene and render it once through the engine before timing starts; `engine`
// then picks which loop is measured.
void BM_Frame(benchmark::State& state, bool engine) {
  Target target;
  World world;
  BuildScene(world, static_cast<int>(state.range(0)));
  RenderSystem& render = world.Get<RenderSystem>();
  auto recording = std::make_unique<RecordingRenderer>(target.renderer);
  // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
  // reference stays usable until the renderer is replaced at the end.
  RecordingRenderer& recorded = *recording;
  render.SetRenderer(std::move(recording));
  render.RenderWorld();  // warms the glyph cache and records the frame

  if (engine) {
    for (auto _ : state) {
      // Emptied before each frame so that the lists hold one frame's calls instead of growing with
      // the iteration count.
      recorded.batches.clear();
      recorded.labels.clear();
      render.RenderWorld();
    }
  } else {
    // The floor: one finished texture per label and the recorded triangles, straight to SDL.
    std::vector<RecordingRenderer::Batch> batches = recorded.batches;
    // One font serves all labels because BuildScene gives them the same fontSize; the recorded
    // size loses its fraction in the cast. front() needs at least one label, so kLabels must stay
    // above zero.
    TTF_Font* font = TTF_OpenFont(kDefaultFontFile, static_cast<int>(recorded.labels.front().size));
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_FRect> places;
    for (const auto& label : recorded.labels) {
      // Each text is rasterised and uploaded before timing, so the loop only copies textures. The
      // width and height have to be read before the surface is freed; the texture keeps its own
      // pixels.
      SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.text.c_str(), SDL_Color{255, 255, 255, 255});
      textures.push_back(SDL_CreateTextureFromSurface(target.renderer, text));
      places.push_back({label.x, label.y, static_cast<float>(text->w), static_cast<float>(text->h)});
      SDL_FreeSurface(text);
    }
    for (auto _ : state) {
      SDL_SetRenderDrawColor(target.renderer, 49, 77, 121, 255);
      SDL_RenderClear(target.renderer);
      for (const auto& batch : batches) {
        // The cast relies on Vertex having the same memory layout as SDL_Vertex: position, colour,
        // then texture coordinate. With a null texture the triangles are filled from their vertex
        // colours alone.
        SDL_RenderGeometry(target.renderer, nullptr, reinterpret_cast<const SDL_Vertex*>(batch.vertices.data()),
                           static_cast<int>(batch.vertices.size()), batch.indices.data(),
                           static_cast<int>(batch.indices.size()));
      }
      // Labels are drawn after all the triangles, whatever sorting order they had in the scene.
      for (size_t i = 0; i < textures.size(); ++i) SDL_RenderCopyF(target.renderer, textures[i], nullptr, &places[i]);
    }
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    TTF_CloseFont(font);
  }
  // The recording renderer draws through target.renderer, so it is swapped out while the target
  // still exists. `recorded` must not be used from here on.
  render.SetRenderer(std::make_unique<NullRenderer>());
  state.counters["sprites"] = static_cast<double>(state.range(0));
}

BENCHMARK_CAPTURE(BM_Frame, Engine, true)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, RawSDL, false)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
