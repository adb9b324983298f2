/*
 * Checks local and world placement of transforms and rect transforms against values worked out by
 * hand or composed afresh. The first tests set a parent and a child and compare positions, sizes
 * and inverse points with fixed numbers. The cache tests read a world matrix first so that it is
 * stored, change something above it, and read again. ChainMatrix supplies the expected matrix from
 * local values alone, so a stale stored matrix shows up as a difference. A World has to exist
 * before objects are created, since GameObject::Create takes no world argument.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace zs;

static void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ParentChainRotationAndScale) {
  World w;
  auto* p = GameObject::Create("P");
  p->transform()->localPosition({10, 0, 0});
  p->transform()->localEulerAngles({0, 0, 90});
  p->transform()->localScale({2, 2, 1});
  auto* c = GameObject::Create("C", p->transform());
  c->transform()->localPosition({1, 0, 0});
  // The local offset is scaled, then turned, then moved: (1,0) becomes (2,0), then (0,2), then
  // (10,2).
  ExpectNear(c->transform()->position(), {10, 2, 0});
  // Setting the world position runs the chain backwards: (0,0) minus (10,0) is (-10,0), turned by
  // -90 degrees gives (0,10), divided by scale 2 gives (0,5).
  c->transform()->position({0, 0, 0});
  ExpectNear(c->transform()->localPosition(), {0, 5, 0});
  ExpectNear(p->transform()->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPosition) {
  World w;
  auto* p = GameObject::Create("P");
  p->transform()->localPosition({5, 5, 0});
  auto* c = GameObject::Create("C");
  c->transform()->localPosition({1, 1, 0});
  // By default SetParent keeps the world position and recomputes the local one: (1,1) - (5,5) =
  // (-4,-4). With false, below, the local value stays and the world position changes instead.
  c->transform()->SetParent(p->transform());
  ExpectNear(c->transform()->position(), {1, 1, 0});
  ExpectNear(c->transform()->localPosition(), {-4, -4, 0});
  c->transform()->SetParent(nullptr, false);
  ExpectNear(c->transform()->position(), {-4, -4, 0});
}

TEST(RectTransform, AnchorsAndPivot) {
  World w;
  auto* root = GameObject::Create("Canvas", nullptr, true);
  root->rectTransform()->sizeDelta({1024, 768});
  auto* corner = GameObject::Create("TopRight", root->transform(), true);
  auto* rt = corner->rectTransform();
  rt->anchorMin({1, 1});
  rt->anchorMax({1, 1});
  rt->pivot({1, 1});
  rt->sizeDelta({100, 50});
  rt->anchoredPosition({-10, -10});
  // Local positions count from the parent's centre, so its top right corner is (512,384). The
  // pivot sits 10 inside that corner; with the pivot as the reference point, the 100x50 size does
  // not enter the result.
  ExpectNear(rt->localPosition(), {512 - 10, 384 - 10, 0});
  auto* stretch = GameObject::Create("Stretch", root->transform(), true);
  auto* st = stretch->rectTransform();
  st->anchorMin({0, 0});
  st->anchorMax({1, 1});
  st->sizeDelta({-20, -20});
  // With stretched anchors the size is the anchored part of the parent plus sizeDelta: 1024 - 20
  // and 768 - 20. Floats near 2028 are about 1.2e-4 apart, so the tolerance here is wider than the
  // one in ExpectNear.
  EXPECT_NEAR(st->size().x, 1004, 1e-3);
  EXPECT_NEAR(st->size().y, 748, 1e-3);
  root->rectTransform()->sizeDelta({2048, 768});
  EXPECT_NEAR(st->size().x, 2028, 1e-3);
  ExpectNear(rt->localPosition(), {1024 - 10, 384 - 10, 0});
}

// ---- cached world matrices ----
namespace {
// The uncached answer: the parent chain composed from the local values, as it stands now.
Affine ChainMatrix(const Transform* t) {
  Affine m = t->LocalMatrix();
  // Each parent goes on the left, so a point passes through the child's local matrix first and the
  // root's last.
  for (const Transform* p = t->parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
  return m;
}

void ExpectSameMatrix(const Transform* t, const char* what) {
  SCOPED_TRACE(what);
  // Reading WorldMatrix also fills the cache, so a call before a change is what gives the later
  // call something stale to catch.
  Affine got = t->WorldMatrix(), want = ChainMatrix(t);
  for (auto [g, w] : {std::pair{got.a, want.a},
                      {got.b, want.b},
                      {got.c, want.c},
                      {got.d, want.d},
                      {got.tx, want.tx},
                      {got.ty, want.ty},
                      {got.tz, want.tz},
                      {got.sz, want.sz}})
    EXPECT_NEAR(g, w, 1e-4f);
  ExpectNear(t->position(), {want.tx, want.ty, want.tz});
}

// A -> B -> C and a second root O, each placed, turned and scaled differently.
struct Chain {
  // Members are initialised in declaration order: the world must come before the objects, and each
  // parent before its child.
  World w;
  Transform* a = Make("A", nullptr, {3, 1, 0}, 30, {2, 2, 1});
  Transform* b = Make("B", a, {1, 2, 0}, 45, {1, 0.5f, 1});
  Transform* c = Make("C", b, {0, 4, 1}, -10, {1, 1, 1});
  Transform* o = Make("O", nullptr, {-7, 5, 0}, 90, {3, 3, 1});
  static Transform* Make(const char* name, Transform* parent, Vec3 pos, float deg, Vec3 scale) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->localPosition(pos);
    t->localEulerAngles({0, 0, deg});
    t->localScale(scale);
    return t;
  }
};
}  // namespace

TEST(TransformCache, FollowsEveryChangeAboveIt) {
  struct Case {
    const char* what;
    void (*change)(Chain&);
  };
  const Case cases[] = {
      {"root moved",
       [](Chain& k) {
         k.a->localPosition({-2, 8, 0});
       }},
      {"root turned",
       [](Chain& k) {
         k.a->localEulerAngles({0, 0, 170});
       }},
      {"root scaled",
       [](Chain& k) {
         k.a->localScale({0.5f, 4, 1});
       }},
      {"parent placed in world",
       [](Chain& k) {
         k.b->position({10, 10, 0});
       }},
      {"parent turned in world",
       [](Chain& k) {
         k.b->eulerAngles({0, 0, 5});
       }},
      {"reparented, world kept", [](Chain& k) { k.c->SetParent(k.o); }},
      {"parent reparented, local kept", [](Chain& k) { k.b->SetParent(k.o, false); }},
      {"parent made a root", [](Chain& k) { k.b->SetParent(nullptr, false); }},
      {"moved to root, then the old parent moved",
       [](Chain& k) {
         // C keeps its world place as a root, so its chain is now its own local matrix and moving
         // B must not reach it.
         k.c->SetParent(nullptr);
         k.b->localPosition({50, 0, 0});
       }},
      {"grandparent moved twice between reads",
       [](Chain& k) {
         // The read between the two moves stores a fresh matrix again, so the second move has to
         // invalidate it a second time.
         k.a->localPosition({1, 1, 0});
         (void)k.c->WorldMatrix();
         k.a->localPosition({9, -3, 0});
       }},
  };
  for (const Case& cs : cases) {
    // A new chain for each case, so no change carries over into the next.
    Chain k;
    ExpectSameMatrix(k.c, "before");  // caches A, B and C
    cs.change(k);
    ExpectSameMatrix(k.c, cs.what);
    ExpectSameMatrix(k.b, cs.what);
  }
}

TEST(TransformCache, ChildOfADestroyedParentComputesFromWhatRemains) {
  // A child moved out of a parent that is then destroyed keeps no trace of it.
  Chain k;
  ExpectSameMatrix(k.c, "before");
  // C leaves B before B is destroyed, and the step lets the destruction take effect before C is
  // read again.
  k.c->SetParent(k.o, false);
  Destroy(k.b->gameObject());
  k.w.Step(1.f / 60);
  ExpectSameMatrix(k.c, "after the old parent is gone");
  k.o->localPosition({0, 0, 0});
  ExpectSameMatrix(k.c, "new parent moved");
}

TEST(TransformCache, RectChildrenFollowTheParentsSize) {
  World w;
  auto* canvas = GameObject::Create("Canvas", nullptr, true)->rectTransform();
  canvas->sizeDelta({800, 600});
  auto* corner = GameObject::Create("Corner", canvas, true)->rectTransform();
  corner->anchorMin({1, 1});
  corner->anchorMax({1, 1});
  auto* dot = GameObject::Create("Dot", corner, true)->transform();
  // The top right corner of 800x600 is (400,300) from the centre. This read also stores Dot's
  // matrix before the resize; at width 1000 the corner lies at 500.
  ExpectNear(dot->position(), {400, 300, 0});
  canvas->sizeDelta({1000, 600});  // moves Corner through its anchors, not through a setter
  ExpectNear(dot->position(), {500, 300, 0});
  ExpectSameMatrix(dot, "after resize");
}
