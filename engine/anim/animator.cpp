/*
 * Plays layered clip state machines on a hierarchy of transforms, then runs the two-bone IK
 * solvers on the result. Adding layers, states, transitions or parameters only stores names and
 * marks the setup stale; the next Evaluate resolves those names to indices through Bind, so that
 * playing works on integers. Evaluate starts from the stored rest pose, lets the layers that have
 * states take transitions and advance their clocks, blends them in order into one shared pose,
 * writes that to the transforms and finally solves IK.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/two_bone_ik.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

AnimatorState& AnimatorLayer::AddState(std::string name, AnimationClip clip) {
  return AddState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)));
}

AnimatorState& AnimatorLayer::AddState(std::string name,
                                       std::shared_ptr<const AnimationClip> clip) {
  // Sends the next Evaluate through Bind. The state's name and speed parameter are looked up
  // there, so set them on the returned reference before that.
  dirty_ = true;
  states.push_back({std::move(name), std::move(clip), 1, {}});
  return states.back();
}

AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to,
                                                 std::vector<AnimatorCondition> conditions,
                                                 float duration) {
  dirty_ = true;
  // The reference returned below points into a vector, so finish with it before adding another
  // transition.
  transitions.push_back({std::move(from), std::move(to), std::move(conditions), duration});
  return transitions.back();
}

AnimatorLayer& Animator::AddLayer(std::string name, float weight) {
  bound_ = false;
  layers_.push_back(std::make_unique<AnimatorLayer>(std::move(name), math::Clamp01(weight)));
  return *layers_.back();
}

void Animator::AddBool(std::string name, bool value) {
  bound_ = false;
  parameters_.push_back({std::move(name), false, value ? 1.0f : 0.0f});
}

void Animator::AddFloat(std::string name, float value) {
  bound_ = false;
  parameters_.push_back({std::move(name), true, value});
}

int Animator::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animator::WarnOnce(const std::string& text) {
  // Compares the whole message, so a wrong name used every frame is logged a single time.
  if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
  warned_.push_back(text);
  world().log().Warning(text);
}

Animator::Parameter* Animator::Writable(const std::string& name, bool isFloat) {
  int index = FindParameter(name);
  if (index < 0 || parameters_[index].isFloat != isFloat) {
    WarnOnce("Animator on '" + gameObject().name + "' has no " + (isFloat ? "float" : "bool") +
             " parameter '" + name + "'");
    return nullptr;
  }
  return &parameters_[index];
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Parameter* parameter = Writable(name, false)) parameter->value = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Parameter* parameter = Writable(name, true)) parameter->value = value;
}

bool Animator::GetBool(const std::string& name) const {
  int index = FindParameter(name);
  return index >= 0 && !parameters_[index].isFloat && parameters_[index].value != 0;
}

float Animator::GetFloat(const std::string& name) const {
  int index = FindParameter(name);
  return index >= 0 && parameters_[index].isFloat ? parameters_[index].value : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    WarnOnce("Animator on '" + gameObject().name + "' has no layer " + std::to_string(layer));
    return;
  }
  layers_[layer]->weight = math::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layer == 0 ? 1.0f : layers_[layer]->weight;
}

const std::string& Animator::currentState(int layer) const {
  static const std::string kNone;
  if (layer < 0 || layer >= layerCount()) return kNone;
  const AnimatorLayer& playing = *layers_[layer];
  if (playing.current_ >= static_cast<int>(playing.states.size())) return kNone;
  return playing.states[playing.current_].name;
}

float Animator::stateTime(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer]->time_ : 0.0f;
}

bool Animator::isInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer]->fadingFrom_ >= 0;
}

void Animator::Start() {
  Evaluate(0);
}

void Animator::LateUpdate() {
  Evaluate(world().time().deltaTime);
}

// ---- binding: names to indices, once per change of the state machines -----------------

int Animator::BindBone(const std::string& path) {
  for (size_t i = 0; i < bones_.size(); ++i) {
    // A path already bound keeps its slot and the rest pose read the first time. Reading it again
    // on a later bind would take an animated pose for the rest pose.
    if (bones_[i].path == path) return bones_[i].transform ? static_cast<int>(i) : -1;
  }
  Transform* found = path.empty() ? &transform() : transform().Find(path);
  if (!found)
    world().log().Error("Animator on '" + gameObject().name + "': no bone '" + path + "'");
  Vec3 restPosition = found ? found->localPosition() : Vec3{};
  float restRotation = found ? found->localRotation() : 0.0f;
  // A missing bone gets an entry too, so that the next curve with this path finds it and the error
  // isn't logged again.
  bones_.push_back({path, found, restRotation, restPosition});
  return found ? static_cast<int>(bones_.size() - 1) : -1;
}

void Animator::BindLayer(AnimatorLayer& layer) {
  auto stateIndex = [&layer](const std::string& name) {
    for (size_t i = 0; i < layer.states.size(); ++i) {
      if (layer.states[i].name == name) return static_cast<int>(i);
    }
    return -1;
  };
  auto& binding = layer.binding_;
  // Emptied first, because the lists below are only appended to. The layer's current state, clock
  // and fade are left alone, so a rebind in mid-play carries on.
  binding = {};
  for (const AnimatorState& state : layer.states) {
    std::vector<int> slots;
    if (state.clip) {
      for (const AnimationClip::BoneCurve& curve : state.clip->curves) {
        int slot = BindBone(curve.bone);
        if (slot >= 0) {
          // The flags add up over states and layers: WritePose touches just the channels that some
          // clip has keys for.
          bones_[slot].rotates |= !curve.rotation.empty();
          bones_[slot].moves |= !curve.position.empty();
        }
        // Pushed even when it is -1, since SampleState pairs slot i with curve i.
        slots.push_back(slot);
      }
    }
    binding.curveBones.push_back(std::move(slots));
    int speed = state.speedParameter.empty() ? -1 : FindParameter(state.speedParameter);
    if (!state.speedParameter.empty() && (speed < 0 || !parameters_[speed].isFloat)) {
      world().log().Error("Animator on '" + gameObject().name + "': state '" + state.name +
                          "' has no float speed parameter '" + state.speedParameter + "'");
      speed = -1;
    }
    binding.speedParameter.push_back(speed);
  }
  for (const AnimatorTransition& transition : layer.transitions) {
    int to = stateIndex(transition.to);
    int from = transition.from.empty() ? -1 : stateIndex(transition.from);
    if (to < 0 || (!transition.from.empty() && from < 0)) {
      world().log().Error("Animator on '" + gameObject().name + "': transition '" +
                          transition.from + "' -> '" + transition.to + "' names no state");
      // An unresolved source is -1, which also means any state, so the target is what must switch
      // the transition off.
      to = -1;
    }
    std::vector<int> conditions;
    for (const AnimatorCondition& condition : transition.conditions) {
      int index = FindParameter(condition.parameter);
      if (index < 0 || parameters_[index].isFloat) {
        world().log().Error("Animator on '" + gameObject().name + "': no bool parameter '" +
                            condition.parameter + "' for a transition");
        to = -1;  // a condition that can never be read never holds
      }
      // Keeps the indices in step with transition.conditions; a -1 isn't read, because its
      // transition has no target.
      conditions.push_back(index);
    }
    binding.from.push_back(from);
    binding.to.push_back(to);
    binding.conditions.push_back(std::move(conditions));
  }
  layer.dirty_ = false;
}

void Animator::Bind() {
  // Layers come first, since binding them adds the bones that size the pose buffers below.
  for (auto& layer : layers_) BindLayer(*layer);
  solvers_.clear();
  for (TwoBoneIK* solver : GetComponentsInChildren<TwoBoneIK>(true)) {
    // Stops the solver from solving by itself in LateUpdate while this animator is active and
    // enabled.
    solver->driver_ = this;
    solvers_.push_back(solver);
  }
  pose_.rotation.resize(bones_.size());
  pose_.position.resize(bones_.size());
  bound_ = true;
}

// ---- playing ------------------------------------------------------------------------------

void Animator::TakeTransition(AnimatorLayer& layer) {
  if (layer.fadingFrom_ >= 0) return;  // a cross-fade runs to its end before the next one
  const auto& binding = layer.binding_;
  for (size_t i = 0; i < layer.transitions.size(); ++i) {
    int to = binding.to[i];
    // Skipping the current state keeps an any-state transition from restarting its own target each
    // frame while its conditions hold.
    if (to < 0 || to == layer.current_) continue;
    if (binding.from[i] >= 0 && binding.from[i] != layer.current_) continue;
    bool holds = true;
    for (size_t c = 0; c < binding.conditions[i].size() && holds; ++c) {
      holds = (parameters_[binding.conditions[i][c]].value != 0) ==
              layer.transitions[i].conditions[c].value;
    }
    if (!holds) continue;
    float duration = layer.transitions[i].duration;
    // A duration of 0 or less leaves no source to fade from, which also keeps Evaluate from
    // dividing by it.
    layer.fadingFrom_ = duration > 0 ? layer.current_ : -1;
    layer.fromTime_ = layer.time_;
    layer.fadeElapsed_ = 0;
    layer.fadeDuration_ = duration;
    layer.current_ = to;
    layer.time_ = 0;
    return;
  }
}

float Animator::StateSpeed(const AnimatorLayer& layer, int state) const {
  int parameter = layer.binding_.speedParameter[state];
  float scale = parameter >= 0 ? parameters_[parameter].value : 1.0f;
  return layer.states[state].speed * scale;
}

void Animator::Advance(AnimatorLayer& layer, float deltaTime) const {
  layer.time_ += deltaTime * StateSpeed(layer, layer.current_);
  if (layer.fadingFrom_ < 0) return;
  layer.fromTime_ += deltaTime * StateSpeed(layer, layer.fadingFrom_);
  // The fade counts plain seconds, not scaled by state speed, so it ends even when both states
  // stand still. With a duration of 0.1 and steps of 0.04 it reaches 0.12 on the third step and
  // ends there.
  layer.fadeElapsed_ += deltaTime;
  if (layer.fadeElapsed_ >= layer.fadeDuration_) layer.fadingFrom_ = -1;
}

void Animator::SampleState(const AnimatorLayer& layer, int state, float time, Pose& pose) const {
  const AnimationClip* clip = layer.states[state].clip.get();
  if (!clip) return;
  const std::vector<int>& slots = layer.binding_.curveBones[state];
  float clipTime = clip->ClipTime(time);
  for (size_t i = 0; i < slots.size(); ++i) {
    int slot = slots[i];
    if (slot < 0) continue;
    const AnimationClip::BoneCurve& curve = clip->curves[i];
    // The value already in the pose is the fallback, so a curve without rotation or position keys
    // leaves that channel as the caller filled it.
    pose.rotation[slot] = clip->SampleRotation(curve, clipTime, pose.rotation[slot]);
    pose.position[slot] = clip->SamplePosition(curve, clipTime, pose.position[slot]);
  }
}

void Animator::Blend(Pose& into, const Pose& over, float weight) {
  for (size_t i = 0; i < into.rotation.size(); ++i) {
    into.rotation[i] = math::LerpAngle(into.rotation[i], over.rotation[i], weight);
    into.position[i] = math::Lerp(into.position[i], over.position[i], weight);
  }
}

void Animator::Evaluate(float deltaTime) {
  bool dirty = !bound_ || std::any_of(layers_.begin(), layers_.end(),
                                      [](const auto& layer) { return layer->dirty_; });
  if (dirty) Bind();

  // Rebuilt from the rest pose rather than read from the transforms, so last frame's clips and IK
  // don't pile up.
  for (size_t i = 0; i < bones_.size(); ++i) {
    pose_.rotation[i] = bones_[i].restRotation;
    pose_.position[i] = bones_[i].restPosition.xy();
  }
  for (size_t i = 0; i < layers_.size(); ++i) {
    AnimatorLayer& layer = *layers_[i];
    if (layer.states.empty()) continue;
    TakeTransition(layer);
    Advance(layer, deltaTime);
    float weight = i == 0 ? 1.0f : layer.weight;
    // Checked after the clock has moved: a layer at weight 0 keeps changing states and is in step
    // when its weight rises.
    if (weight <= 0) continue;
    // Starts as a copy of the layers below, so bones this state has no curve for blend with their
    // own value and stay unchanged.
    layerPose_ = pose_;
    SampleState(layer, layer.current_, layer.time_, layerPose_);
    if (layer.fadingFrom_ >= 0) {
      fromPose_ = pose_;
      SampleState(layer, layer.fadingFrom_, layer.fromTime_, fromPose_);
      // Advance has already ended a fade that reached its duration, so the ratio stays below 1. At
      // 0.025 s of a 0.1 s fade the new state weighs 0.25.
      Blend(fromPose_, layerPose_, layer.fadeElapsed_ / layer.fadeDuration_);
      std::swap(fromPose_, layerPose_);
    }
    Blend(pose_, layerPose_, weight);
  }
  // Must come before the solvers, which read bone positions from the transforms.
  WritePose();

  for (const Ref<TwoBoneIK>& solver : solvers_) {
    if (solver && solver->isActiveAndEnabled()) solver->Solve();
  }
}

void Animator::WritePose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const Bone& bone = bones_[i];
    if (!bone.transform) continue;
    if (bone.rotates) bone.transform->SetLocalRotation(pose_.rotation[i]);
    if (bone.moves) {
      Vec2 position = pose_.position[i];
      // The pose is 2D, so depth comes from the rest position.
      bone.transform->SetLocalPosition({position.x, position.y, bone.restPosition.z});
    }
  }
}

}  // namespace engine
