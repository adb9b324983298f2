#include "platform/core/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/trace/trace.h"

namespace zs {

World* World::current_ = nullptr;

World::World(WorldConfig cfg) : cfg_(std::move(cfg)), rng_(cfg_.seed) {
  routines_ = std::make_unique<RoutineScheduler>(this);
  current_ = this;
}

World::~World() {
  World* prev = current_;
  current_ = this;
  for (auto* s : orderedSystems_) s->OnSceneUnload();
  for (auto& o : objects_)
    if (o->IsAlive()) Destroy(o.get());
  FlushDestroyed();
  routines_->Clear();  // while the scheduler still stands: frame destructors may call it
  routines_.reset();
  orderedSystems_.clear();
  systems_.clear();
  // Last: the objects and systems that held assets are gone. GPU names of freed textures go to
  // the device's release list, which outlives every world.
  assets_.Clear();
  current_ = prev == this ? nullptr : prev;
}

World& World::Get() {
  if (!current_) {
    // A world is always made by the runner or the test fixture; reaching here is a setup fault.
#ifndef NDEBUG
    std::fputs(
        "World::Get() with no current world: make a world with CreateWorld first (tests: "
        "a World or a TestWorld) before creating objects or reading time.\n",
        stderr);
    std::abort();
#endif
    static World fallback;
    current_ = &fallback;
  }
  return *current_;
}

void World::AddSystem(std::type_index t, std::unique_ptr<System> s) {
  s->world = this;
  System* raw = s.get();
  auto it = systems_.find(t);
  if (it != systems_.end()) std::erase(orderedSystems_, it->second.get());
  systems_[t] = std::move(s);
  orderedSystems_.push_back(raw);
  std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                   [](System* a, System* b) { return a->Order() < b->Order(); });
}

GameObject* World::CreateObject(const std::string& name, Transform* parent, bool rect) {
  auto go = std::unique_ptr<GameObject>(new GameObject(this, name));
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  if (rect)
    raw->AddComponent<RectTransform>();
  else
    raw->AddComponent<Transform>();
  if (parent) raw->transform()->SetParent(parent, false);
  return raw;
}

void World::RegisterUpdatable(Component* c) {
  // Every component gets its Start; only those that want per-frame hooks join the update list.
  if (dynamic_cast<Transform*>(c)) return;
  if (!c->started_) AwaitStart(c);
  if (!c->WantsUpdate() || c->updateSlot_ >= 0) return;
  c->updateSlot_ = int(updatables_.size());
  updatables_.push_back(c);
}
void World::AwaitStart(Component* c) {
  if (c->startSlot_ >= 0) return;  // already waiting
  c->startSlot_ = int(pendingStart_.size());
  pendingStart_.push_back(c);
}
void World::UnregisterUpdatable(Component* c) {
  // Both lists by slot: a scene's teardown unregisters every component, and a scan of either
  // list per component would make unloading quadratic in the scene's size.
  if (c->updateSlot_ >= 0 && c->updateSlot_ < int(updatables_.size()) && updatables_[c->updateSlot_] == c)
    updatables_[c->updateSlot_] = nullptr;
  c->updateSlot_ = -1;
  if (c->startSlot_ >= 0 && c->startSlot_ < int(pendingStart_.size()) && pendingStart_[c->startSlot_] == c)
    pendingStart_[c->startSlot_] = nullptr;
  c->startSlot_ = -1;
}

void World::Destroy(Object* o) {
  if (!o || !o->IsAlive()) return;  // twice is harmless
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    for (Transform* ch : go->transform()->children()) Destroy(ch->gameObject());
    for (auto& c : go->components())
      if (c->IsAlive()) {
        c->MarkDead();
        routines_->OwnerDied(c.get());
      }
    go->MarkDead();
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
      return;
    }
    c->MarkDead();
    routines_->OwnerDied(c);
  }
  destroyQueue_.push_back(o);
}

void World::Destroy(Object* o, float delay) {
  if (delay <= 0) return Destroy(o);
  if (o && o->IsAlive()) delayed_.push_back({Ref<Object>(o), time_ + delay});
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go || !go->IsAlive()) return;
  go->transform()->root()->gameObject()->persistent_ = true;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (int pass = 0; pass < 2; ++pass)
    for (auto& o : objects_)
      if (o->IsAlive() && !o->transform()->parent() && o->persistent_ == (pass == 0)) out.push_back(o.get());
  return out;
}

GameObject* World::Find(const std::string& nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string::npos) {
    std::string head = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    if (head.empty()) return Find(rest);
    for (GameObject* r : Roots())
      if (r->name() == head && r->activeInHierarchy())
        if (Transform* t = r->transform()->Find(rest); t && t->gameObject()->activeInHierarchy())
          return t->gameObject();
    return nullptr;
  }
  for (auto& o : objects_)
    if (o->IsAlive() && o->name() == nameOrPath && o->activeInHierarchy()) return o.get();
  return nullptr;
}

// ---- frame ----
void World::RunStarts() {
  // Starts may add components; those start next frame. The batch is taken out of the list, so
  // its slots are cleared first: a component that a Start re-registers waits in the new list.
  // Memory stays valid through the frame (freeing waits for its end); the dead are skipped.
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  for (Component* c : batch)
    if (c) c->startSlot_ = -1;
  std::vector<Component*> later;
  for (Component* c : batch) {
    if (!c || !c->IsAlive()) continue;
    if (!c->isActiveAndEnabled()) {
      later.push_back(c);  // starts when first active
      continue;
    }
    if (!c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
  for (Component* c : later)
    if (c->IsAlive() && !c->started_) AwaitStart(c);
}

void World::Step(float dt) {
  current_ = this;
  ++stepDepth_;
  ++frame_;
  unscaledDt_ = dt;
  dt_ = paused_ ? 0.f : dt * timeScale_;
  smoothDt_ = smoothDt_ + (dt_ - smoothDt_) * 0.2f;
  time_ += dt_;
  unscaledTime_ += dt;
  Trace::SetClock(frame_, time_);
  // Systems made during the frame (first use from inside another system) join next frame;
  // iterating a snapshot keeps the loops valid while the list grows.
  const std::vector<System*> systems = orderedSystems_;

  for (auto* s : systems) s->PreUpdate();

  fixedAccum_ += dt_;
  int fixedSteps = 0;
  while (fixedAccum_ >= fixedDeltaTime() - 1e-6f && fixedSteps < 8) {  // cap: never spiral after a stall
    fixedAccum_ -= fixedDeltaTime();
    ++fixedSteps;
    size_t n = updatables_.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = updatables_[i]; c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    for (auto* s : systems) s->FixedStep();
  }
  if (fixedSteps == 8) fixedAccum_ = 0;

  RunStarts();
  size_t n = updatables_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = updatables_[i]; c && c->started_ && c->isActiveAndEnabled()) c->Update();

  routines_->Tick();
  for (auto* s : systems) s->Update();

  n = updatables_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = updatables_[i]; c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  for (auto* s : systems) s->LateUpdate();

  for (auto* s : systems) s->Render();

  routines_->TickEndOfFrame();
  for (auto* s : systems) s->EndFrame();

  for (size_t i = 0; i < delayed_.size();) {
    if (!delayed_[i].target) {
      delayed_.erase(delayed_.begin() + long(i));
    } else if (delayed_[i].at <= time_ + 1e-6f) {
      Object* o = delayed_[i].target.get();
      delayed_.erase(delayed_.begin() + long(i));
      Destroy(o);
    } else {
      ++i;
    }
  }
  --stepDepth_;
  FlushDestroyed();

  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    DoSceneLoad(name);
  }
  assets_.EndFrame();
}

void World::FreeObject(GameObject* go) {
  // Children first, then the object; disable before destroy.
  auto kids = go->transform()->children();
  for (Transform* ch : kids)
    if (!ch->gameObject()->freed_) FreeObject(ch->gameObject());
  // By index: a hook may still add components to the dying object (they arrive dead).
  auto& cs = go->components_;
  for (size_t i = 0; i < cs.size(); ++i) {
    Component* c = cs[i].get();
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < cs.size(); ++i) {
    Component* c = cs[i].get();
    routines_->StopOwnedBy(c);
    if (c->awoken_ && !c->destroyed_) {
      c->destroyed_ = true;
      c->OnDestroy();
    }
    UnregisterUpdatable(c);
  }
  // A dying parent is queued after its children and clears its whole list in its own turn:
  // erasing each child here would make freeing a wide tree quadratic in its width.
  if (Transform* p = go->transform()->parent(); p && p->gameObject()->IsAlive())
    std::erase(p->children_, go->transform());
  for (Transform* ch : go->transform()->children_) {
    ch->parent_ = nullptr;
    ch->WorldChanged();
  }
  go->transform()->children_.clear();
  go->transform()->parent_ = nullptr;
  go->freed_ = true;
}

void World::FlushDestroyed() {
  // Callbacks run during the flush may destroy more; loop until quiet.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> q;
    q.swap(destroyQueue_);
    for (Object* o : q) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (!go->freed_) FreeObject(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->owner_->freed_) continue;
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->OnDisable();
        }
        routines_->StopOwnedBy(c);
        if (c->awoken_ && !c->destroyed_) {
          c->destroyed_ = true;
          c->OnDestroy();
        }
        UnregisterUpdatable(c);
        auto& v = c->owner_->components_;
        for (auto it = v.begin(); it != v.end(); ++it)
          if (it->get() == c) {
            if (stepDepth_ > 0) graveyard_.push_back(std::move(*it));
            v.erase(it);
            break;
          }
      }
    }
  }
  if (stepDepth_ > 0) return;  // a flush from inside the frame (LoadSceneNow): lists stay put
  // Free the memory of objects whose teardown ran.
  graveyard_.clear();
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->freed_; });
  std::erase(updatables_, nullptr);
  for (size_t i = 0; i < updatables_.size(); ++i) updatables_[i]->updateSlot_ = int(i);
  std::erase(pendingStart_, nullptr);
  for (size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->startSlot_ = int(i);
}

void World::SetPaused(bool p) {
  if (p == paused_) return;  // the backend asks every frame; only a change is an event
  paused_ = p;
  TraceEvent("pause").Bool("on", p).Emit();
}

// ---- scenes ----
bool World::LoadScene(const std::string& name) {
  if (sceneExists && !sceneExists(*this, name)) {
    FailSceneLoad(name, "it is not in the content pack");
    return false;
  }
  pendingScene_ = name;
  return true;
}

bool World::LoadSceneNow(const std::string& name) {
  if (sceneExists && !sceneExists(*this, name)) {
    FailSceneLoad(name, "it is not in the content pack");
    return false;
  }
  return DoSceneLoad(name);
}

void World::FailSceneLoad(const std::string& name, const std::string& why) {
  Log::Error("Scene '" + name + "' couldn't be loaded: " + why);
  TraceEvent("scene_failed").Str("name", name).Str("why", why).Emit();
  // A snapshot: a listener may make a system (or load another scene) while we walk the list.
  const std::vector<System*> systems = orderedSystems_;
  for (auto* s : systems) s->OnSceneLoadFailed(name);
}

bool World::DoSceneLoad(const std::string& name) {
  // Read and check first: a file that cannot become a scene must not cost the current one.
  SceneBuild build;
  if (sceneReader) {
    std::string why;
    build = sceneReader(*this, name, why);
    if (!build) {
      FailSceneLoad(name, why.empty() ? "the file is not a usable scene" : why);
      return false;
    }
  } else if (!sceneLoader) {
    FailSceneLoad(name, "no content loader installed");
    return false;
  }
  for (auto* s : orderedSystems_) s->OnSceneUnload();
  for (auto& o : objects_)
    if (o->IsAlive() && !o->transform()->parent() && !o->persistent_) Destroy(o.get());
  FlushDestroyed();
  sceneName_.clear();
  if (!(build ? build(*this) : sceneLoader(*this, name))) {
    FailSceneLoad(name, "its objects could not be built");
    return false;
  }
  sceneName_ = name;
  TraceEvent("scene").Str("name", name).Emit();
  const std::vector<System*> systems = orderedSystems_;
  for (auto* s : systems) s->OnSceneLoaded(name);
  return true;
}

// ---- free helpers ----
void Destroy(Object* o, float delay) { World::Get().Destroy(o, delay); }
void DontDestroyOnLoad(GameObject* go) { World::Get().DontDestroyOnLoad(go); }
GameObject* Instantiate(GameObject* src, Transform* parent) {
  World& w = World::Get();
  if (!src || !src->IsAlive()) return nullptr;
  if (!w.cloner) {
    Log::Error("Instantiate: no content module installed");
    return nullptr;
  }
  return w.cloner(w, src, parent);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(World::Get().rng());
}
float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(World::Get().rng());
}
float Random::value() { return Range(0.f, 1.f); }

namespace {
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names = [] {
    std::vector<std::string> v(32);
    v[0] = "Default";
    v[1] = "TransparentFX";
    v[2] = "Ignore Raycast";
    v[4] = "Water";
    v[5] = "UI";
    return v;
  }();
  return names;
}
}  // namespace
int Layers::NameToLayer(const std::string& name) {
  auto& v = LayerNames();
  for (int i = 0; i < 32; ++i)
    if (v[size_t(i)] == name) return i;
  return -1;
}
std::string Layers::LayerToName(int layer) { return (layer >= 0 && layer < 32) ? LayerNames()[size_t(layer)] : ""; }
void Layers::Define(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) LayerNames()[size_t(layer)] = name;
}

}  // namespace zs
