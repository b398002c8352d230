#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace engine {

/// Where a system runs among the others, whenever it was made: at every point of the frame
/// the World calls its systems in this order (ties in order of creation).
enum class SystemPhase : uint8_t {
  kInput,   // this frame's devices, read by everything after
  kServer,  // commands in before the host's own client reads state
  kClient,
  kSimulation,  // physics
  kRender,      // the world's picture
  kInterface,   // reads input after it is fresh; draws over the world
};

/// A per-World service that runs at fixed points of the frame (physics, networking, input,
/// rendering). Created on first use through World::Get<T>(); it declares its phase.
class WorldSystem {
 public:
  explicit WorldSystem(SystemPhase phase) : phase_(phase) {}
  virtual ~WorldSystem() = default;
  SystemPhase phase() const { return phase_; }

  /// 1. Input events.
  virtual void OnFrameBegin() {}
  /// 2. Received network messages.
  virtual void OnNetworkReceive() {}
  /// 3. Once per fixed step, after every FixedUpdate of that step.
  virtual void OnFixedStep(float /*dt*/) {}
  /// 7. Outgoing network state and messages.
  virtual void OnNetworkSend() {}
  /// 8. Drawing.
  virtual void OnRender() {}
  /// Before the objects of the old scene are destroyed by a scene load.
  virtual void OnSceneUnloading() {}
  /// A component was added to an object, before it wakes (inside a build: once the build
  /// is done).
  virtual void OnComponentAdded(Component& /*component*/) {}
  /// A component is being destroyed, whether or not it ever woke; the last moment to drop
  /// it from any registry.
  virtual void OnComponentDestroyed(Component& /*component*/) {}

 private:
  SystemPhase phase_;
};

struct WorldSettings {
  /// Persistent data folder; empty picks DefaultDataFolder().
  std::filesystem::path dataFolder;
  uint32_t randomSeed = 5489u;
  bool headless = true;
  /// Printed before each log line (tells Worlds apart in tests).
  std::string logPrefix;
  bool echoLog = true;
  /// Whether the advertising layer shows its house ads (else it starts disabled).
  bool adsEnabled = true;
  /// Where discovery requests go; empty keeps each discovery component's own address.
  std::string discoveryBroadcast;
};

/// One peer of the game: its objects, scenes, clock, services and per-World statics.
/// Two Worlds in one process share no mutable state.
class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The World being ticked, built or otherwise in a Scope. Constructing a World does not
  /// make it current; calling this with none current aborts, since any answer would be a
  /// guess at which peer was meant.
  static World& Current();
  static bool HasCurrent();

  /// Makes a World current for the lifetime of the scope.
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  /// Advances one frame of the given length in real seconds, in the frame order:
  /// scene load, input, network receive, fixed steps (FixedUpdate, physics), Start and
  /// Update, sequences, LateUpdate, pending destroys, network send, render.
  void Tick(float frameSeconds);

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// Builds a fresh copy of a template named "<name>(Clone)"; it wakes after it is built.
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, Vec3 position, float rotation,
                          Transform* parent = nullptr);
  /// Also sets the copy's local scale before it wakes, so its colliders are made at that size.
  GameObject& Instantiate(const Prefab& prefab, Vec3 position, float rotation, Vec3 scale,
                          Transform* parent = nullptr);
  /// Removes an object (with its children) or a component at the end of the frame, or after
  /// `delay` seconds of game time.
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);
  /// Leaves the component out of the FixedUpdate, Update and LateUpdate calls until Resume,
  /// for one that has nothing to do until something wakes it. A resumed component runs again
  /// in its own place among the others, already in a walk that has not passed it yet.
  /// Enabling, disabling and destroying are unaffected.
  void Suspend(Component& component);
  void Resume(Component& component);
  /// Resumes `component` at the next Signal of `cause`, or when `cause` is destroyed.
  void ResumeOn(Component& component, Component& cause);
  /// Resumes the components waiting on `cause` (see ResumeOn).
  void Signal(Component& cause);
  /// Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  /// Runs `build` with wake-ups held back; every component added meanwhile wakes afterwards,
  /// so builders set fields before Awake runs.
  template <class F>
  void Build(F&& build) {
    BeginBuild();
    build();
    EndBuild();
  }

  /// Root objects in hierarchy order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  /// The first active object with the name, searched in hierarchy order.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (GameObject* root : roots_) {
      for (T* match : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(match);
    }
    return found;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto found = FindObjectsOfType<T>(includeInactive);
    return found.empty() ? nullptr : found.front();
  }

  /// The World's instance of a service or per-World static block, made on first use.
  /// T is built from World& when it can be, else default-constructed.
  template <class T>
  T& Get() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return *static_cast<T*>(it->second->get());
    return AddService<T>();
  }
  template <class T>
  T* TryGet() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second->get());
  }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return scenes_; }
  Resources& resources() { return resources_; }
  Prefs& prefs();
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  const WorldSettings& settings() const { return settings_; }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// Number of live objects (for tests and statistics).
  size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend struct WaitSeconds;
  friend struct NextFrame;

  struct ServiceBase {
    virtual ~ServiceBase() = default;
    virtual void* get() = 0;
  };
  template <class T>
  struct ServiceHolder final : ServiceBase {
    template <class... A>
    explicit ServiceHolder(A&&... args) : value(std::forward<A>(args)...) {}
    void* get() override { return &value; }
    T value;
  };
  template <class T>
  T& AddService() {
    std::unique_ptr<ServiceHolder<T>> holder;
    if constexpr (std::is_constructible_v<T, World&>) {
      holder = std::make_unique<ServiceHolder<T>>(*this);
    } else {
      holder = std::make_unique<ServiceHolder<T>>();
    }
    T& value = holder->value;
    if constexpr (std::is_base_of_v<WorldSystem, T>) AddSystem(value);
    services_.emplace(std::type_index(typeid(T)), holder.get());
    serviceOrder_.push_back(std::move(holder));
    return value;
  }

  // Frames last milliseconds; this only absorbs float rounding of step lengths (0.02f < 0.02).
  static constexpr double kTimeEpsilon = 1e-5;

  struct SequenceSlot {
    SequenceId id;
    Component* owner;
    Sequence::Handle handle;
    bool cancelled;
  };
  struct PendingDestroy {
    Ref<Object> target;
    bool isObject;
    double dueTime;
  };

  struct Pose {
    Vec3 position;
    float rotation;
    std::optional<Vec3> scale;
  };
  GameObject& InstantiateAt(const Prefab& prefab, Transform* parent, const Pose* pose);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  void AddSystem(WorldSystem& system) { newSystems_.push_back(&system); }
  /// Files the systems made since into their phases, outside any walk over them.
  void PlaceNewSystems();
  /// Calls the hook of every system in phase order; one made meanwhile joins from the next
  /// walk on.
  template <class Hook>
  void ForEachSystem(const Hook& hook) {
    if (systemWalks_ == 0 && !newSystems_.empty()) PlaceNewSystems();
    ++systemWalks_;
    for (size_t i = 0; i < systems_.size(); ++i) hook(*systems_[i]);
    --systemWalks_;
  }
  void RegisterComponent(Component& component, uint8_t hooks);
  void AnnounceAdded(Component& component);
  void Refresh(Component& component);
  void RequestDestroy(GameObject& object);
  void DestroyNow(std::vector<GameObject*> objects, std::vector<Component*> components);
  void RunDueDestroys();
  void Sweep();
  void LoadPendingScene();
  void RunStarts();
  void RunFixedSteps();
  void RunSequences();
  SequenceId AddSequence(Component& owner, Sequence sequence);
  void CancelSequences(const Component& owner, SequenceId only = 0);
  void ResumeSlot(size_t index);
  void SweepSequences();
  template <void (Component::*kHook)()>
  void RunUpdates(std::vector<Component*>& list);
  void DropSuspended();
  void Relist(Component& component, std::vector<Component*>& list, uint8_t hook);
  /// Where in a hook list (kept in creation order) the first component made at or after
  /// `serial` stands.
  static size_t PlaceOf(const std::vector<Component*>& list, uint64_t serial);

  WorldSettings settings_;
  std::filesystem::path dataFolder_;
  Time time_;
  double accumulator_ = 0;
  Log log_;
  Random random_;
  SceneManager scenes_;
  Resources resources_;
  std::unique_ptr<Prefs> prefs_;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  // Components by the per-frame hooks they implement, in creation order.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> pendingStart_;
  int hookWalks_ = 0;  // walks of the hook lists under way; lists shrink only when none is
  uint64_t hookListGrowth_ = 0;   // counts insertions into the hook lists, which walks watch
  bool suspendedListed_ = false;  // a suspended component still sits in a hook list
  std::unordered_map<const Component*, std::vector<Ref<Component>>> waiters_;
  uint64_t nextSerial_ = 1;
  std::vector<Component*> deadComponents_;  // destroyed alone, their objects live on
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Component>> builtComponents_;  // announced to the systems after the build
  std::vector<PendingDestroy> pendingDestroys_;
  bool sweepNeeded_ = false;
  int buildDepth_ = 0;

  std::vector<SequenceSlot> sequences_;
  SequenceId nextSequenceId_ = 1;
  int resumeDepth_ = 0;  // sequences are only erased when none is running

  std::unordered_map<std::type_index, ServiceBase*> services_;
  std::vector<std::unique_ptr<ServiceBase>> serviceOrder_;  // owns; destroyed newest first
  std::vector<WorldSystem*> systems_;                       // in phase order
  std::vector<WorldSystem*> newSystems_;
  int systemWalks_ = 0;
};

/// Per-World storage for what would otherwise be a static field (Player::Local, ...).
/// PerWorld<PlayerStatics>::Get(world) returns that World's block.
template <class T>
struct PerWorld {
  static T& Get(World& world) { return world.Get<T>(); }
};

}  // namespace engine
