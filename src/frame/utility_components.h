// Small utility components placed with scene content:
//   Box2D_Utils        bounds of the object's 2D box collider, and a point-in-box test
//   ButtonUtils        reports presses on the main menu's buttons to the menu
//   SortingOrderUtils  puts a mesh renderer in front of every sprite of its sorting layer
#pragma once

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/physics/collider.h"

class Box2D_Utils : public zs::Component {
 public:
  /// Factor applied to the half-extents.
  float p_Size = 1;
  /// Set with the content; nothing reads it.
  bool showDebug = false;
  /// The box; taken from this object when not set.
  zs::Ref<zs::BoxCollider2D> m_box;
  /// The collider's offset turned into a world point by the last GetBound.
  zs::Vec3 transformPoint;

  /// Bounds in world units from the last GetBound.
  float Top() const { return m_top; }
  float Bottom() const { return m_bottom; }
  float Left() const { return m_left; }
  float Right() const { return m_right; }
  /// The collider's offset as a local point (z = 0).
  zs::Vec3 CenterPoint() const { return m_centerPoint; }

  /// Recomputes the bounds from the collider and this object's own local scale (no parent
  /// scale, no rotation; the horizontal scale without its sign). No collider: nothing changes.
  void GetBound();
  /// Recomputes the bounds, then tests `pos` (edges count as inside).
  bool CheckHitBound(zs::Vec2 pos);
  /// Logs the four bounds.
  void DebugBox() const;

  void Awake() override { GetBound(); }
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<Box2D_Utils>& f);

 private:
  float m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
  zs::Vec3 m_centerPoint;
};

class ButtonUtils : public zs::Component {
 public:
  /// Set by the main menu controller while it exists, bound to its lifetime: receives true on
  /// a press of a button carrying this component and false on release.
  static inline zs::Callback<bool> s_SetPressButton;

  void OnPointerDown(const zs::PointerEventData&) override { s_SetPressButton(true); }
  void OnPointerUp(const zs::PointerEventData&) override { s_SetPressButton(false); }
  bool HandlesPointer() const override { return true; }
  bool WantsUpdate() const override { return false; }
};

class SortingOrderUtils : public zs::Component {
 public:
  static constexpr int kSortingOrder = 9000;
  void Start() override;
  bool WantsUpdate() const override { return false; }
};
