/*
 * Checks the arithmetic of the render components without a real window: camera scale and
 * coordinate conversion, sprite outlines under a transform, and particle counts over time. A
 * NullRenderer supplies the window size for the camera tests. Where a component updates its state
 * per frame, the test sets the fields first and then ticks the world before reading the result.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/render/null_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// A world with one camera at (2, 1) and a window of the given size. The camera belongs to its game
// object, so the pointer is valid only while the world lives.
struct CameraWorld {
  World world;
  Camera* camera;

  explicit CameraWorld(int width = 1280, int height = 720) {
    world.Get<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(width, height));
    GameObject& object = world.CreateObject("Main Camera");
    object.transform().SetPosition({2, 1, -10});
    camera = &object.AddComponent<Camera>();
  }
};

TEST(PixelPerfectCamera, VisibleHeightIsWindowHeightOverPixelsPerUnit) {
  struct Case {
    int windowHeight, ppu;
    float visibleHeight;
  };
  // The expected heights are 720 / 16 = 45, 720 / 6 = 120 and 1080 / 16 = 67.5 units.
  for (Case c : {Case{720, 16, 45}, Case{720, 6, 120}, Case{1080, 16, 67.5f}}) {
    CameraWorld scene(1280, c.windowHeight);
    scene.camera->gameObject().AddComponent<PixelPerfectCamera>().assetsPPU = c.ppu;
    scene.world.Tick(0.016f);
    EXPECT_FLOAT_EQ(scene.camera->visibleHeight(), c.visibleHeight);
    EXPECT_FLOAT_EQ(scene.camera->pixelsPerUnit(), static_cast<float>(c.ppu));
  }
}

TEST(PixelPerfectCamera, ReferenceHeightShowsTheSameWorldInEveryWindow) {
  for (int windowHeight : {720, 1080}) {
    CameraWorld scene(1280, windowHeight);
    auto& pixelPerfect = scene.camera->gameObject().AddComponent<PixelPerfectCamera>();
    pixelPerfect.assetsPPU = 16;
    pixelPerfect.referenceHeight = 240;
    scene.world.Tick(0.016f);
    // 240 reference pixels at 16 per unit make 15 units, whatever the window height.
    EXPECT_FLOAT_EQ(scene.camera->visibleHeight(), 15) << windowHeight;
  }
}

TEST(PixelPerfectCamera, ZoomChangeShowsInTheSameFrame) {
  CameraWorld scene;
  auto& pixelPerfect = scene.camera->gameObject().AddComponent<PixelPerfectCamera>();
  pixelPerfect.assetsPPU = 16;
  scene.world.Tick(0.016f);
  pixelPerfect.assetsPPU = 6;  // as game code does in Update
  // A single tick must be enough to go from 45 units to 720 / 6 = 120; a camera that lagged a
  // frame behind would still show 45.
  scene.world.Tick(0.016f);
  EXPECT_FLOAT_EQ(scene.camera->visibleHeight(), 120);
}

TEST(Camera, ScreenAndWorldPointsConvertBothWays) {
  CameraWorld scene;
  scene.camera->orthographicSize = 5;  // 72 pixels per unit at 720 pixels
  // The camera's own position maps to the centre of the 1280 x 720 window. One unit right and up
  // then adds 72 pixels to each coordinate: 640 + 72 = 712 and 360 + 72 = 432.
  EXPECT_EQ(scene.camera->WorldToScreenPoint({2, 1, 0}), Vec2(640, 360));
  EXPECT_EQ(scene.camera->WorldToScreenPoint({3, 2, 0}), Vec2(712, 432));  // y grows upwards
  Vec3 back = scene.camera->ScreenToWorldPoint({712, 432});
  EXPECT_FLOAT_EQ(back.x, 3);
  EXPECT_FLOAT_EQ(back.y, 2);
  EXPECT_EQ(Camera::main(scene.world), scene.camera);
}

TEST(SpriteRenderer, OutlineFollowsTransformScaleAndFlip) {
  World world;
  GameObject& parent = world.CreateObject("Parent");
  parent.transform().SetPosition({10, 0});
  parent.transform().SetLocalScale({2, 2, 1});
  GameObject& child = world.CreateObject("Child", &parent.transform());
  child.transform().SetLocalPosition({1, 0});
  child.transform().SetLocalRotation(90);
  SpriteRenderer& sprite = child.AddComponent<SpriteRenderer>();
  sprite.shape = SpriteShape::kPolygon;
  sprite.points = {{0, 0}, {1, 0}, {0, 1}};

  std::vector<Vec2> outline;
  sprite.WorldOutline(outline, 1);
  ASSERT_EQ(outline.size(), 3u);
  // World origin (12, 0); local x (scaled by 2) turns to world +y.
  EXPECT_NEAR(outline[1].x, 12, 1e-4f);
  EXPECT_NEAR(outline[1].y, 2, 1e-4f);
  // The flip mirrors local x before the rotation: (1, 0) becomes (-1, 0), is scaled to -2 and
  // lands at world y -2.
  sprite.flipX = true;
  sprite.WorldOutline(outline, 1);
  EXPECT_NEAR(outline[1].y, -2, 1e-4f);

  sprite.shape = SpriteShape::kCapsule;
  sprite.size = {1, 3};
  sprite.WorldOutline(outline, 50);
  float highest = 0;
  // The capsule's long side is local y, which the quarter turn lays along world x, so the reach is
  // measured in x from the origin at 12.
  for (Vec2 point : outline) highest = std::max(highest, std::fabs(point.x - 12));
  EXPECT_NEAR(highest, 3, 1e-3f);  // half the length of 3, doubled by the scale, along world x
}

TEST(ParticleSystem, PlayStopEmitAndExpire) {
  World world;
  ParticleSystem* made = nullptr;
  world.Build([&] {  // fields are set before Awake, as a scene builder does
    made = &world.CreateObject("Sparks").AddComponent<ParticleSystem>();
    // Keeps the system idle until Play(), so the count after Emit(10) is exactly 10.
    made->playOnAwake = false;
  });
  ParticleSystem& particles = *made;
  EXPECT_FALSE(particles.isPlaying());
  particles.rateOverTime = 50;
  particles.startLifetime = 0.5f;
  particles.Emit(10);
  EXPECT_EQ(particles.particleCount(), 10);
  particles.Play();
  EXPECT_TRUE(particles.isPlaying());
  world.Tick(0.1f);
  // The 10 emitted particles are still within their 0.5 second lifetime, and 0.1 seconds at 50 a
  // second adds 5.
  EXPECT_EQ(particles.particleCount(), 15);
  particles.Stop();
  EXPECT_FALSE(particles.isPlaying());
  for (int i = 0; i < 10; ++i) world.Tick(0.1f);
  EXPECT_EQ(particles.particleCount(), 0);  // stopped systems let their particles die out

  particles.loop = false;
  particles.duration = 0.2f;
  particles.Play();
  // 0.3 seconds pass the duration of 0.2, so a system that does not loop has to stop by itself.
  for (int i = 0; i < 3; ++i) world.Tick(0.1f);
  EXPECT_FALSE(particles.isPlaying());
}

}  // namespace
}  // namespace engine
