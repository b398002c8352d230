// One frame of a stick figure's pose rig: an 11-bone walk with a cross-fading base layer, an
// arm layer and four two-bone IK chains, against the floor of writing 11 rotations by hand.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/world.h"

namespace {

using engine::AnimationClip;
using engine::Transform;

// Parents come before their children, because Rig looks each parent up by path while it creates
// the bones in this order. Both benchmarks read bones[8], here Pelvis/LThigh/LShin, so inserting
// an entry above it changes what they read.
const char* const kBones[] = {"Torso",
                              "Torso/Head",
                              "Torso/LArm",
                              "Torso/LArm/LForearm",
                              "Torso/RArm",
                              "Torso/RArm/RForearm",
                              "Pelvis",
                              "Pelvis/LThigh",
                              "Pelvis/LThigh/LShin",
                              "Pelvis/RThigh",
                              "Pelvis/RThigh/RShin"};

struct Rig {
  Rig() : scope(world) {
    engine::GameObject& root = world.CreateObject("Rig");
    for (const char* path : kBones) {
      std::string name = path;
      size_t slash = name.rfind('/');
      Transform* parent = slash == std::string::npos ? &root.transform()
                                                     : root.transform().Find(name.substr(0, slash));
      // For Torso/LArm/LForearm the parent path is Torso/LArm and the name LForearm. Without a
      // slash, npos + 1 wraps to 0, so the whole path is the name and the parent is the root.
      Transform& bone = world.CreateObject(name.substr(slash + 1), parent).transform();
      bone.SetLocalPosition({0, -0.4f});
      bones.push_back(&bone);
    }
    AnimationClip walk = AnimationClip::Looping("Walk", 1);
    AnimationClip idle = AnimationClip::Looping("Idle", 1);
    for (const char* path : kBones) {
      // The first and last values match, so the looping walk closes without a jump.
      walk.Rotate(path, {0, 28, 0, -28, 0});
      idle.Rotate(path, {5});
    }
    animator = &root.AddComponent<engine::Animator>();
    animator->AddBool("Walking");
    engine::AnimatorLayer& base = animator->AddLayer("Base");
    base.AddState("Idle", idle);
    base.AddState("Walk", walk);
    base.AddTransition("Idle", "Walk", {{"Walking", true}}, 0.2f);
    base.AddTransition("Walk", "Idle", {{"Walking", false}}, 0.2f);
    animator->AddLayer("Arms", 0.8f)
        .AddState(
            "Aim",
            AnimationClip::Looping("Aim", 1).Rotate("Torso/LArm", {80}).Rotate("Torso/RArm", {80}));
    for (const char* end : {"Torso/LArm/LForearm", "Torso/RArm/RForearm", "Pelvis/LThigh/LShin",
                            "Pelvis/RThigh/RShin"}) {
      engine::GameObject& chain = world.CreateObject("IK", &root.transform());
      world.CreateObject("Target", &chain.transform()).transform().SetPosition({3, 4});
      chain.AddComponent<engine::TwoBoneIK>().end = root.transform().Find(end);
    }
    // One evaluation here keeps the work of the first one out of the timed loops.
    animator->Evaluate(0);
  }

  // Declared before scope, which is constructed from it and has to be destroyed before it.
  engine::World world;
  engine::World::Scope scope;
  std::vector<Transform*> bones;
  engine::Animator* animator = nullptr;
};

void BM_AnimatorFrame(benchmark::State& state) {
  Rig rig;
  int frame = 0;
  for (auto _ : state) {
    // Frames 1 to 29 walk, 30 to 59 idle, 60 to 89 walk again. Thirty frames of 1/60 s make 0.5 s,
    // longer than the 0.2 given to both transitions, so a fade can end before the next begins.
    rig.animator->SetBool("Walking", (++frame / 30) % 2 == 0);  // keeps cross-fades happening
    rig.animator->Evaluate(1.0f / 60);
    benchmark::DoNotOptimize(rig.bones[8]->rotation());
  }
}
BENCHMARK(BM_AnimatorFrame);

// Builds the same Rig but leaves the animator alone inside the loop, so a pass costs 11 local
// rotation writes and one read.
void BM_FloorWriteRotations(benchmark::State& state) {
  Rig rig;
  float angle = 0;
  for (auto _ : state) {
    angle += 0.5f;
    for (Transform* bone : rig.bones) bone->SetLocalRotation(angle);
    benchmark::DoNotOptimize(rig.bones[8]->rotation());
  }
}
BENCHMARK(BM_FloorWriteRotations);

}  // namespace

BENCHMARK_MAIN();
