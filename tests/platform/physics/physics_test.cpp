// 2D colliders: shape tests under transforms, queries, the z ray, trigger contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics2d.h"

using namespace zs;

namespace {
// One list for all recorders, so the tests also check the order of calls across objects.
std::vector<std::string> g_contacts;

// The receiver comes first: "Zone.enter:Ball" means Zone was told that Ball entered.
class ContactRecorder : public Component {
 public:
  void OnTriggerEnter2D(Collider2D* o) override { g_contacts.push_back(GetName() + ".enter:" + o->GetName()); }
  void OnTriggerStay2D(Collider2D* o) override { g_contacts.push_back(GetName() + ".stay:" + o->GetName()); }
  void OnTriggerExit2D(Collider2D* o) override { g_contacts.push_back(GetName() + ".exit:" + o->GetName()); }
};

using Contacts = std::vector<std::string>;

// Each test gets its own world, but `g_contacts` is global and has to be emptied here.
class Physics2DTest : public ::testing::Test {
 protected:
  Physics2DTest() { g_contacts.clear(); }
  // A box keeps its default size unless the test sets one; the query tests count on 1 x 1, with
  // edges 0.5 from the centre.
  template <class C = BoxCollider2D>
  C* Make(const std::string& name, Vec3 pos) {
    auto* go = GameObject::Create(name);
    go->transform()->position(pos);
    return go->AddComponent<C>();
  }
  /// One frame of 0.02 s: exactly one fixed step.
  void FixedFrame() { w.Step(0.02f); }
  World w;
};
}  // namespace

TEST_F(Physics2DTest, RotatedAndScaledBoxHitsItsTrueShape) {
  // A 200x20 bar turned 45 degrees: its bounds cover points its shape does not.
  auto* bar = Make("Bar", {0, 0, 0});
  bar->size = {200, 20};
  bar->transform()->localEulerAngles({0, 0, 45});
  struct Case {
    Vec2 p;
    bool inside;
  };
  // Both {60, 60} and {60, -60} are about 84.9 from the centre, but the first lies along the bar
  // (half length 100) and the second across it (half width 10). {70, 0} is within the bounds yet
  // about 49.5 off the bar's axis.
  const Case cases[] = {{{60, 60}, true}, {{-60, -60}, true}, {{0, 0}, true}, {{60, -60}, false}, {{70, 0}, false}};
  for (const Case& c : cases) EXPECT_EQ(bar->OverlapPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
  Rect b = bar->bounds();
  // At 45 degrees both half sizes project onto x by the same factor: 110 * 0.7071 is about 77.8.
  float half = (100 + 10) * std::sqrt(0.5f);
  EXPECT_NEAR(b.x, -half, 1e-3f);
  EXPECT_NEAR(b.w, 2 * half, 1e-3f);

  // Offset and parent scale move and stretch the box.
  auto* parent = GameObject::Create("P");
  parent->transform()->localScale({2, 3, 1});
  parent->transform()->position({1000, 0, 0});
  auto* box = GameObject::Create("B", parent->transform())->AddComponent<BoxCollider2D>();
  box->size = {10, 10};
  box->offset = {10, 0};
  // The parent scales the offset too: the centre is at 1000 + 10 * 2 = 1020 and the width is 20,
  // so x runs from 1010 to 1030. The height is 10 * 3 = 30, so y reaches 15.
  Rect bb = box->bounds();
  EXPECT_NEAR(bb.x, 1010, 1e-3f);
  EXPECT_NEAR(bb.w, 20, 1e-3f);
  EXPECT_NEAR(bb.h, 30, 1e-3f);
  EXPECT_TRUE(box->OverlapPoint({1029, 14}));
  EXPECT_FALSE(box->OverlapPoint({1009, 0}));
}

TEST_F(Physics2DTest, CircleRadiusFollowsTheLargerScale) {
  auto* c = Make<CircleCollider2D>("C", {0, 0, 0});
  c->radius = 10;
  // The factor 3 wins on both axes: the radius is 30, so {0, 29} is inside although the y scale
  // alone would give 20.
  c->transform()->localScale({3, -2, 1});
  EXPECT_TRUE(c->OverlapPoint({29, 0}));
  EXPECT_TRUE(c->OverlapPoint({0, 29}));
  EXPECT_FALSE(c->OverlapPoint({31, 0}));
  Rect b = c->bounds();
  EXPECT_NEAR(b.w, 60, 1e-4f);
}

TEST_F(Physics2DTest, QueriesReturnTopmostFirstAndSkipDisabled) {
  auto* back = Make("Back", {0, 0, 5});
  auto* front = Make("Front", {0, 0, -5});
  auto* mid1 = Make("Mid1", {0, 0, 0});
  auto* mid2 = Make("Mid2", {0, 0, 0});
  // At z -9 this would come first in every result if disabled colliders were not skipped.
  auto* off = Make("Off", {0, 0, -9});
  off->enabled(false);
  // Smaller z is nearer the top. At equal z the later one wins, so Mid2 comes before Mid1.
  std::vector<Collider2D*> want = {front, mid2, mid1, back};
  EXPECT_EQ(Physics2D::OverlapPointAll({0.2f, 0.2f}), want);
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), front);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);

  // Circle query: touches the box edge at x = 0.5 + 1.
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 1.01f), front);
  // From x = 1.5 a radius of 0.9 reaches only 0.6, short of the edge at 0.5; 1.01 reaches 0.49.
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 0.9f), nullptr);
  // Rotated box against a circle near its corner region.
  mid1->transform()->localEulerAngles({0, 0, 45});
  mid1->transform()->position({10, 0, 0});
  EXPECT_EQ(Physics2D::OverlapCircleAll({10.5f, 0.5f}, 0.05f), std::vector<Collider2D*>{});  // outside the diamond
  // The diamond's edge is about 0.207 from this point (0.707 along the diagonal less 0.5 per axis,
  // measured straight), so 0.05 misses and 0.3 hits.
  EXPECT_EQ(Physics2D::OverlapCircleAll({10.5f, 0.5f}, 0.3f), std::vector<Collider2D*>{mid1});
}

TEST_F(Physics2DTest, RayAlongZHitsTheNearestColliderAhead) {
  auto* near = Make("Near", {0, 0, 0});
  auto* far = Make("Far", {0, 0, 10});
  Make("Behind", {0, 0, -20});
  auto hit = Physics::Raycast({0.1f, 0.1f, -10}, {0, 0, 1}, 1000);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  // The distance runs from the ray's start at z -10 to the collider's plane at z 0.
  EXPECT_FLOAT_EQ(hit->distance, 10);
  EXPECT_EQ(hit->point, Vec3(0.1f, 0.1f, 0));

  near->enabled(false);
  hit = Physics::Raycast({0.1f, 0.1f, -10}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
  // With Near disabled the next plane is Far's, 20 away, beyond the reach of 15.
  EXPECT_FALSE(Physics::Raycast({0.1f, 0.1f, -10}, {0, 0, 1}, 15));  // out of reach
  EXPECT_FALSE(Physics::Raycast({3, 3, -10}, {0, 0, 1}));            // misses every box
  EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {1, 0, 0}));            // parallel to the planes
}

TEST_F(Physics2DTest, TriggerEnterStayExitAsObjectsMove) {
  auto* zone = Make("Zone", {0, 0, 0});
  // Only the zone is a trigger, yet both sides are told of the contact.
  zone->isTrigger = true;
  zone->size = {10, 10};
  zone->gameObject()->AddComponent<ContactRecorder>();
  auto* ball = Make<CircleCollider2D>("Ball", {20, 0, 0});
  ball->radius = 1;
  ball->gameObject()->AddComponent<ContactRecorder>();

  FixedFrame();
  EXPECT_EQ(g_contacts, Contacts{});
  // The ball now spans x 4.5 to 6.5 and the zone ends at 5. The first frame gives the enter, the
  // second the stay.
  ball->transform()->position({5.5f, 0, 0});  // circle reaches the edge at x = 5
  FixedFrame();
  FixedFrame();
  ball->transform()->position({20, 0, 0});
  FixedFrame();
  // One more frame after the exit shows that it is reported once and nothing follows.
  FixedFrame();
  EXPECT_EQ(g_contacts, Contacts({"Zone.enter:Ball", "Ball.enter:Zone", "Zone.stay:Ball", "Ball.stay:Zone",
                                  "Zone.exit:Ball", "Ball.exit:Zone"}));
}

TEST_F(Physics2DTest, ContactEndsAtOnceWhenAColliderGoesAway) {
  struct Case {
    const char* name;
    void (*end)(Collider2D* ball);
    Contacts want;  // after the enter
  };
  // A disabled collider leaves its object active, so both sides hear the exit. An object that is
  // deactivated or destroyed is not told, only the zone is.
  const Case cases[] = {
      {"collider disabled", [](Collider2D* b) { b->enabled(false); }, {"Zone.exit:Ball", "Ball.exit:Zone"}},
      {"object deactivated", [](Collider2D* b) { b->gameObject()->SetActive(false); }, {"Zone.exit:Ball"}},
      {"object destroyed", [](Collider2D* b) { Destroy(b->gameObject()); }, {"Zone.exit:Ball"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_contacts.clear();
    auto* zone = Make("Zone", {0, 0, 0});
    zone->isTrigger = true;
    zone->gameObject()->AddComponent<ContactRecorder>();
    // A Ref tests false once its object is destroyed, which the check below relies on to tell the
    // destroyed case from the other two.
    Ref<BoxCollider2D> ball = Make("Ball", {0, 0, 0});
    ball->gameObject()->AddComponent<ContactRecorder>();
    FixedFrame();
    ASSERT_EQ(g_contacts, Contacts({"Zone.enter:Ball", "Ball.enter:Zone"}));
    g_contacts.clear();
    c.end(ball.get());
    FixedFrame();  // destruction is flushed at the end of this frame
    FixedFrame();
    EXPECT_EQ(g_contacts, c.want);
    // Back (or anew): a fresh enter.
    if (ball) {
      g_contacts.clear();
      // Both switches are set whichever case ran, so one block undoes either ending.
      ball->enabled(true);
      ball->gameObject()->SetActive(true);
      FixedFrame();
      EXPECT_EQ(g_contacts, Contacts({"Zone.enter:Ball", "Ball.enter:Zone"}));
      Destroy(ball->gameObject());
    }
    // Destroyed and flushed by a frame, so the next round's ball meets only its own zone.
    Destroy(zone->gameObject());
    FixedFrame();
  }
}

TEST_F(Physics2DTest, NoContactWithoutATriggerOrWithinOneObject) {
  auto* a = Make("A", {0, 0, 0});
  a->gameObject()->AddComponent<ContactRecorder>();
  // B spans x 0 to 1 and A spans -0.5 to 0.5, so the boxes do overlap; there is no contact because
  // neither is a trigger.
  auto* b = Make("B", {0.5f, 0, 0});
  b->gameObject()->AddComponent<ContactRecorder>();
  auto* own = a->gameObject()->AddComponent<CircleCollider2D>();
  own->isTrigger = true;  // overlaps its own box: not a contact
  own->radius = 0.1f;
  // The circle then covers x -0.5 to -0.3, inside A's box and short of B's left edge at 0.
  own->offset = {-0.4f, 0};  // clear of B
  FixedFrame();
  EXPECT_EQ(g_contacts, Contacts{});
}

TEST_F(Physics2DTest, HandlerDisablingAColliderMidStepKeepsPairsConsistent) {
  // Zone's enter handler disables the second ball before its own enter is told: that pair
  // must not report enter after it already ended.
  auto* zone = Make("Zone", {0, 0, 0});
  zone->isTrigger = true;
  auto* b1 = Make("B1", {0, 0, 0});
  auto* b2 = Make("B2", {0, 0, 0});
  // Records on B2's side as well, so a stray enter or exit of the ended pair would show in the
  // list.
  b2->gameObject()->AddComponent<ContactRecorder>();
  struct Disabler : Component {
    Collider2D* victim = nullptr;
    void OnTriggerEnter2D(Collider2D* o) override {
      g_contacts.push_back("Zone.enter:" + o->GetName());
      // Runs while the step is still handing out enters: Zone and B1 have been told, Zone and B2
      // not yet. The victim is cleared afterwards so it is disabled only once.
      if (victim) victim->enabled(false);
      victim = nullptr;
    }
    void OnTriggerExit2D(Collider2D* o) override { g_contacts.push_back("Zone.exit:" + o->GetName()); }
  };
  zone->gameObject()->AddComponent<Disabler>()->victim = b2;
  (void)b1;
  FixedFrame();
  FixedFrame();
  // Nothing about B2 appears, not even an exit, as its enter was never told. B1 stays in contact
  // in the second frame, but Disabler has no stay handler to record it.
  EXPECT_EQ(g_contacts, Contacts({"Zone.enter:B1"}));
}
