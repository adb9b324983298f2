// 2D physics queries and trigger contacts.
//
// Order of query results ("topmost first"): smaller world z first (nearer the camera, which
// looks along +z); at equal z the later-created collider first. Queries see every enabled
// collider of an active object, triggers included.
//
// Pointer hits (the raycaster below) follow the drawing order instead: sorting layer, order in
// layer, z, creation (Collider2D::drawRank), so a press goes to what is drawn on top.
//
// Trigger contacts are evaluated on each fixed step between overlapping colliders of two
// different objects where at least one is a trigger. Each pair reports OnTriggerEnter2D on the
// first step it overlaps, OnTriggerStay2D on each later step, OnTriggerExit2D on the step it
// stops overlapping, or at once when either collider is disabled, its object deactivated or
// destroyed. Every active component of both objects is told, passing the other collider.
// Pairs are visited in the order of their colliders' creation, so runs repeat exactly.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace zs {

class PointerRaycaster;

struct Physics2D {
  /// Topmost collider containing the world point; null when none.
  static Collider2D* OverlapPoint(Vec2 world);
  /// Every collider containing the point, topmost first.
  static std::vector<Collider2D*> OverlapPointAll(Vec2 world);
  /// Topmost collider overlapping the circle (world units); null when none.
  static Collider2D* OverlapCircle(Vec2 center, float radius);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius);
};

struct RayHit {
  Collider2D* collider = nullptr;
  Transform* transform = nullptr;
  Vec3 point;          ///< world point where the ray meets the collider's plane
  float distance = 0;  ///< along the ray, world units
};

struct Physics {
  /// Casts a ray from `origin` along `dir` (any length) against the 2D colliders, each lying
  /// in the plane z = its object's world z. Returns the nearest hit within `maxDistance`.
  /// A ray from the camera through a screen point uses dir (0, 0, 1).
  static std::optional<RayHit> Raycast(Vec3 origin, Vec3 dir,
                                       float maxDistance = std::numeric_limits<float>::infinity());
};

class Physics2DSystem : public System {
 public:
  Physics2DSystem();
  ~Physics2DSystem() override;
  void FixedStep() override;

  /// Called by colliders as they are enabled / disabled.
  void Register(Collider2D* c);
  void Unregister(Collider2D* c);
  /// Enabled colliders, in creation order.
  const std::vector<Collider2D*>& colliders() const { return colliders_; }
  /// Sorts topmost first (see the file comment).
  static void SortTopmost(std::vector<Collider2D*>& cs);
  /// Sorts the one drawn on top first (DrawRank::Above).
  static void SortDrawnTopmost(std::vector<Collider2D*>& cs);
  /// The hit tester that lets pointer events reach world colliders (priority 0), through the
  /// main camera, in drawing order.
  const std::shared_ptr<PointerRaycaster>& raycaster() const { return raycaster_; }

 private:
  using PairKey = std::pair<uint64_t, uint64_t>;  // serials, lower first
  // Raw pointers are safe: a contact lives only while both colliders are registered, and a
  // collider unregisters (in OnDisable) before it can be freed.
  struct Contact {
    Collider2D* a;  // the lower serial
    Collider2D* b;
  };
  void InstallRaycaster();
  void Notify(const Contact& c, void (Component::*hook)(Collider2D*));

  std::vector<Collider2D*> colliders_;
  std::map<PairKey, Contact> contacts_;
  std::vector<Contact> pendingExits_;  // ended this step, not yet told
  std::shared_ptr<PointerRaycaster> raycaster_;
  bool installed_ = false;
};

}  // namespace zs
