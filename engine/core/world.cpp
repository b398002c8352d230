/*
 * Owns the objects of a game world and runs its frame. Components register into hook lists kept in
 * creation order; Refresh wakes, enables and disables them, and Tick runs starts, fixed steps,
 * updates, sequences, late updates, destroys, network send and render in that order. Building a
 * prefab holds back announcements and Awake until the outermost build ends. Destroy requests are
 * queued, carried out late in the tick by DestroyNow and freed by Sweep. Scope marks this World as
 * the thread's current one while it ticks, builds or destroys.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/data_folder.h"
#include "engine/core/fixed_step_times.h"

namespace engine {

namespace {
// Each thread has its own current World, so Worlds ticking on different threads don't see each
// other here.
thread_local World* current = nullptr;
constexpr int kMaxDestroyRounds = 16;
}  // namespace

// The later initialisers read settings_, as the parameter has been moved from; settings_ must
// therefore stay declared before dataFolder_ and random_.
World::World(WorldSettings settings)
    : settings_(std::move(settings)),
      dataFolder_(settings_.dataFolder.empty() ? DefaultDataFolder() : settings_.dataFolder),
      random_(settings_.randomSeed) {
  log_.prefix = settings_.logPrefix;
  log_.echo = settings_.echoLog;
}

World::~World() {
  {
    Scope scope(*this);
    std::vector<GameObject*> all(roots_.begin(), roots_.end());
    // Objects go first, while the sequences and services their hooks may use still exist; the
    // leftover coroutine frames follow, then the services, last one first.
    DestroyNow(all, {});
    for (SequenceSlot& slot : sequences_) slot.handle.destroy();
    sequences_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  }
  if (current == this) current = nullptr;  // destroyed inside its own Scope
}

World& World::Current() {
  if (!current) {
    // A static reached outside any tick or Scope: which peer it meant is unknowable.
    std::fprintf(stderr, "World::Current() called while no World is ticking or in scope\n");
    std::abort();
  }
  return *current;
}
bool World::HasCurrent() {
  return current != nullptr;
}

// Scopes nest: each one puts back the World it found, so a World used from inside another's tick
// does not lose the outer one.
World::Scope::Scope(World& world) : previous_(current) {
  current = &world;
}
World::Scope::~Scope() {
  current = previous_;
}

Prefs& World::prefs() {
  if (!prefs_) prefs_ = std::make_unique<Prefs>(dataFolder_ / "prefs.json", log_);
  return *prefs_;
}

// ---- objects -------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) {
    // Linked directly, without SetParent. The new transform starts dirty, so its world pose is
    // worked out under this parent when first read, and the object is born inactive if the parent
    // is.
    object.transform_->parent_ = parent;
    parent->children_.push_back(object.transform_);
    object.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  } else {
    roots_.push_back(&object);
  }
  return object;
}

GameObject& World::Instantiate(const Prefab& prefab, Transform* parent) {
  return InstantiateAt(prefab, parent, nullptr);
}

GameObject& World::Instantiate(const Prefab& prefab, Vec3 position, float rotation,
                               Transform* parent) {
  Pose pose{position, rotation, std::nullopt};
  return InstantiateAt(prefab, parent, &pose);
}

GameObject& World::Instantiate(const Prefab& prefab, Vec3 position, float rotation, Vec3 scale,
                               Transform* parent) {
  Pose pose{position, rotation, scale};
  return InstantiateAt(prefab, parent, &pose);
}

GameObject& World::InstantiateAt(const Prefab& prefab, Transform* parent, const Pose* pose) {
  Scope scope(*this);
  GameObject* root = nullptr;
  Build([&] {
    root = &CreateObject(prefab.name + "(Clone)", parent);
    // Only the address is stored, so the prefab must outlive any use made of it through the
    // object.
    root->prefab_ = &prefab;
    prefab.build(*root);
    if (!pose) return;
    // Comes after prefab.build, so it overrides a pose set there, and before the build ends, so
    // Awake already sees it. Position and rotation are in world space, while the scale is local.
    root->transform().SetPositionAndRotation(pose->position, pose->rotation);
    if (pose->scale) root->transform().SetLocalScale(*pose->scale);
  });
  return *root;
}

void World::RegisterComponent(Component& component, uint8_t hooks) {
  if (buildDepth_ > 0) {
    builtComponents_.emplace_back(&component);
  } else {
    AnnounceAdded(component);
  }
  // Serials only grow, so adding at the end keeps each hook list sorted by serial, which the
  // binary search in PlaceOf relies on.
  component.serial_ = nextSerial_++;
  component.listed_ = hooks & (kHookFixedUpdate | kHookUpdate | kHookLateUpdate);
  if (hooks & kHookFixedUpdate) fixedUpdaters_.push_back(&component);
  if (hooks & kHookUpdate) updaters_.push_back(&component);
  if (hooks & kHookLateUpdate) lateUpdaters_.push_back(&component);
  // push_back may move the list's storage; a walk in progress sees the new count and finds its
  // place again.
  if (component.listed_ != 0) ++hookListGrowth_;
  Refresh(component);
}

void World::Suspend(Component& component) {
  if (component.suspended_ || component.dead_) return;
  component.suspended_ = true;
  component.UpdateHooksRun();
  // The component stays in its lists for now, since a walk may be passing through them; the flag
  // asks DropSuspended to remove it before a later walk.
  suspendedListed_ = suspendedListed_ || component.listed_ != 0;
}

void World::Resume(Component& component) {
  if (!component.suspended_) return;
  component.suspended_ = false;
  component.UpdateHooksRun();
  if (component.dead_) return;
  Relist(component, fixedUpdaters_, kHookFixedUpdate);
  Relist(component, updaters_, kHookUpdate);
  Relist(component, lateUpdaters_, kHookLateUpdate);
}

void World::ResumeOn(Component& component, Component& cause) {
  cause.hasWaiters_ = true;
  // Keyed by the cause's address. DestroyNow signals each component it ends, which removes the
  // entry before that memory is freed.
  std::vector<Ref<Component>>& waiting = waiters_[&cause];
  if (std::find(waiting.begin(), waiting.end(), &component) == waiting.end()) {
    waiting.emplace_back(&component);
  }
}

void World::Signal(Component& cause) {
  if (!cause.hasWaiters_) return;
  cause.hasWaiters_ = false;
  auto found = waiters_.find(&cause);
  if (found == waiters_.end()) return;
  // The list leaves the map before anyone is resumed, which makes the wait one-shot: a new
  // ResumeOn starts a fresh entry.
  std::vector<Ref<Component>> waiting = std::move(found->second);
  waiters_.erase(found);
  for (const Ref<Component>& waiter : waiting) {
    if (Component* component = waiter.get()) Resume(*component);
  }
}

// Puts a resumed component back into a hook list it was dropped from, in creation order.
void World::Relist(Component& component, std::vector<Component*>& list, uint8_t hook) {
  // hooks_ tells which hooks the component has, listed_ which lists hold it now. Testing both
  // prevents a second entry when it is resumed before it was dropped.
  if (!(component.hooks_ & hook) || (component.listed_ & hook)) return;
  component.listed_ |= hook;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(PlaceOf(list, component.serial_)),
              &component);
  ++hookListGrowth_;
}

size_t World::PlaceOf(const std::vector<Component*>& list, uint64_t serial) {
  // With serials 3, 7, 9 in the list, 7 gives place 1, where it stands, and 8 gives place 2, where
  // it would go.
  auto at = std::lower_bound(
      list.begin(), list.end(), serial,
      [](const Component* other, uint64_t wanted) { return other->serial_ < wanted; });
  return static_cast<size_t>(at - list.begin());
}

// Suspended components leave the hook lists between walks.
void World::DropSuspended() {
  // Erasing would shift entries under a walk that holds pointers into the list. During a walk
  // suspendedListed_ stays set, so a later call does the work.
  if (!suspendedListed_ || hookWalks_ > 0) return;
  suspendedListed_ = false;
  auto drop = [](std::vector<Component*>& list, uint8_t hook) {
    std::erase_if(list, [hook](Component* component) {
      if (!component->suspended_) return false;
      component->listed_ &= static_cast<uint8_t>(~hook);
      return true;
    });
  };
  drop(fixedUpdaters_, kHookFixedUpdate);
  drop(updaters_, kHookUpdate);
  drop(lateUpdaters_, kHookLateUpdate);
}

void World::AnnounceAdded(Component& component) {
  ForEachSystem([&](WorldSystem& system) { system.OnComponentAdded(component); });
}

void World::PlaceNewSystems() {
  for (WorldSystem* system : std::exchange(newSystems_, {})) {
    // upper_bound puts a system behind those of its own phase, so equal phases run in the order
    // they were added: with phases 1, 2, 2, 3, a new 2 goes to place 3.
    auto after = std::upper_bound(
        systems_.begin(), systems_.end(), system->phase(),
        [](SystemPhase phase, const WorldSystem* other) { return phase < other->phase(); });
    systems_.insert(after, system);
  }
}

void World::EndBuild() {
  // Nested builds only count down; the outermost one does the work below.
  if (--buildDepth_ > 0) return;
  // Systems see a built object whole, so each component is judged where it ended up.
  std::vector<Ref<Component>> built;
  // Swapped out first, because a system's callback may build more objects and fill
  // builtComponents_ again while this loop runs.
  built.swap(builtComponents_);
  for (Ref<Component>& ref : built) {
    if (Component* component = ref.get(); component && !component->dead_) AnnounceAdded(*component);
  }
  std::vector<Ref<Component>> waking;
  // Waking starts after all the announcements, so an Awake can rely on the systems knowing the
  // other components of the build.
  waking.swap(pendingAwake_);
  for (Ref<Component>& ref : waking) {
    if (Component* component = ref.get()) {
      component->pendingAwake_ = false;
      Refresh(*component);
    }
  }
}

// Brings a component's hooks in line with its enabled flag and its object's activity:
// Awake once the object is active, then OnEnable / OnDisable on every change.
void World::Refresh(Component& component) {
  GameObject& object = *component.gameObject_;
  // A Transform takes no part in Awake, OnEnable or OnDisable.
  if (component.dead_ || &component == object.transform_) return;
  Scope scope(*this);
  if (object.activeInHierarchy_ && !component.awoken_) {
    if (buildDepth_ > 0) {
      if (!component.pendingAwake_) {
        component.pendingAwake_ = true;
        pendingAwake_.emplace_back(&component);
      }
      return;
    }
    // Set before the call, so a Refresh caused from within Awake does not wake the component
    // twice.
    component.awoken_ = true;
    component.Awake();
  }
  // Worked out after Awake, which may itself have disabled the component or deactivated its
  // object.
  bool shouldRun =
      component.awoken_ && component.enabled_ && object.activeInHierarchy_ && !component.dead_;
  if (shouldRun == component.activeAndEnabled_) return;
  // Stored before the hooks run, so a change made inside OnEnable or OnDisable is compared with
  // the new state.
  component.activeAndEnabled_ = shouldRun;
  component.UpdateHooksRun();
  if (shouldRun) {
    // Only components that can run wait for Start, so hidden ones cost nothing per frame.
    if (!component.started_ && !component.startQueued_) {
      component.startQueued_ = true;
      pendingStart_.push_back(&component);
    }
    component.OnEnable();
  } else {
    CancelSequences(component);
    component.OnDisable();
  }
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root()->gameObject();
  root.survivesLoads_ = true;
}

// ---- destruction -----------------------------------------------------------------------

void World::RequestDestroy(GameObject& object) {
  // The mark is set on the whole subtree at once, although the objects live on until their destroy
  // is carried out.
  object.destroyRequested_ = true;
  for (Transform* child : object.transform().children()) RequestDestroy(child->gameObject());
}

void World::Destroy(GameObject& object, float delay) {
  if (delay <= 0) RequestDestroy(object);
  // The delay counts scaled game time: 2 seconds asked at time 10 fall due at 12, and the wait
  // stands still while timeScale is 0.
  pendingDestroys_.push_back({Ref<Object>(&object), true, time_.time + std::max(0.0f, delay)});
}

void World::Destroy(Component& component, float delay) {
  if (&component == component.gameObject_->transform_) {
    log_.Error("Can't destroy Transform component of '" + component.name() + "'");
    return;
  }
  if (delay <= 0) component.destroyRequested_ = true;
  pendingDestroys_.push_back({Ref<Object>(&component), false, time_.time + std::max(0.0f, delay)});
}

void World::RunDueDestroys() {
  // OnDisable and OnDestroy may ask for more destroys, so the queue is read again after each
  // batch. The limit ends a chain that keeps feeding itself; what is left waits for the next tick.
  for (int round = 0; round < kMaxDestroyRounds && !pendingDestroys_.empty(); ++round) {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    // Due targets are collected first and destroyed after the loop, as hooks that add to
    // pendingDestroys_ must not run while it is being erased from.
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& pending) {
      Object* target = pending.target.get();
      if (!target) return true;
      if (pending.dueTime > time_.time + kTimeEpsilon) return false;
      if (pending.isObject) {
        objects.push_back(static_cast<GameObject*>(target));
      } else {
        components.push_back(static_cast<Component*>(target));
      }
      return true;
    });
    if (objects.empty() && components.empty()) return;
    DestroyNow(std::move(objects), std::move(components));
  }
}

// Runs OnDisable and OnDestroy for the objects (with their children) and the components,
// then frees them.
void World::DestroyNow(std::vector<GameObject*> objects, std::vector<Component*> components) {
  Scope scope(*this);
  std::vector<GameObject*> doomed;
  auto collect = [&](auto& self, GameObject& object) -> void {
    // An object listed twice, or listed along with its ancestor, is collected once.
    if (object.dead_) return;
    object.dead_ = true;
    object.destroyRequested_ = true;
    doomed.push_back(&object);
    for (Transform* child : object.transform().children()) self(self, child->gameObject());
  };
  for (GameObject* object : objects) collect(collect, *object);

  std::vector<Component*> ending;
  for (GameObject* object : doomed) {
    for (auto& component : object->components_) ending.push_back(component.get());
  }
  for (Component* component : components) {
    if (component->dead_ || component->gameObject_->dead_) continue;
    // Destroy may have been asked more than once in the frame; free it once.
    if (std::find(deadComponents_.begin(), deadComponents_.end(), component) !=
        deadComponents_.end()) {
      continue;
    }
    ending.push_back(component);
    deadComponents_.push_back(component);
  }
  // OnDisable runs for the whole batch before the first OnDestroy, so the components can still
  // reach each other while they shut down.
  for (Component* component : ending) {
    if (component->dead_) continue;
    if (component->activeAndEnabled_) {
      component->activeAndEnabled_ = false;
      component->UpdateHooksRun();
      CancelSequences(*component);
      component->OnDisable();
    }
  }
  std::vector<Component*> ended;
  for (Component* component : ending) {
    if (component->dead_) continue;
    component->dead_ = true;
    component->destroyRequested_ = true;
    ended.push_back(component);
    // A component that never had Awake gets no OnDestroy either.
    if (component->awoken_ && component != component->gameObject_->transform_) {
      component->OnDestroy();
    }
  }
  // Every registry lets go, also of components that never woke.
  for (Component* component : ended) {
    ForEachSystem([&](WorldSystem& system) { system.OnComponentDestroyed(*component); });
    // Resumes whatever waited on this component, so nothing stays suspended on a cause that is
    // gone.
    Signal(*component);
  }
  sweepNeeded_ = true;
  Sweep();
}

void World::Sweep() {
  if (!sweepNeeded_) return;
  sweepNeeded_ = false;
  auto dead = [](Component* component) { return component->dead_; };
  // The hook and start lists hold plain pointers, so they must drop the dead before the owners
  // below free them.
  std::erase_if(fixedUpdaters_, dead);
  std::erase_if(updaters_, dead);
  std::erase_if(lateUpdaters_, dead);
  std::erase_if(pendingStart_, dead);
  SweepSequences();

  for (Component* component : deadComponents_) {
    auto& list = component->gameObject_->components_;
    std::erase_if(list, [component](auto& owned) { return owned.get() == component; });
  }
  deadComponents_.clear();

  for (auto& object : objects_) {
    if (!object->dead_) continue;
    Transform* parent = object->transform_->parent_;
    // Only a living parent needs its child list mended; a dead one is freed together with its
    // list.
    if (parent && !parent->gameObject().dead_) std::erase(parent->children_, object->transform_);
  }
  // Reads dead_ through plain pointers, so it has to come before the next line frees the objects.
  std::erase_if(roots_, [](GameObject* root) { return root->dead_; });
  std::erase_if(objects_, [](auto& object) { return object->dead_; });
}

// ---- the frame ------------------------------------------------------------------------

void World::Tick(float frameSeconds) {
  Scope scope(*this);
  ++time_.frameCount;
  if (scenes_.loadPending()) LoadPendingScene();

  // A stall of 3 seconds with a limit of 0.25 advances unscaled time by 0.25 and, at timeScale
  // 0.5, game time by 0.125; unclampedDeltaTime still shows 3.
  float frame = std::clamp(frameSeconds, 0.0f, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = frame;
  time_.unclampedDeltaTime = std::max(0.0f, frameSeconds);
  time_.unscaledTime += frame;
  time_.deltaTime = frame * std::max(0.0f, time_.timeScale);
  time_.time += time_.deltaTime;
  accumulator_ += time_.deltaTime;

  ForEachSystem([](WorldSystem& system) { system.OnFrameBegin(); });
  ForEachSystem([](WorldSystem& system) { system.OnNetworkReceive(); });
  RunStarts();
  RunFixedSteps();
  // A second round, so that components enabled during the fixed steps get Start before this
  // frame's Update.
  RunStarts();
  RunUpdates<&Component::Update>(updaters_);
  RunSequences();
  RunUpdates<&Component::LateUpdate>(lateUpdaters_);
  // After the last update hooks and before sending and rendering, so objects destroyed this frame
  // are no longer sent or drawn.
  RunDueDestroys();
  ForEachSystem([](WorldSystem& system) { system.OnNetworkSend(); });
  ForEachSystem([](WorldSystem& system) { system.OnRender(); });
}

void World::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Component*> waiting;
  // A component enabled by someone's Start joins the emptied queue and waits for the next
  // RunStarts.
  waiting.swap(pendingStart_);
  for (Component* component : waiting) {
    component->startQueued_ = false;
    // One disabled again before its first frame queues anew when it is next enabled.
    if (component->dead_ || !component->activeAndEnabled_) continue;
    component->started_ = true;
    component->UpdateHooksRun();
    component->Start();
  }
}

template <void (Component::*kHook)()>
void World::RunUpdates(std::vector<Component*>& list) {
  DropSuspended();
  ++hookWalks_;
  // The walk ends before the components made during it (they have not started). Its place
  // stays in registers; only when a component joins a hook list meanwhile (made or resumed)
  // is it found again, from the creation order of the one that ran.
  const uint64_t endSerial = nextSerial_;
  uint64_t growth = hookListGrowth_;
  Component* const* at = list.data();
  Component* const* end = at + list.size();
  for (; at != end; ++at) {
    Component* component = *at;
    // Read at each component's turn, so one switched off earlier in the same walk is skipped.
    if (!component->hooksRun_) continue;
    (component->*kHook)();
    if (hookListGrowth_ != growth) {
      growth = hookListGrowth_;
      // If 4 rejoins the serials 2, 5, 9 while 5 runs, 5 is found at place 2 and the loop goes on
      // to 9, neither repeating 5 nor running 4.
      at = list.data() + PlaceOf(list, component->serial_);
      end = list.data() + PlaceOf(list, endSerial);
    }
  }
  --hookWalks_;
}

void World::RunFixedSteps() {
  const double step = time_.fixedDeltaTime;
  // A step of 0 would never use up the accumulator, and the loop below would not end.
  if (step <= 0) return;
  float frameDelta = time_.deltaTime;
  DurationHistogram& durations = Get<FixedStepTimes>().durations;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
  // frame. The epsilon keeps rounding from delaying a step that is just due.
  while (accumulator_ + kTimeEpsilon >= step) {
    const auto began = std::chrono::steady_clock::now();
    accumulator_ -= step;
    time_.inFixedStep = true;
    // FixedUpdate reads the step as deltaTime; the frame's own value is put back after the loop,
    // for Update and the rest.
    time_.deltaTime = static_cast<float>(step);
    RunUpdates<&Component::FixedUpdate>(fixedUpdaters_);
    ForEachSystem([&](WorldSystem& system) { system.OnFixedStep(static_cast<float>(step)); });
    time_.fixedTime += step;
    time_.inFixedStep = false;
    durations.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  }
  time_.deltaTime = frameDelta;
}

// ---- lookups --------------------------------------------------------------------------

namespace {
template <class Match>
GameObject* FindFirst(GameObject& object, const Match& match) {
  // An inactive object hides its whole subtree. The search goes parent first, then the children in
  // hierarchy order.
  if (!object.activeInHierarchy()) return nullptr;
  if (match(object)) return &object;
  for (Transform* child : object.transform().children()) {
    if (GameObject* found = FindFirst(child->gameObject(), match)) return found;
  }
  return nullptr;
}
template <class Match>
void FindEvery(GameObject& object, const Match& match, std::vector<GameObject*>& found) {
  if (!object.activeInHierarchy()) return;
  if (match(object)) found.push_back(&object);
  for (Transform* child : object.transform().children())
    FindEvery(child->gameObject(), match, found);
}
}  // namespace

GameObject* World::Find(std::string_view name) const {
  // Dead objects stay linked in the tree until Sweep, so a lookup made from OnDestroy has to pass
  // over them.
  auto match = [name](const GameObject& object) { return object.name == name && !object.dead_; };
  for (GameObject* root : roots_) {
    if (GameObject* found = FindFirst(*root, match)) return found;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  // Gathers all matches and takes the first in hierarchy order, so it costs a full search even
  // when an early object matches.
  auto found = FindGameObjectsWithTag(tag);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  auto match = [tag](const GameObject& object) { return object.tag == tag && !object.dead_; };
  for (GameObject* root : roots_) FindEvery(*root, match, found);
  return found;
}

}  // namespace engine
