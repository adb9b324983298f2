/*
 * Holds the enabled colliders in a list ordered by serial, which the point, circle and ray queries
 * scan in full. Each fixed step finds the overlapping pairs anew, compares them with the contacts
 * remembered from before, and tells exits first, then stays and enters in pair order. Handlers may
 * disable or destroy colliders in the middle of this, so the step and the removal of a collider
 * work on the same contact records, and state is updated before a handler is called. A raycaster
 * given to the input system lets pointer events reach colliders through the main camera.
 */
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace zs {

namespace {
Physics2DSystem& Sys() { return *World::Get().Sys<Physics2DSystem>(); }

// Lets pointer events reach objects with colliders, through the main camera.
class ColliderRaycaster final : public PointerRaycaster {
 public:
  int Priority() const override { return 0; }
  void Raycast(Vec2 screen, std::vector<RaycastHit>& out) override {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    float camZ = cam->transform()->position().z;
    std::vector<Collider2D*> cs = Physics2D::OverlapPointAll(w.xy());
    // The query returns colliders by depth; the pointer needs them by drawing order.
    Physics2DSystem::SortDrawnTopmost(cs);
    // Keys count down from the number of hits, so the topmost gets the highest: three visible
    // colliders get 3, 2, 1. A culled one uses up no key.
    int key = int(cs.size());
    for (Collider2D* c : cs) {
      GameObject* go = c->gameObject();
      if (!((cam->cullingMask >> (go->layer() & 31)) & 1u)) continue;  // the camera does not see it
      out.push_back({Ref<GameObject>(go), key--, c->depth() - camZ});
    }
  }
};

void SendTo(Collider2D* self, Collider2D* other, void (Component::*hook)(Collider2D*)) {
  GameObject* go = self->gameObject();
  // A dead or inactive object is told nothing, while the object on the other side still gets its
  // call from Notify.
  if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
  // Collected as references before any call, because a hook may change the component list or
  // destroy a component still to be told; such a reference then comes back null and is passed
  // over.
  std::vector<Ref<Component>> receivers;
  for (auto& c : go->components())
    if (c->IsAlive() && !dynamic_cast<Transform*>(c.get())) receivers.emplace_back(c.get());
  for (auto& r : receivers)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) (c->*hook)(other);
}

std::vector<Collider2D*> Overlapping(const WorldShape& probe) {
  Rect pb = shape2d::Bounds(probe);
  std::vector<Collider2D*> out;
  for (Collider2D* c : Sys().colliders()) {
    if (!c->isActiveAndEnabled()) continue;
    WorldShape s = c->Shape();
    // The bounds test is a cheap filter before the exact one.
    if (shape2d::Bounds(s).Overlaps(pb) && shape2d::Overlap(s, probe)) out.push_back(c);
  }
  Physics2DSystem::SortTopmost(out);
  return out;
}
}  // namespace

// ---- queries ----
void Physics2DSystem::SortTopmost(std::vector<Collider2D*>& cs) {
  std::sort(cs.begin(), cs.end(), [](Collider2D* a, Collider2D* b) {
    float da = a->depth(), db = b->depth();
    if (da != db) return da < db;
    return a->serial() > b->serial();
  });
}

// Each rank is worked out once, since drawRank may walk the object tree and a sort compares the
// same item many times.
void Physics2DSystem::SortDrawnTopmost(std::vector<Collider2D*>& cs) {
  std::vector<std::pair<DrawRank, Collider2D*>> ranked;
  ranked.reserve(cs.size());
  for (Collider2D* c : cs) ranked.emplace_back(c->drawRank(), c);
  std::sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first.Above(b.first); });
  for (size_t i = 0; i < cs.size(); ++i) cs[i] = ranked[i].second;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : Sys().colliders())
    if (c->isActiveAndEnabled() && c->OverlapPoint(p)) out.push_back(c);
  Physics2DSystem::SortTopmost(out);
  return out;
}
Collider2D* Physics2D::OverlapPoint(Vec2 p) {
  auto all = OverlapPointAll(p);
  return all.empty() ? nullptr : all.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius) {
  WorldShape probe;
  probe.circle = true;
  probe.center = center;
  // A negative radius acts as 0, so the probe is a point.
  probe.radius = std::max(0.f, radius);
  return Overlapping(probe);
}
Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius) {
  auto all = OverlapCircleAll(center, radius);
  return all.empty() ? nullptr : all.front();
}

// Each collider is a flat shape in the plane of its depth. From z -10 with dir (0,0,2), a collider
// at depth 0 has s = 5 and distance 10, so maxDistance is in world units whatever the length of
// `dir`.
std::optional<RayHit> Physics::Raycast(Vec3 origin, Vec3 dir, float maxDistance) {
  float len = dir.Length();
  if (len < 1e-9f || std::fabs(dir.z) < 1e-9f) return std::nullopt;  // parallel to every collider plane
  std::optional<RayHit> best;
  // A copy, because Register's binary search needs the system's own list to stay in serial order.
  std::vector<Collider2D*> cs = Sys().colliders();
  Physics2DSystem::SortTopmost(cs);  // equal distances: the topmost wins
  for (Collider2D* c : cs) {
    if (!c->isActiveAndEnabled()) continue;
    float s = (c->depth() - origin.z) / dir.z;
    // The plane lies behind the origin.
    if (s < 0) continue;
    float dist = s * len;
    if (dist > maxDistance || (best && dist >= best->distance)) continue;
    Vec3 p = origin + dir * s;
    if (!c->OverlapPoint(p.xy())) continue;
    best = RayHit{c, c->transform(), p, dist};
  }
  return best;
}

// ---- system ----
Physics2DSystem::Physics2DSystem() : raycaster_(std::make_shared<ColliderRaycaster>()) {}
Physics2DSystem::~Physics2DSystem() = default;  // the input system holds the raycaster weakly

// Called from both Register and FixedStep, since `world` may be unset on an earlier call; the flag
// makes sure the raycaster is added once.
void Physics2DSystem::InstallRaycaster() {
  if (installed_ || !world) return;
  installed_ = true;
  world->Sys<InputSystem>()->AddRaycaster(raycaster_);
}

// Inserts in serial order and ignores a collider already present. FixedStep depends on this order
// for its pair keys.
void Physics2DSystem::Register(Collider2D* c) {
  InstallRaycaster();
  auto it = std::lower_bound(colliders_.begin(), colliders_.end(), c,
                             [](Collider2D* a, Collider2D* b) { return a->serial() < b->serial(); });
  if (it != colliders_.end() && *it == c) return;
  colliders_.insert(it, c);
}

void Physics2DSystem::Unregister(Collider2D* c) {
  std::erase(colliders_, c);
  // Contacts end at once: the collider may be freed before the next step.
  std::vector<Contact> ended;
  // The records are taken out before anyone is told, since a handler may disable another collider
  // and enter this method again.
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->second.a == c || it->second.b == c) {
      ended.push_back(it->second);
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
  // Exits that FixedStep has found but not yet told have already left `contacts_`, so they are
  // gathered here, and each is told once.
  for (auto it = pendingExits_.begin(); it != pendingExits_.end();) {
    if (it->a == c || it->b == c) {
      ended.push_back(*it);
      it = pendingExits_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Contact& k : ended) Notify(k, &Component::OnTriggerExit2D);
}

void Physics2DSystem::Notify(const Contact& k, void (Component::*hook)(Collider2D*)) {
  SendTo(k.a, k.b, hook);
  SendTo(k.b, k.a, hook);
}

void Physics2DSystem::FixedStep() {
  InstallRaycaster();
  // Destroyed colliders stay registered until the end of the frame but already count as gone.
  std::vector<Collider2D*> cs;
  for (Collider2D* c : colliders_)
    if (c->isActiveAndEnabled()) cs.push_back(c);
  std::vector<WorldShape> shapes;
  std::vector<Rect> boxes;
  shapes.reserve(cs.size());
  for (Collider2D* c : cs) {
    shapes.push_back(c->Shape());
    boxes.push_back(shape2d::Bounds(shapes.back()));
  }
  struct Found {
    Contact k;
    Ref<Collider2D> a, b;  // taken now: a handler may destroy either before it is told
  };
  std::map<PairKey, Found> now;
  for (size_t i = 0; i < cs.size(); ++i) {
    for (size_t j = i + 1; j < cs.size(); ++j) {
      Collider2D *a = cs[i], *b = cs[j];
      // A pair matters only when at least one side is a trigger.
      if (!a->isTrigger && !b->isTrigger) continue;
      if (a->gameObject() == b->gameObject()) continue;  // an object never touches itself
      if (!boxes[i].Overlaps(boxes[j]) || !shape2d::Overlap(shapes[i], shapes[j])) continue;
      // `cs` is in serial order and j > i, so the lower serial comes first and a pair has the same
      // key in each step.
      now[{a->serial(), b->serial()}] = Found{{a, b}, a, b};
    }
  }
  // Only pairs whose enter was told are in contacts_, so an exit never comes without an enter.
  std::vector<Contact> exits;
  std::map<PairKey, Contact> kept;
  for (auto& [key, k] : contacts_) {
    if (now.count(key))
      kept[key] = k;
    else
      exits.push_back(k);
  }
  // Replaced before any exit is told, so a handler that disables a collider makes Unregister work
  // on current contacts.
  contacts_ = std::move(kept);

  // Kept in a member so that a collider disabled by an earlier handler is told at once,
  // while its pointer is still good.
  pendingExits_ = std::move(exits);
  while (!pendingExits_.empty()) {
    Contact k = pendingExits_.front();
    // Taken off before the call, as Unregister may edit this list during it; for the same reason
    // the loop restarts from the front and holds no iterator.
    pendingExits_.erase(pendingExits_.begin());
    Notify(k, &Component::OnTriggerExit2D);
  }
  for (auto& [key, f] : now) {
    // Looked up afresh for each pair. If an earlier handler disabled a collider and enabled it
    // again, its contact is gone and the pair is told enter, not stay.
    if (auto it = contacts_.find(key); it != contacts_.end()) {
      // A copy, because the first side's handler may cause the entry to be erased before the
      // second side is told.
      Contact k = it->second;
      Notify(k, &Component::OnTriggerStay2D);
      continue;
    }
    // A handler may have disabled or destroyed one of them since the overlap was found.
    if (!f.a || !f.b || !f.a->isActiveAndEnabled() || !f.b->isActiveAndEnabled()) continue;
    // Recorded before the call, so that if the enter handler disables either collider, Unregister
    // finds the contact and sends the matching exit.
    contacts_[key] = f.k;
    Notify(f.k, &Component::OnTriggerEnter2D);
  }
}

}  // namespace zs
