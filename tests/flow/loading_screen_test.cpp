// Threats travelling their paths, built in code on a plain UI tree.
#include "flow/loading_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/ui/graphic.h"
#include "tests/support/test_world.h"

using namespace zs;
using Threat = CLoadingThreatController;

namespace {

// Builds the tree Threat > Controller > WaterChunk > WaterCover, with the threat on Controller,
// and keeps a copy of the path to compare positions against. It creates game objects in its
// constructor, so a TestWorld must exist first.
struct ThreatRig {
  Threat* threat = nullptr;
  RectTransform* water = nullptr;
  std::vector<Vec2> path;

  // The points are moved into path, so the body reads path and must not touch the emptied
  // parameter.
  ThreatRig(Threat::ThreatType type, Threat::MovementType move, std::vector<Vec2> points) : path(std::move(points)) {
    GameObject* holder = GameObject::Create("Threat", nullptr, true);
    GameObject* ctrl = GameObject::Create("Controller", holder->transform(), true);
    ctrl->SetActive(false);  // fields first, then its creation
    GameObject* chunk = GameObject::Create("WaterChunk", ctrl->transform(), true);
    chunk->AddComponent<Image>();
    GameObject::Create("WaterCover", chunk->transform(), true)->AddComponent<Image>();
    // An offset of its own lets the tests notice water that fails to follow the threat or to
    // return to its place.
    chunk->rectTransform()->anchoredPosition({0, -40});
    threat = ctrl->AddComponent<Threat>();
    threat->m_ThreatType = type;
    threat->m_MovementType = move;
    threat->m_MovementSpeed = 600;
    // The controller already stands on the first point when activation runs its creation. The path
    // itself arrives only afterwards through SetPathPoints, so creation has to manage without one.
    ctrl->rectTransform()->anchoredPosition(path.front());
    ctrl->SetActive(true);
    threat->SetPathPoints(path);
    // The rig never assigns this field. The threat finds the WaterChunk child itself, so it can be
    // read only after the activation above.
    water = threat->m_WaterChunkRectTrans.get();
  }
  Vec2 pos() const { return threat->m_ThreatRectTrans->anchoredPosition(); }
  /// Indices of the path points the threat stands on, in the order it reaches them.
  std::vector<int> Visits(test::TestWorld& tw, int frames) {
    std::vector<int> out;
    for (int f = 0; f < frames; ++f) {
      for (int i = 0; i < int(path.size()); ++i)
        if ((pos() - path[size_t(i)]).SqrLength() <= 4 && (out.empty() || out.back() != i)) out.push_back(i);
      tw.Step(1);
    }
    return out;
  }
};

const std::vector<Vec2> kLine = {{0, 0}, {100, 0}, {200, 0}};

}  // namespace

TEST(LoadingThreat, YoyoGoesBackAndForthAndTheFinsWaterKeepsItsOrientation) {
  test::TestWorld tw;
  ThreatRig fin(Threat::ThreatType::Dorsal_Fin, Threat::MovementType::Yoyo, kLine);
  // The fin's water left the fin so that it does not turn with it.
  ASSERT_NE(fin.water, nullptr);
  // The water is now a sibling of the controller under the holder. Both anchored positions are
  // therefore measured in the same parent, which makes the gap below a plain subtraction.
  EXPECT_EQ(fin.water->parent(), fin.threat->transform()->parent());
  Vec2 gap = fin.water->anchoredPosition() - fin.pos();

  // It first rises (0.35 s) and only then swims.
  tw.StepSeconds(0.3f);
  // The checks at 0.3 and 0.4 seconds lie on either side of the end of the rise: exactly on the
  // first point before it, with m_StartMovement set after it.
  EXPECT_EQ(fin.pos(), kLine[0]);
  EXPECT_FALSE(fin.threat->m_StartMovement);
  tw.StepSeconds(0.1f);
  EXPECT_TRUE(fin.threat->m_StartMovement);

  bool turnedLeft = false;
  std::vector<int> visits = {0};  // it stood on the first point until it began to swim
  // Records visits as ThreatRig::Visits does, but inline, because the scale and the gap to the
  // water must be checked in the same frames.
  for (int f = 0; f < 300; ++f) {
    for (int i = 0; i < 3; ++i)
      if ((fin.pos() - kLine[size_t(i)]).SqrLength() <= 4 && (visits.empty() || visits.back() != i))
        visits.push_back(i);
    // A negative x scale is how the fin faces left. The water must keep a positive one and the
    // same gap throughout, so it follows the fin without being mirrored.
    if (fin.threat->transform()->localScale().x < 0) turnedLeft = true;
    EXPECT_GT(fin.water->localScale().x, 0);
    Vec2 g = fin.water->anchoredPosition() - fin.pos();
    EXPECT_NEAR(g.x, gap.x, 0.01f);
    EXPECT_NEAR(g.y, gap.y, 0.01f);
    tw.Step(1);
  }
  ASSERT_GE(visits.size(), 6u);
  // Each end appears once per turn, between two visits to point 1. A threat that looped would show
  // 0, 1, 2, 0 instead.
  EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 6), (std::vector<int>{0, 1, 2, 1, 0, 1}));
  EXPECT_TRUE(turnedLeft);
}

// A bent path (right, straight up, up-left): a yoyo threat travels each leg on the line between
// its two points, turns back only at the ends, and faces its way of travel by mirroring (never
// turning upside down). Straight up or down counts as facing right.
TEST(LoadingThreat, YoyoOnABentPathKeepsToItsLegsAndFacesItsWayOutAndBack) {
  test::TestWorld tw;
  // Leg lengths are no multiple of a frame's step, so each leg ends exactly on its point.
  const std::vector<Vec2> bent = {{0, 0}, {125, 0}, {125, 95}, {65, 155}};
  ThreatRig shark(Threat::ThreatType::Hungry_Shark, Threat::MovementType::Yoyo, bent);
  struct Leg {
    int from, to;
    bool facesRight;
  };
  // Facing follows the sign of the x change. Leg 2 to 3 goes from 125 to 65 and faces left, and
  // its return faces right. Leg 1 to 2 keeps x at 125, so it counts as right in both directions.
  // The seventh leg proves that the threat turns at point 0 too.
  const Leg legs[] = {{0, 1, true}, {1, 2, true}, {2, 3, false},  // out
                      {3, 2, true}, {2, 1, true}, {1, 0, false},  // back
                      {0, 1, true}};                              // and out again
  // Distance from p to the leg as a segment, not as an endless line. The clamp makes overshooting
  // an end count: on the first leg, p = (130, 0) gives t = 1.04, cut to 1, so the distance is 5
  // rather than 0. The two points must differ, or the division is by zero.
  auto offLeg = [&](Vec2 p, const Leg& leg) {
    Vec2 a = bent[size_t(leg.from)], ab = bent[size_t(leg.to)] - a;
    float t = std::clamp(Vec2::Dot(p - a, ab) / ab.SqrLength(), 0.f, 1.f);
    return (p - (a + ab * t)).Length();
  };
  size_t leg = 0;
  int frames = 0;
  // The limit of 600 frames turns a threat that gets stuck into a failure of the last check
  // instead of an endless loop.
  for (; leg < std::size(legs) && frames < 600; ++frames) {
    Vec2 before = shark.pos();
    tw.Step(1);
    Vec2 now = shark.pos();
    if (now == before) continue;  // standing on a point while it picks the next
    const Leg& l = legs[leg];
    SCOPED_TRACE(testing::Message() << "leg " << l.from << "->" << l.to << " at (" << now.x << ", " << now.y << ")");
    EXPECT_LT(offLeg(now, l), 0.01f);
    Vec3 scale = shark.threat->transform()->localScale();
    EXPECT_EQ(scale.x > 0, l.facesRight);
    // Mirroring may flip the sign of x but not its size, and the rotation checked below must stay
    // exactly zero, so turning the threat to face left would fail.
    EXPECT_EQ(std::fabs(scale.x), 1.f);
    EXPECT_GT(scale.y, 0.f);
    EXPECT_EQ(shark.threat->transform()->localEulerAngles().z, 0.f);
    // The leg advances only after the checks, so the frame that arrives at a point is still judged
    // by the leg it completes.
    if ((now - bent[size_t(l.to)]).SqrLength() <= 4) ++leg;
  }
  EXPECT_EQ(leg, std::size(legs)) << "after " << frames << " frames";
}

TEST(LoadingThreat, OnceStopsAtTheEndAndRestartsWhenShownAgain) {
  test::TestWorld tw;
  ThreatRig shark(Threat::ThreatType::Hungry_Shark, Threat::MovementType::Once, kLine);
  Vec2 waterStart = shark.water->anchoredPosition();
  // The list ends at 2 although frames may remain: once at the end, the threat neither turns nor
  // starts over.
  EXPECT_EQ(shark.Visits(tw, 120), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(shark.pos(), kLine[2]);

  shark.threat->EnableGO(false);
  // activeInHierarchy is false whether the water itself or one of its parents was switched off, so
  // the test doesn't depend on which of them EnableGO hides.
  EXPECT_FALSE(shark.water->gameObject()->activeInHierarchy());
  shark.threat->EnableGO(true);
  // No frame is stepped between showing the threat and these checks, so EnableGO itself must
  // restore position, water and index at once. The second round of visits then proves that the
  // whole trip runs again.
  EXPECT_EQ(shark.pos(), kLine[0]);
  EXPECT_EQ(shark.water->anchoredPosition(), waterStart);
  EXPECT_EQ(shark.threat->m_PathPointIndex, 0);
  EXPECT_EQ(shark.Visits(tw, 120), (std::vector<int>{0, 1, 2}));
}

TEST(LoadingThreat, ContinuousLoopsAndResumesWhereItWas) {
  test::TestWorld tw;
  ThreatRig shark(Threat::ThreatType::Tentacle, Threat::MovementType::Continuous, {{0, 0}, {100, 0}, {50, 80}});
  std::vector<int> visits = shark.Visits(tw, 90);
  ASSERT_GE(visits.size(), 7u);
  // After the last point comes point 0 directly, not point 1 as in a yoyo.
  EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  tw.Step(5);
  Vec2 before = shark.pos();
  shark.threat->EnableGO(false);
  shark.threat->EnableGO(true);
  // Exact equality: hiding and showing leaves a continuous threat where it was, while one that
  // moves once goes back to its first point.
  EXPECT_EQ(shark.pos(), before);
}

TEST(LoadingThreat, WaterColourTakesTheCoverToo) {
  test::TestWorld tw;
  ThreatRig shark(Threat::ThreatType::Hungry_Shark, Threat::MovementType::Once, kLine);
  shark.threat->SetWaterChunkColor(Color(1, 0, 0, 1));
  // The rig sets neither image field, so this also shows that the threat found both images in its
  // children.
  EXPECT_EQ(shark.threat->m_WaterChunkImg->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(shark.threat->m_WaterCoverImg->color(), Color(1, 0, 0, 1));
}

TEST(LoadingThreat, AMovementTypeOutsideTheListIsReportedAndNeverReadsPastThePath) {
  // One value just past the list, one well past it and one below it, so a check of the upper bound
  // alone would not pass.
  for (int bad : {3, 7, -1}) {
    SCOPED_TRACE(bad);
    test::TestWorld tw;
    ThreatRig shark(Threat::ThreatType::Hungry_Shark, Threat::MovementType(bad), kLine);
    // No frame has been stepped yet, so the error must already come from building the rig. Its
    // text has to name the object's path and the raw number.
    std::vector<std::string> errors = tw.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Threat/Controller"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("m_MovementType " + std::to_string(bad)), std::string::npos) << errors[0];
    // Many frames, and an index already past the end: it stays put.
    shark.threat->m_PathPointIndex = 5;
    // kLine has indices 0 to 2, so using index 5 would read outside it. The error count must also
    // still be 1 after 120 frames: the report is not repeated.
    tw.Step(120);
    EXPECT_EQ(shark.pos(), kLine[0]);
    EXPECT_EQ(tw.Errors().size(), 1u);
  }
}

namespace {
// Boat_5 is the only skin besides default, so any other pick has to fall back. The animations are
// empty because they only need to be found by name.
const char* kOnlyBoat5 = R"({
  "skeleton": {"spine": "4.2.40"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "Loading_Quelo/Effect_Nuoc2", "bone": "root", "attachment": "wave"}],
  "skins": [
    {"name": "default", "attachments": {"Loading_Quelo/Effect_Nuoc2": {"wave": {"width": 10, "height": 10}}}},
    {"name": "Boat_5", "attachments": {}}
  ],
  "animations": {"Bot_Swim": {}, "Bot_Swim_Scare": {}}
})";
}  // namespace

TEST(LoadingChar, MissingSkinsFallBackToBoat5AndAnimationsPlayOnTrackZero) {
  test::TestWorld tw;
  std::string err;
  auto data = SkeletonJson::Read(kOnlyBoat5, nullptr, "boat.json", &err);
  ASSERT_TRUE(data) << err;
  GameObject* mainChar = GameObject::Create("MainChar", nullptr, true);
  mainChar->SetActive(false);
  auto* graphic = GameObject::Create("Marlowin", mainChar->transform(), true)->AddComponent<SkeletonGraphic>();
  auto* ch = mainChar->AddComponent<CLoadingCharController>();
  // The character is activated before the graphic has any skeleton data, so its creation must not
  // depend on it. The check below shows that it picked up the graphic from its child, as the test
  // never assigns it.
  mainChar->SetActive(true);
  graphic->InitializeWith(data);
  ASSERT_EQ(ch->m_SkeGraphic.get(), graphic);
  // The choice is random, so one call could hit Boat_5 by luck; twenty make a missing fallback
  // likely to show.
  for (int i = 0; i < 20; ++i) {
    ch->RandomSkin();
    ASSERT_NE(graphic->skeleton()->skin(), nullptr);
    EXPECT_EQ(graphic->skeleton()->skin()->name, "Boat_5");
  }
  ch->ChangeAnim(ENumCollection::MarlowinAnim::Bot_Swim_Scare, true);
  ASSERT_NE(graphic->state()->GetCurrent(0), nullptr);
  EXPECT_EQ(graphic->state()->GetCurrent(0)->animationName(), "Bot_Swim_Scare");
  EXPECT_TRUE(graphic->state()->GetCurrent(0)->loop);
  EXPECT_TRUE(tw.Errors().empty());

  // Without its graphic the character does nothing.
  auto* lone = GameObject::Create("Lonely")->AddComponent<CLoadingCharController>();
  // No check follows these calls. The test passes if they return, since using the missing graphic
  // would crash the run.
  lone->RandomSkin();
  lone->ChangeAnim(ENumCollection::MarlowinAnim::Bot_Swim, true);
}
