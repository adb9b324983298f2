/*
 * Builds scene nodes, attaches components to them and delivers Awake, OnEnable and OnDisable as
 * activity changes down the tree. A flag change first dirties the cached state of the subtree;
 * then the walk visits an object's components before its children. On each component, awoken_ and
 * enabledCalled_ record what was delivered, so Attach, Component::enabled and the walk do not
 * repeat one another's calls.
 */
#include "platform/core/game_object.h"

#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/routine/routine.h"

namespace zs {

GameObject::GameObject(World* w, std::string name) : world_(w), name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool rect) {
  return World::Get().CreateObject(name, parent, rect);
}

bool GameObject::ComputeActiveInHierarchy() const {
  if (!transform_) return true;  // still being built; nothing to cache yet
  const GameObject* parent = transform_->parent() ? transform_->parent()->gameObject() : nullptr;
  // The parent first, always: this object's value may be kept only if the parent's is.
  const bool value = active_ && (!parent || parent->activeInHierarchy());
  // Keeping a value under a dirty parent would leave it stale: HierarchyChanged stops at the first
  // dirty object and would not reach this one.
  if (IsAlive() && (!parent || (!parent->hierarchyDirty_ && parent->IsAlive()))) {
    activeInHierarchy_ = value;
    hierarchyDirty_ = false;
  }
  return value;
}

void GameObject::HierarchyChanged() {
  if (hierarchyDirty_) return;
  hierarchyDirty_ = true;
  for (Transform* ch : transform_->children()) ch->gameObject()->HierarchyChanged();
}
bool GameObject::persistent() const { return transform_->root()->gameObject()->persistent_; }

std::string GameObject::Path() const {
  std::string p = name_;
  for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
  return p;
}

void GameObject::Attach(std::unique_ptr<Component> c, std::string typeName) {
  Component* raw = c.get();
  raw->owner_ = this;
  // typeid on the dereferenced pointer gives the most derived type, so AddComponent<T> finds the
  // registered name; an unregistered type keeps an empty one.
  if (typeName.empty())
    if (auto* ti = ComponentRegistry::Get().Find(std::type_index(typeid(*raw)))) typeName = ti->name;
  raw->typeName_ = std::move(typeName);
  raw->createdFrame_ = world_->frameCount();
  components_.push_back(std::move(c));
  if (auto* t = dynamic_cast<Transform*>(raw); t && !transform_) transform_ = t;
  if (!IsAlive()) {
    // Added by a destroy hook of this very object: it goes with the object and never wakes.
    raw->MarkDead();
    return;
  }
  if (activeInHierarchy()) {
    // Set before Awake, so a hook that re-enters activation cannot wake the component twice.
    raw->awoken_ = true;
    world_->RegisterUpdatable(raw);
    raw->Awake();
    // Awake may have destroyed or disabled the component or deactivated the object. It may also
    // have switched enabled off and on, which already delivered OnEnable.
    if (raw->IsAlive() && raw->enabled_ && activeInHierarchy() && !raw->enabledCalled_) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
    }
  }
}

Component* GameObject::AddComponentByName(const std::string& type) {
  const TypeInfo* ti = ComponentRegistry::Get().Find(type);
  if (!ti || !ti->create) return nullptr;
  auto c = ti->create();
  Component* raw = c.get();
  Attach(std::move(c), ti->name);
  return raw;
}

void GameObject::SetActive(bool on) {
  if (on == active_ || !IsAlive()) return;
  // Under an inactive ancestor only the flag changes; the hooks wait until that ancestor is
  // activated.
  bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
  active_ = on;
  HierarchyChanged();
  if (parentActive) PropagateActive(on);
}

void GameObject::ActivateTogether(const std::vector<GameObject*>& objects) {
  std::vector<GameObject*> turnedOn;
  for (GameObject* go : objects) {
    // Skipping active objects also drops duplicates: the second mention finds the flag already
    // set.
    if (!go || !go->IsAlive() || go->active_) continue;
    go->active_ = true;
    go->HierarchyChanged();
    turnedOn.push_back(go);
  }
  for (GameObject* go : turnedOn) {
    Transform* p = go->transform_->parent();
    // Checked again because an earlier object's hooks may have destroyed this one or switched it
    // off.
    if (go->IsAlive() && go->active_ && (!p || p->gameObject()->activeInHierarchy())) go->PropagateActive(true);
  }
}

// Delivers Awake/OnEnable (activation) or OnDisable (deactivation) down the hierarchy,
// skipping subtrees whose own flag keeps them inactive.
void GameObject::PropagateActive(bool nowActive) {
  if (!IsAlive()) return;
  if (nowActive) {
    if (!active_) return;
    // An index, not an iterator: Awake may add components and reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->IsAlive()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        world_->RegisterUpdatable(c);
        c->Awake();
      }
      if (c->IsAlive() && c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    }
    auto kids = transform_->children();
    for (Transform* ch : kids)
      if (ch->gameObject()->IsAlive()) ch->gameObject()->PropagateActive(true);
  } else {
    Deactivate(true);
  }
}

void GameObject::Deactivate(bool top) {
  for (auto& c : components_)
    if (c->enabledCalled_) {
      // Cleared before the call, so a re-entrant change cannot deliver OnDisable twice for one
      // OnEnable.
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  // The whole subtree's routines stop before the first child hears OnDisable; lower levels
  // only pick up owners destroyed by the hooks run since.
  world_->routines().StopInactive(top ? this : nullptr);
  auto kids = transform_->children();
  for (Transform* ch : kids)
    if (GameObject* k = ch->gameObject(); k->active_ && k->IsAlive()) k->Deactivate(false);
}

}  // namespace zs
