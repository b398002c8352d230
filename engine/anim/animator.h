#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class TwoBoneIK;

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  /// Playback rate; multiplied by the float parameter named in `speedParameter`, if any.
  float speed = 1;
  std::string speedParameter;
};

/// A transition fires when every condition holds (bool parameter equals `value`).
struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorTransition {
  std::string from;  // empty: from any other state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  /// Cross-fade length in seconds of game time (0 switches at once).
  float duration = 0.1f;
};

/// One state machine. Layer 0 is the base pose; every later layer blends over the layers below
/// it by its weight, on the bones its clips touch.
class AnimatorLayer {
 public:
  AnimatorLayer(std::string name, float weight) : name(std::move(name)), weight(weight) {}

  /// The first state added is the layer's entry state.
  AnimatorState& AddState(std::string name, AnimationClip clip);
  AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
  /// Transitions are tried in the order they were added; the first that holds wins.
  AnimatorTransition& AddTransition(std::string from, std::string to,
                                    std::vector<AnimatorCondition> conditions,
                                    float duration = 0.1f);

  std::string name;
  float weight;
  std::deque<AnimatorState> states;  // a deque keeps returned references valid
  std::vector<AnimatorTransition> transitions;

 private:
  friend class Animator;
  struct Binding {
    std::vector<std::vector<int>> curveBones;  // per state, per curve: bone slot or -1
    std::vector<int> speedParameter;           // per state: parameter index or -1
    std::vector<int> from, to;                 // per transition: state index (from -1: any)
    std::vector<std::vector<int>> conditions;  // per transition: parameter index or -1
  } binding_;
  bool dirty_ = true;  // states or transitions added since the last bind
  int current_ = 0;
  float time_ = 0;
  int fadingFrom_ = -1;
  float fromTime_ = 0;
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
};

/// Plays clips on the bones below its object through layered state machines driven by bool
/// and float parameters, then solves the two-bone IK chains below it.
///
/// Sampling happens in LateUpdate: parameters written in Update reach the pose in the same
/// frame, and whoever reads the bones in Update sees the finished pose of the last frame
/// (clips and IK together), whatever the order of components. Start poses the rig once, so
/// the first Update already reads a pose. Time is the World's scaled frame time.
class Animator final : public Component {
 public:
  AnimatorLayer& AddLayer(std::string name, float weight = 1);
  void AddBool(std::string name, bool value = false);
  void AddFloat(std::string name, float value = 0);

  /// Writes to an unknown parameter, or of the wrong type, do nothing and warn once per name.
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;

  /// Layer 0 always plays at full weight; weights are clamped to 0..1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }
  AnimatorLayer& layer(int index) { return *layers_.at(index); }

  /// Name of the state a layer plays (the target of a running cross-fade); "" for none.
  const std::string& currentState(int layer = 0) const;
  /// Seconds of clip time the layer's current state has played (speed included).
  float stateTime(int layer = 0) const;
  bool isInTransition(int layer = 0) const;

  /// Takes transitions, advances time by `deltaTime`, writes the pose, then solves IK.
  void Evaluate(float deltaTime);

  void Start() override;
  void LateUpdate() override;

 private:
  struct Parameter {
    std::string name;
    bool isFloat;
    float value;
  };
  struct Bone {
    std::string path;
    Ref<Transform> transform;
    float restRotation;
    Vec3 restPosition;
    bool rotates = false;
    bool moves = false;
  };
  struct Pose {
    std::vector<float> rotation;
    std::vector<Vec2> position;
  };

  int FindParameter(const std::string& name) const;
  Parameter* Writable(const std::string& name, bool isFloat);
  void WarnOnce(const std::string& text);
  void Bind();
  int BindBone(const std::string& path);
  void BindLayer(AnimatorLayer& layer);
  void TakeTransition(AnimatorLayer& layer);
  void Advance(AnimatorLayer& layer, float deltaTime) const;
  float StateSpeed(const AnimatorLayer& layer, int state) const;
  void SampleState(const AnimatorLayer& layer, int state, float time, Pose& pose) const;
  static void Blend(Pose& into, const Pose& over, float weight);
  void WritePose();

  std::vector<std::unique_ptr<AnimatorLayer>> layers_;
  std::vector<Parameter> parameters_;
  std::vector<Bone> bones_;
  std::vector<Ref<TwoBoneIK>> solvers_;
  std::vector<std::string> warned_;
  bool bound_ = false;
  Pose pose_, layerPose_, fromPose_;
};

}  // namespace engine
