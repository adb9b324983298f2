/*
 * Keeps the transform tree and works out world values from local ones. Writes mark a subtree dirty
 * and WorldMatrix rebuilds matrices on demand through the parent chain, while world angles and
 * scales are summed or multiplied up that chain on each call. For UI rectangles, Sync turns
 * anchors and pivot into the local position that the same matrices use.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace zs {

void Transform::localPosition(Vec3 p) {
  localPos_ = p;
  WorldChanged();
}

void Transform::WorldChanged() {
  if (worldDirty_) return;
  worldDirty_ = true;
  for (Transform* c : children_) c->WorldChanged();
}

Affine Transform::LocalMatrix() const {
  // Same arithmetic as Affine::TRS, with the trigonometry cached per angle.
  if (!(localEuler_.z == trigDeg_)) {
    float r = localEuler_.z * kDeg2Rad;
    cos_ = std::cos(r);
    sin_ = std::sin(r);
    trigDeg_ = localEuler_.z;
  }
  return {cos_ * localScale_.x, sin_ * localScale_.x, -sin_ * localScale_.y, cos_ * localScale_.y,
          localPos_.x,          localPos_.y,          localPos_.z,           localScale_.z};
}

Affine Transform::WorldMatrix() const {
  if (worldDirty_) {
    // Asking the parent cleans its cache first, so no clean transform sits under a dirty one.
    world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
    worldDirty_ = false;
  }
  return world_;
}
Vec3 Transform::position() const { return parent_ ? parent_->WorldMatrix().Apply(localPos_) : localPos_; }
// Goes through the virtual localPosition, so a RectTransform also updates its anchored position.
void Transform::position(Vec3 p) { localPosition(parent_ ? parent_->WorldMatrix().Inverse().Apply(p) : p); }
Vec3 Transform::eulerAngles() const {
  Vec3 e = localEuler_;
  for (const Transform* p = parent_; p; p = p->parent_) e.z += p->localEuler_.z;
  return e;
}
void Transform::eulerAngles(Vec3 e) {
  float parentZ = 0;
  for (const Transform* p = parent_; p; p = p->parent_) parentZ += p->localEuler_.z;
  // With ancestors summing to 30 degrees, a world z of 90 is stored as 60.
  localEulerAngles({e.x, e.y, e.z - parentZ});
}
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_ || p == this) return;
  if (p && p->IsChildOf(this)) return;  // would make a cycle
  // Read before relinking: all three depend on the old parent chain.
  Vec3 wp = position();
  Vec3 we = eulerAngles();
  Vec3 ws = lossyScale();
  bool wasActive = gameObject()->activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  WorldChanged();
  gameObject()->HierarchyChanged();
  if (worldPositionStays) {
    position(wp);
    eulerAngles(we);
    Vec3 ps = p ? p->lossyScale() : Vec3::One();
    // World scale 6 under a parent of scale 2 becomes 3; a parent scale of 0 keeps the 6, avoiding
    // a division by zero.
    auto safe = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
  }
  if (auto* rt = dynamic_cast<RectTransform*>(this); rt && !worldPositionStays) rt->Sync();
  bool nowActive = gameObject()->activeInHierarchy();
  if (wasActive != nowActive) gameObject()->PropagateActive(nowActive);
  // Under an object being destroyed it is part of what is destroyed, as a component added to a
  // dying object is: it goes with its parent rather than outliving it as a new root.
  if (p && !p->gameObject()->IsAlive() && gameObject()->IsAlive()) gameObject()->world()->Destroy(gameObject());
}

// A plain name matches direct children only. For "A/B", when the first live "A" has no "B", later
// siblings named "A" are tried too.
Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (!c->gameObject()->IsAlive() || c->gameObject()->name() != head) continue;
    if (slash == std::string::npos) return c;
    if (Transform* r = c->Find(path.substr(slash + 1))) return r;
  }
  return nullptr;
}
int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  for (int i = 0; i < int(parent_->children_.size()); ++i)
    if (parent_->children_[i] == this) return i;
  return 0;
}
void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  // The range is that of the list without this transform: for A, B, C, moving A to 1 gives B, A,
  // C, and an oversized index lands at the end.
  i = std::max(0, std::min(i, int(v.size())));
  v.insert(v.begin() + i, this);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}
Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// ---- RectTransform ----
Vec2 RectTransform::ParentSize() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent_)) return p->size();
  return {0, 0};
}
Vec2 RectTransform::ParentMin() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent_)) {
    Rect r = p->rect();
    return {r.x, r.y};
  }
  return {0, 0};
}
Vec2 RectTransform::size() const {
  Vec2 ps = ParentSize();
  // Anchors 0 to 1 in an 800 wide parent with a sizeDelta of -20 give 780; equal anchors leave
  // just sizeDelta.
  return {(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
}
Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}
void RectTransform::Sync() {
  Vec2 ps = ParentSize(), pm = ParentMin();
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  localPos_.x = pm.x + ax * ps.x + anchoredPos_.x;
  localPos_.y = pm.y + ay * ps.y + anchoredPos_.y;
  WorldChanged();
}
// Sizes are computed on demand but local positions are stored, so a size change has to be pushed
// down. The walk stops at a child that is no RectTransform.
void RectTransform::SyncChildren() {
  for (Transform* c : children_)
    if (auto* rt = dynamic_cast<RectTransform*>(c)) {
      rt->Sync();
      rt->SyncChildren();
    }
}
void RectTransform::localPosition(Vec3 p) {
  Vec2 ps = ParentSize(), pm = ParentMin();
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  // This is Sync solved for the anchored position, so that a later Sync yields the same x and y.
  anchoredPos_ = {p.x - pm.x - ax * ps.x, p.y - pm.y - ay * ps.y};
  Transform::localPosition(p);
}
void RectTransform::SetSizeWithCurrentAnchors(Vec2 s) {
  Vec2 ps = ParentSize();
  sizeDelta_ = {s.x - (anchorMax_.x - anchorMin_.x) * ps.x, s.y - (anchorMax_.y - anchorMin_.y) * ps.y};
  Sync();
  SyncChildren();
}

}  // namespace zs
