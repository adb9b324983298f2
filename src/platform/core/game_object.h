// GameObject: a named node of a scene with one Transform and an ordered list of components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace zs {

class World;

class GameObject final : public Object {
 public:
  /// Creates an active object at the root of the current scene (or under `parent`).
  /// With `rect`, its transform is a RectTransform.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr, bool rect = false);
  ~GameObject() override;

  const std::string& GetName() const override { return name_; }
  const std::string& name() const { return name_; }
  void name(const std::string& n) { name_ = n; }
  Transform* transform() const { return transform_; }
  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

  bool activeSelf() const { return active_; }
  /// Active itself and every ancestor active. Cached: asked several times a frame per component.
  bool activeInHierarchy() const {
    if (!hierarchyDirty_ && IsAlive()) return activeInHierarchy_;
    return ComputeActiveInHierarchy();
  }
  /// Activates or deactivates; runs OnEnable/OnDisable (and a first Awake) down the hierarchy.
  void SetActive(bool on);
  /// Engine-internal (content building): activates several inactive objects as one step. Every
  /// flag is set first, then Awake/OnEnable run object by object, so an Awake can already find
  /// the objects activated later in the same step.
  static void ActivateTogether(const std::vector<GameObject*>& objects);

  const std::string& tag() const { return tag_; }
  void tag(const std::string& t) { tag_ = t; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  /// Layer index (see Layers for names).
  int layer() const { return layer_; }
  void layer(int l) { layer_ = l; }

  /// Adds a component; Awake/OnEnable run at once when the object is active.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c), std::string{});
    return raw;
  }
  /// Adds a component by its registered type name; null when the name is unknown.
  Component* AddComponentByName(const std::string& type);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Path from the scene root, "A/B/C".
  std::string Path() const;
  World* world() const { return world_; }
  bool persistent() const;

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  explicit GameObject(World* w, std::string name);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_->children()) ch->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c, std::string typeName);
  void PropagateActive(bool nowActive);
  /// OnDisable down the subtree; `top` for the object whose change started it.
  void Deactivate(bool top);
  bool ComputeActiveInHierarchy() const;
  /// Forgets the cached activeInHierarchy of this object and everything below it; called when
  /// its own flag or its place in the tree changes.
  void HierarchyChanged();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool persistent_ = false;  // set on roots moved to the persistent area
  bool freed_ = false;       // teardown ran; memory released at the end of the flush
  // activeInHierarchy() cache. A value is kept only while the object is alive and only when its
  // parent's is kept, so a dirty object's whole subtree is dirty and HierarchyChanged can stop
  // where it finds one. Dead objects are never trusted: the world detaches them (and anything
  // parented to them while dying) without telling us.
  mutable bool activeInHierarchy_ = true;
  mutable bool hierarchyDirty_ = true;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
  return owner_ ? owner_->GetComponentInChildren<T>(inc) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}

}  // namespace zs
