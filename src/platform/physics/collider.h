// 2D colliders: boxes and circles placed by their object's transform (position, z rotation and
// scale of the whole parent chain). They take part in hit tests and trigger contacts while
// the component is enabled and its object active; there is no rigid-body motion.
//
// Where colliders overlap under the pointer, the press goes to the one drawn on top (see
// DrawRank): what the child sees in front is what the finger takes, so raising a carried
// piece's sorting order makes it take the next touch.
#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace zs {

/// A collider's shape in world units, as the overlap tests see it.
struct WorldShape {
  bool circle = false;
  Vec2 center;  ///< circle centre
  float radius = 0;
  Vec2 quad[4];  ///< box corners in order around the box (either winding)
};

/// Where a collider's object is drawn, as the pointer dispatch ranks overlapping colliders.
struct DrawRank {
  int layerOrder = 0;  ///< draw order of the sorting layer (SortingLayers::Order)
  int orderInLayer = 0;
  float depth = 0;      ///< world z; smaller is nearer the camera (which looks along +z)
  uint64_t serial = 0;  ///< collider creation sequence
  /// True when this is drawn over `o`: a later sorting layer, else a higher order in layer,
  /// else nearer the camera, else created later.
  bool Above(const DrawRank& o) const;
};

class Collider2D : public Component {
 public:
  Collider2D();
  bool WantsUpdate() const override { return false; }
  // Registration with the physics system follows enable/disable.
  void OnEnable() final;
  void OnDisable() final;

  /// Centre offset from the object's origin, in the object's local units.
  Vec2 offset;
  /// Triggers report enter/stay/exit contacts.
  bool isTrigger = false;

  /// World-space axis-aligned bounds.
  Rect bounds() const;
  /// True when the world point lies inside (edges included).
  bool OverlapPoint(Vec2 world) const;
  /// True when the two shapes overlap (touching counts).
  bool Overlaps(const Collider2D& other) const;
  /// Shape in world units at this moment.
  virtual WorldShape Shape() const = 0;
  /// World z of the object: smaller is nearer the camera (which looks along +z).
  float depth() const;
  /// Creation sequence number; later colliders are on top of earlier ones at equal depth.
  uint64_t serial() const { return serial_; }
  /// Drawing place of this collider's object. The sorting (layer, order in layer) is that of
  /// the object's own renderer (its first one, enabled or not: hiding a sprite does not move
  /// it); an object without one takes the topmost-drawn renderer among its active children
  /// (a touch area whose pictures hang below it), else the nearest renderer on its parents
  /// (a touch area hung below a picture), else the "Default" layer with order 0.
  DrawRank drawRank() const;

 private:
  uint64_t serial_;
};

class BoxCollider2D final : public Collider2D {
 public:
  /// Width and height in local units.
  Vec2 size{1, 1};
  WorldShape Shape() const override;
  static void Fields(FieldList<BoxCollider2D>& f);
};

class CircleCollider2D final : public Collider2D {
 public:
  /// Radius in local units, scaled by the larger of the object's x and y scale.
  float radius = 0.5f;
  WorldShape Shape() const override;
  static void Fields(FieldList<CircleCollider2D>& f);
};

/// Shape tests used by colliders and queries.
namespace shape2d {
bool ContainsPoint(const WorldShape& s, Vec2 p);
bool Overlap(const WorldShape& a, const WorldShape& b);
Rect Bounds(const WorldShape& s);
}  // namespace shape2d

}  // namespace zs
