// Transform: position, rotation (Euler degrees; z is the 2D angle) and scale, with parent and
// ordered children. RectTransform adds the UI layout fields (anchors, pivot, size).
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace zs {

class Transform : public Component {
 public:
  bool WantsUpdate() const override { return false; }

  // Local values (relative to the parent), world units / degrees.
  Vec3 localPosition() const { return localPos_; }
  virtual void localPosition(Vec3 p);
  Vec3 localEulerAngles() const { return localEuler_; }
  void localEulerAngles(Vec3 e) {
    localEuler_ = e;
    WorldChanged();
  }
  Vec3 localScale() const { return localScale_; }
  void localScale(Vec3 s) {
    localScale_ = s;
    WorldChanged();
  }

  // World values.
  Vec3 position() const;
  void position(Vec3 p);
  Vec3 eulerAngles() const;  ///< z is the summed 2D angle; x, y are local only
  void eulerAngles(Vec3 e);
  Vec3 lossyScale() const;

  Affine LocalMatrix() const;
  /// Local to world. Cached until this transform or an ancestor changes.
  Affine WorldMatrix() const;
  Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; keeps the world position when `worldPositionStays` (the default). Under an
  /// object already destroyed (a hook of its teardown, or later in the frame it was destroyed)
  /// this object is destroyed with it.
  void SetParent(Transform* p, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const { return (i >= 0 && i < childCount()) ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  /// Direct or nested child by name or by path "A/B" (relative to this transform).
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* t) const;
  Transform* root() const;

 protected:
  Vec3 localPos_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Cosine and sine of the last angle seen: most objects never turn, and every drawn object
  // asks for its matrix each frame.
  mutable float trigDeg_ = 0, cos_ = 1, sin_ = 0;
  /// Forgets the cached world matrix here and below. Every write to the local values or to
  /// the parent link calls it.
  void WorldChanged();

 private:
  // WorldMatrix() cache. Kept only while the parent's is, so a dirty transform's whole subtree
  // is dirty and WorldChanged can stop where it finds one.
  mutable Affine world_{};
  mutable bool worldDirty_ = true;
  friend class GameObject;
  friend class World;
};

/// UI layout transform. The pivot sits at anchoredPosition from the anchor reference point in
/// the parent's rectangle; sizes are in the parent's units (canvas pixels for UI).
class RectTransform : public Transform {
 public:
  Vec2 anchoredPosition() const { return anchoredPos_; }
  void anchoredPosition(Vec2 p) {
    anchoredPos_ = p;
    Sync();
  }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(Vec2 s) {
    sizeDelta_ = s;
    Sync();
    SyncChildren();
  }
  Vec2 anchorMin() const { return anchorMin_; }
  void anchorMin(Vec2 a) {
    anchorMin_ = a;
    Sync();
    SyncChildren();
  }
  Vec2 anchorMax() const { return anchorMax_; }
  void anchorMax(Vec2 a) {
    anchorMax_ = a;
    Sync();
    SyncChildren();
  }
  Vec2 pivot() const { return pivot_; }
  void pivot(Vec2 p) {
    pivot_ = p;
    Sync();
    SyncChildren();
  }

  /// Size after anchors are applied.
  Vec2 size() const;
  /// Rectangle in local space (relative to the pivot).
  Rect rect() const;
  using Transform::localPosition;
  void localPosition(Vec3 p) override;
  /// Sets the size directly (anchors kept); for canvases whose size follows the screen.
  void SetSizeWithCurrentAnchors(Vec2 s);
  /// Recomputes local position from anchors (called when the parent's size changes).
  void Sync();
  void SyncChildren();

 private:
  Vec2 ParentSize() const;
  Vec2 ParentMin() const;
  Vec2 anchoredPos_{};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace zs
