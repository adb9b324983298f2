/*
 * Turns each collider's local box or circle into a world-space shape and answers point, overlap
 * and bounds questions on such shapes. Shapes are not cached: they are built from the transform on
 * each call, so they follow movement without any notice. Enabling and disabling adds the collider
 * to the physics system or takes it out. The code also works out where a collider's object is
 * drawn, by searching for a renderer on it, below it and then above it, so that overlapping
 * colliders can be ranked by what is seen in front.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/fields.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite.h"

namespace zs {

namespace {
uint64_t g_nextSerial = 1;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Projects p on the line and clamps to the ends: for p (3,2) and the segment (0,0)-(2,0), t is
// 6/4, clamped to 1, giving (2,0). A segment of no length gives `a`.
Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.SqrLength();
  float t = len2 > 0 ? mathf::Clamp01(Vec2::Dot(p - a, ab) / len2) : 0.f;
  return a + ab * t;
}

// Projects the quad on `axis` into [lo, hi].
void Project(const Vec2 (&q)[4], Vec2 axis, float& lo, float& hi) {
  lo = hi = Vec2::Dot(q[0], axis);
  for (int i = 1; i < 4; ++i) {
    float d = Vec2::Dot(q[i], axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

bool QuadsOverlap(const Vec2 (&a)[4], const Vec2 (&b)[4]) {
  // Separating axes: the edge normals of both (convex) quads.
  for (const Vec2(*q)[4] : {&a, &b}) {
    for (int i = 0; i < 4; ++i) {
      Vec2 e = (*q)[(i + 1) % 4] - (*q)[i];
      Vec2 axis{-e.y, e.x};
      // A side of no length, as in a flat box, has no direction and could separate nothing. The
      // axes need no normalising, since both projections are scaled alike.
      if (axis.SqrLength() < 1e-20f) continue;
      float alo, ahi, blo, bhi;
      Project(a, axis, alo, ahi);
      Project(b, axis, blo, bhi);
      // Strict comparison, so shapes that merely touch overlap.
      if (ahi < blo || bhi < alo) return false;
    }
  }
  return true;
}
}  // namespace

namespace shape2d {
bool ContainsPoint(const WorldShape& s, Vec2 p) {
  if (s.circle) return (p - s.center).SqrLength() <= s.radius * s.radius;
  // Inside a convex quad of either winding: p is on the same side of every edge.
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    // For the unit square and p (2,0.5) the first edge gives 0.5 and the second -1: mixed signs,
    // so outside. Values within 1e-6 count for neither side, which keeps points on an edge inside.
    float c = Cross(s.quad[(i + 1) % 4] - s.quad[i], p - s.quad[i]);
    if (c > 1e-6f) pos = true;
    if (c < -1e-6f) neg = true;
  }
  if (pos && neg) return false;
  // A flat box gives both signs for points off its line and none for points on it, so only the
  // latter go on to the outline test.
  if (pos || neg) return true;
  // Degenerate (zero-area) box: only its outline counts.
  for (int i = 0; i < 4; ++i)
    if ((ClosestOnSegment(p, s.quad[i], s.quad[(i + 1) % 4]) - p).SqrLength() < 1e-10f) return true;
  return false;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  if (a.circle && b.circle) {
    float r = a.radius + b.radius;
    return (a.center - b.center).SqrLength() <= r * r;
  }
  if (!a.circle && !b.circle) return QuadsOverlap(a.quad, b.quad);
  const WorldShape& c = a.circle ? a : b;
  const WorldShape& q = a.circle ? b : a;
  // The edge distances alone would miss a circle well inside the box: radius 1 at the middle of a
  // 10 by 10 box is 5 from each edge.
  if (ContainsPoint(q, c.center)) return true;
  for (int i = 0; i < 4; ++i)
    if ((ClosestOnSegment(c.center, q.quad[i], q.quad[(i + 1) % 4]) - c.center).SqrLength() <= c.radius * c.radius)
      return true;
  return false;
}

Rect Bounds(const WorldShape& s) {
  if (s.circle) return {s.center.x - s.radius, s.center.y - s.radius, 2 * s.radius, 2 * s.radius};
  Vec2 lo = s.quad[0], hi = s.quad[0];
  for (int i = 1; i < 4; ++i) {
    lo = {std::min(lo.x, s.quad[i].x), std::min(lo.y, s.quad[i].y)};
    hi = {std::max(hi.x, s.quad[i].x), std::max(hi.y, s.quad[i].y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace shape2d

Collider2D::Collider2D() : serial_(g_nextSerial++) {}

void Collider2D::OnEnable() {
  if (GameObject* go = gameObject(); go && go->world()) go->world()->Sys<Physics2DSystem>()->Register(this);
}
void Collider2D::OnDisable() {
  // The system is only looked up here, and its absence is accepted.
  if (GameObject* go = gameObject(); go && go->world())
    if (auto* sys = go->world()->FindSys<Physics2DSystem>()) sys->Unregister(this);
}

Rect Collider2D::bounds() const { return shape2d::Bounds(Shape()); }
bool Collider2D::OverlapPoint(Vec2 world) const { return shape2d::ContainsPoint(Shape(), world); }
bool Collider2D::Overlaps(const Collider2D& o) const { return shape2d::Overlap(Shape(), o.Shape()); }
float Collider2D::depth() const { return transform()->position().z; }

// The first differing field decides: layer order 1 with order 0 is above layer order 0 with order
// 50. Depth compares the other way round. Equal ranks give false, as std::sort requires.
bool DrawRank::Above(const DrawRank& o) const {
  if (layerOrder != o.layerOrder) return layerOrder > o.layerOrder;
  if (orderInLayer != o.orderInLayer) return orderInLayer > o.orderInLayer;
  if (depth != o.depth) return depth < o.depth;
  return serial > o.serial;
}

namespace {
using Sorting = std::pair<int, int>;  // (layer order, order in layer)

Sorting SortingOf(const Renderer& r) {
  // From the name: content may set it on an object that was never enabled.
  return {SortingLayers::Order(SortingLayers::NameToID(r.sortingLayerName())), r.sortingOrder()};
}

// Topmost sorting among the renderers of the active objects below `t`.
bool TopmostBelow(const Transform* t, Sorting& best) {
  bool found = false;
  for (const Transform* ch : t->children()) {
    const GameObject* go = ch->gameObject();
    // An inactive child hides its whole subtree from the search.
    if (!go->IsAlive() || !go->activeSelf()) continue;
    if (const Renderer* r = go->GetComponent<Renderer>()) {
      Sorting s = SortingOf(*r);
      // Without the `found` test a child with a negative order could not replace the starting
      // value the caller passed in. Pairs compare by layer first, then order, and a tie keeps the
      // earlier one.
      if (!found || s > best) best = s;
      found = true;
    }
    Sorting deeper;
    if (TopmostBelow(ch, deeper) && (!found || deeper > best)) {
      best = deeper;
      found = true;
    }
  }
  return found;
}
}  // namespace

DrawRank Collider2D::drawRank() const {
  DrawRank rank;
  rank.depth = depth();
  rank.serial = serial_;
  // This default survives when no renderer is found, since TopmostBelow writes to `s` only when it
  // succeeds.
  Sorting s{SortingLayers::Order(0), 0};
  const GameObject* go = gameObject();
  if (const Renderer* r = go->GetComponent<Renderer>()) {
    s = SortingOf(*r);
  } else if (!TopmostBelow(transform(), s)) {
    if (const Renderer* up = go->GetComponentInParent<Renderer>()) s = SortingOf(*up);
  }
  rank.layerOrder = s.first;
  rank.orderInLayer = s.second;
  return rank;
}

WorldShape BoxCollider2D::Shape() const {
  // Corners through the full world matrix, so rotation and parent scale (even skewing
  // non-uniform scale under a rotated parent) are exact.
  Affine m = transform()->WorldMatrix();
  Vec2 h{size.x / 2, size.y / 2};
  WorldShape s;
  const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  // Size (2,1) with offset (1,0) gives local corners (0,-0.5), (2,-0.5), (2,0.5), (0,0.5). They
  // must go round the box in order, as the tests treat neighbours as edges; a mirroring scale
  // merely reverses the winding.
  for (int i = 0; i < 4; ++i) s.quad[i] = m.Apply(Vec3(offset + corners[i])).xy();
  return s;
}

WorldShape CircleCollider2D::Shape() const {
  WorldShape s;
  s.circle = true;
  s.center = transform()->TransformPoint(Vec3(offset)).xy();
  Vec3 sc = transform()->lossyScale();
  // The shape stays a circle under uneven scale. Scale (-2,1) turns radius 0.5 into 1; the
  // absolute values keep a mirrored object's radius positive.
  s.radius = radius * std::max(std::fabs(sc.x), std::fabs(sc.y));
  return s;
}

// `offset` and `isTrigger` belong to the base class, which has no field list, so each collider
// type lists them itself.
void BoxCollider2D::Fields(FieldList<BoxCollider2D>& f) {
  f.add("size", &BoxCollider2D::size).add("offset", &BoxCollider2D::offset).add("isTrigger", &BoxCollider2D::isTrigger);
}
void CircleCollider2D::Fields(FieldList<CircleCollider2D>& f) {
  f.add("radius", &CircleCollider2D::radius)
      .add("offset", &CircleCollider2D::offset)
      .add("isTrigger", &CircleCollider2D::isTrigger);
}

}  // namespace zs

ZS_COMPONENT_NAMED(zs::BoxCollider2D, BoxCollider2D)
ZS_COMPONENT_NAMED(zs::CircleCollider2D, CircleCollider2D)
