// World: the running game. Owns every object (scene and persistent), the clock, the random
// source, the routine scheduler and the engine systems, and runs the frame.
//
// Frame order (World::Step):
//   1. clock advances
//   2. systems PreUpdate   (input dispatch: pointer events reach objects here)
//   3. fixed steps of 0.02 s: FixedUpdate on components, systems FixedStep (triggers)
//   4. Start for components not yet started, then Update
//   5. routines resume (seconds / next frame / conditions)
//   6. systems Update      (tweens, audio, skeletons)
//   7. LateUpdate, then systems LateUpdate
//   8. systems Render
//   9. end of frame: EndOfFrame routines, destroy flush, pending scene load, a requested
//      unload of unused assets
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/asset_service.h"
#include "platform/core/game_object.h"

namespace zs {

class RoutineScheduler;

/// Engine service ticked by the world. Create with World::Sys<T>() (made on first use).
class System {
 public:
  virtual ~System() = default;
  /// Lower runs first within each phase.
  virtual int Order() const { return 0; }
  virtual void PreUpdate() {}
  virtual void FixedStep() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  /// Called before the objects of the current scene are destroyed by a scene load.
  virtual void OnSceneUnload() {}
  /// Called after a new scene has loaded.
  virtual void OnSceneLoaded(const std::string& /*name*/) {}
  /// Called when a requested scene could not be loaded (the error is logged and traced
  /// already). World::activeSceneName() tells whether the current scene is still there ("" when
  /// there is none left).
  virtual void OnSceneLoadFailed(const std::string& /*name*/) {}
  World* world = nullptr;
};

struct WorldConfig {
  bool headless = true;
  float fixedDt = 1.0f / 60.0f;  ///< frame delta used by headless runs
  uint64_t seed = 0;
  std::string assetsDir = "assets";
  std::string dataDir;  ///< user data folder (key-value store); empty: in memory only
  int screenWidth = 1024, screenHeight = 768;
};

class World {
 public:
  explicit World(WorldConfig cfg = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world that static helpers (Time, Find, Instantiate, Log...) talk to.
  static World* Current() { return current_; }
  /// The current world. Debug builds stop with a message when there is none (make one with
  /// CreateWorld first); other builds fall back to an empty world.
  static World& Get();
  void MakeCurrent() { current_ = this; }
  const WorldConfig& config() const { return cfg_; }
  WorldConfig& mutableConfig() { return cfg_; }

  /// Runs one frame of `dt` seconds (unscaled).
  void Step(float dt);

  // ---- clock (seconds) ----
  float deltaTime() const { return dt_; }
  float unscaledDeltaTime() const { return unscaledDt_; }
  float smoothDeltaTime() const { return smoothDt_; }
  float time() const { return time_; }
  float unscaledTime() const { return unscaledTime_; }
  float fixedDeltaTime() const { return 0.02f; }
  uint64_t frameCount() const { return frame_; }
  float timeScale() const { return timeScale_; }
  void timeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  /// Paused worlds advance no game time (window minimised); frames still run.
  void SetPaused(bool p);
  bool paused() const { return paused_; }

  std::mt19937_64& rng() { return rng_; }

  // ---- objects ----
  GameObject* CreateObject(const std::string& name, Transform* parent, bool rect);
  /// Marks the object (and its children) dead at once; frees it at the end of the frame.
  void Destroy(Object* o);
  /// Destroys after `delay` seconds of game time.
  void Destroy(Object* o, float delay);
  void DontDestroyOnLoad(GameObject* go);
  /// First active object named `name`, or by path "A/B" from a root; null when none.
  GameObject* Find(const std::string& nameOrPath) const;
  /// Roots in order (persistent roots first), including inactive ones.
  std::vector<GameObject*> Roots() const;
  /// Every live object, in creation order.
  template <class F>
  void ForEachObject(F&& f) const {
    for (auto& o : objects_)
      if (o->IsAlive()) f(o.get());
  }
  /// Every live component of type T in active objects (or all with includeInactive).
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (o->IsAlive() && (includeInactive || o->activeInHierarchy()))
        for (auto* c : o->GetComponents<T>()) out.push_back(c);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (o->IsAlive() && (includeInactive || o->activeInHierarchy()))
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  size_t ObjectCount() const { return objects_.size(); }

  // ---- scenes ----
  // A load reads and checks the new scene's file first and only then unloads the current
  // scene, so a missing, malformed or unusable file leaves the current scene as it was. Every
  // failure logs one error naming the scene and why, is traced as
  // {"ev":"scene_failed","name":N,"why":W}, and reaches System::OnSceneLoadFailed.

  /// Requests a single-mode load of the scene at the end of this frame. A scene that does not
  /// exist fails at once (see above) and the current scene stays. Returns false in that case.
  bool LoadScene(const std::string& name);
  /// The current scene; "" before the first load and after a load that failed once the old
  /// scene was already gone.
  const std::string& activeSceneName() const { return sceneName_; }
  /// Loads a scene right now (start-up, tests). False when it does not exist or fails.
  bool LoadSceneNow(const std::string& name);

  /// Builds a scene read by sceneReader into the world; false when it could not.
  using SceneBuild = std::function<bool(World&)>;
  /// Hooks installed by the content module. sceneReader reads and checks a scene without
  /// touching the world: the builder of its objects, or an empty one with `why` set.
  std::function<SceneBuild(World&, const std::string& name, std::string& why)> sceneReader;
  /// One-step form for worlds without content (tests): used only when no sceneReader is set.
  std::function<bool(World&, const std::string&)> sceneLoader;
  std::function<bool(const World&, const std::string&)> sceneExists;
  std::function<GameObject*(World&, GameObject* src, Transform* parent)> cloner;

  // ---- systems ----
  template <class T>
  T* Sys() {
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it != systems_.end()) return static_cast<T*>(it->second.get());
    auto s = std::make_unique<T>();
    T* raw = s.get();
    AddSystem(std::type_index(typeid(T)), std::move(s));
    return raw;
  }
  template <class T>
  T* FindSys() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  /// Installs a specific implementation for T (e.g. a backend-specific device).
  template <class T>
  T* InstallSys(std::unique_ptr<T> s) {
    T* raw = s.get();
    AddSystem(std::type_index(typeid(T)), std::move(s));
    return raw;
  }
  RoutineScheduler& routines() { return *routines_; }
  /// The world's loaded assets (textures, sprites, shapes, skeletons, templates, clips): freed
  /// with the world, or earlier by UnloadUnused / Clear.
  AssetService& assets() { return assets_; }

  /// Set by the backend: requested quit (window closed, --frames reached...).
  bool quitRequested = false;

 private:
  friend class GameObject;
  friend class Component;
  void AddSystem(std::type_index t, std::unique_ptr<System> s);
  void RegisterUpdatable(Component* c);
  void UnregisterUpdatable(Component* c);
  /// Queues `c` for its Start once (its slot in pendingStart_ makes removal constant time).
  void AwaitStart(Component* c);
  void FlushDestroyed();
  void FreeObject(GameObject* go);
  void RunStarts();
  bool DoSceneLoad(const std::string& name);
  /// Logs, traces and reports a failed load to the systems.
  void FailSceneLoad(const std::string& name, const std::string& why);
  void Awaken(GameObject* go);

  static World* current_;
  WorldConfig cfg_;
  float dt_ = 0, unscaledDt_ = 0, smoothDt_ = 1.f / 60, time_ = 0, unscaledTime_ = 0;
  float fixedAccum_ = 0, timeScale_ = 1;
  bool paused_ = false;
  uint64_t frame_ = 0;
  std::mt19937_64 rng_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> updatables_;
  std::vector<Component*> pendingStart_;
  std::vector<Object*> destroyQueue_;
  struct DelayedDestroy {
    Ref<Object> target;
    float at;
  };
  std::vector<DelayedDestroy> delayed_;
  std::string sceneName_;
  std::string pendingScene_;
  // Inside Step, memory of destroyed objects is kept until the frame's last flush: a scene
  // loaded now from a hook must not free what the frame loops still point at.
  int stepDepth_ = 0;
  std::vector<std::unique_ptr<Component>> graveyard_;
  std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;
  std::vector<System*> orderedSystems_;
  std::unique_ptr<RoutineScheduler> routines_;
  AssetService assets_;
};

/// Static accessors for the current world's clock, so game code reads time without a world at hand.
struct Time {
  static float deltaTime() { return World::Get().deltaTime(); }
  static float unscaledDeltaTime() { return World::Get().unscaledDeltaTime(); }
  static float smoothDeltaTime() { return World::Get().smoothDeltaTime(); }
  static float time() { return World::Get().time(); }
  static float timeSinceLevelLoad() { return World::Get().time(); }
  static float unscaledTime() { return World::Get().unscaledTime(); }
  static float fixedDeltaTime() { return World::Get().fixedDeltaTime(); }
  static uint64_t frameCount() { return World::Get().frameCount(); }
  static float timeScale() { return World::Get().timeScale(); }
  static void timeScale(float s) { World::Get().timeScale(s); }
};

/// Seeded random numbers from the current world (deterministic for a given --seed).
struct Random {
  /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [min, max].
  static float Range(float min, float max);
  /// Float in [0, 1].
  static float value();
};

/// Layer names <-> indices (0 "Default", 5 "UI", more added by content).
struct Layers {
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  static void Define(int layer, const std::string& name);
};

// Convenience free functions on the current world.
inline GameObject* Find(const std::string& nameOrPath) { return World::Get().Find(nameOrPath); }
void Destroy(Object* o, float delay = 0);
void DontDestroyOnLoad(GameObject* go);
/// Copies `src` (all fields, children; references inside the copy point into the copy).
GameObject* Instantiate(GameObject* src, Transform* parent = nullptr);

}  // namespace zs
