// The dotted-line tracer on a small fixture (camera size 384 on 1024x768: one world unit a
// pixel): dot layout, the nearest-dot rule, the knife moving along one axis only, the glide
// back, the cutting sound stopping once the knife stands still, the hesitation demonstration,
// and lines traced with the finger. All input goes through the pointer path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_clip_data.h"
#include "cutting/anim_dot_ctr.h"
#include "cutting/check_cut_ctr.h"
#include "cutting/check_cut_manager.h"
#include "cutting/cut_fruits_ctr.h"
#include "cutting/knife_cooking_ctr.h"
#include "platform/audio/clip.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "tests/cutting/trace_lines.h"
#include "tests/support/test_world.h"

using namespace zs;

namespace {

/// Records what the tracer reports to the current controller.
class RecordCutCtr : public CutFruitsCtr {
 public:
  std::vector<std::string> cuts;
  void EndCut(const std::string& _Name) override { cuts.push_back(_Name); }
};

AudioClipPtr Tone(const std::string& name, double seconds) {
  const int n = int(seconds * 1000);
  auto c = AudioClip::Create(name, n, 1, 1000);
  c->SetData(std::vector<float>(size_t(n), 0.5f), 0);
  return c;
}

class Tracer : public ::testing::Test {
 protected:
  test::TestWorld tw{"tests/cutting/fixtures"};
  CheckCutManager* tracer = nullptr;
  KnifeCookingCtr* knife = nullptr;
  RecordCutCtr* ctr = nullptr;
  Transform* start = nullptr;
  Transform* end = nullptr;

  void SetUp() override {
    ASSERT_TRUE(tw->LoadSceneNow("TracerFixture"));
    AudioClipData::ST_Instance()->m_ListAudioClip = {Tone("Knife-Cut-One", 0.15), Tone("Knife-Cut-Apple", 0.2),
                                                     Tone("Knife-Cut-Fruit", 1.0), Tone("Rise-Up", 0.8)};
    ctr = GameObject::Create("Controller")->AddComponent<RecordCutCtr>();
    tw.Step();
    tracer = CheckCutManager::ST_Instance.get();
    knife = KnifeCookingCtr::ST_Instance.get();
    start = World::Get().Find("Line/Start")->transform();
    end = World::Get().Find("Line/End")->transform();
    ASSERT_TRUE(tracer && knife);
    ASSERT_EQ(CutFruitsCtr::ST_Instance.get(), ctr);
  }

  void Arm(Vec3 from, Vec3 to, bool vertical, float spacing = 80) {
    start->position(from);
    end->position(to);
    tracer->Init(start, end, spacing, vertical);
  }
  /// Arms and waits until the knife is armed (0.1 s a dot).
  void ArmAndWait(Vec3 from, Vec3 to, bool vertical) {
    Arm(from, to, vertical);
    tw.StepSeconds(0.1f * float(tracer->m_ListDot.size()) + 0.05f);
  }
  std::vector<float> DotCoords(bool y) const {
    std::vector<float> out;
    for (auto& d : tracer->m_ListDot) out.push_back(y ? d->transform()->position().y : d->transform()->position().x);
    return out;
  }
  /// The knife root, rounded to a hundredth (screen points carry float error).
  Vec3 KnifePos() const {
    Vec3 p = knife->transform()->position();
    auto r = [](float v) { return std::round(v * 100) / 100; };
    return {r(p.x), r(p.y), r(p.z)};
  }
  Vec2 Screen(Vec3 world) const { return Camera::main()->WorldToScreenPoint(world).xy(); }
  void Push(PointerOp op, Vec3 world) { tw->Sys<InputSystem>()->PushPointer(op, 0, Screen(world)); }
  /// One press at `from`, then one move a frame through `path`, still pressed.
  void PressAndMove(Vec3 from, const std::vector<Vec3>& path) {
    Push(PointerOp::Down, from);
    tw.Step();
    for (Vec3 p : path) {
      Push(PointerOp::Move, p);
      tw.Step();
    }
  }
  int Count(const std::string& needle) const { return trace_lines::Count(tw.Trace(), needle); }
};

const std::string kCutFruitStart = "\"ev\":\"sound\",\"clip\":\"Knife-Cut-Fruit\"";
const std::string kCutFruitStop = "\"ev\":\"sound_stop\",\"clip\":\"Knife-Cut-Fruit\"";
const std::string kRiseUp = "\"ev\":\"sound\",\"clip\":\"Rise-Up\"";

}  // namespace

TEST_F(Tracer, DotsAreLaidOutFromTheStartNeverOnTheEnd) {
  struct Case {
    const char* what;
    Vec3 from, to;
    bool vertical;
    std::vector<float> expected;  // y of vertical dots, x of horizontal ones
    float spacing = 80;
  };
  const Case cases[] = {
      {"vertical 300 to 0", {50, 300, 0}, {50, 0, 0}, true, {300, 220, 140, 60}},
      {"vertical ending on a multiple", {0, 240, 0}, {0, 0, 0}, true, {240, 160, 80}},
      {"vertical start below the end", {0, 0, 0}, {0, 300, 0}, true, {}},
      {"horizontal 0 to 250", {0, -40, 0}, {250, -40, 0}, false, {0, 80, 160, 240}},
      {"horizontal start right of the end", {100, 0, 0}, {0, 0, 0}, false, {}},
      {"spacing 0 (never reaching the end)", {0, 300, 0}, {0, 0, 0}, true, {300}, 0},
      {"spacing 100", {0, 300, 0}, {0, 0, 0}, true, {300, 200, 100}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arm(c.from, c.to, c.vertical, c.spacing);
    tw.Step();
    EXPECT_EQ(DotCoords(c.vertical), c.expected);
    for (size_t i = 0; i < tracer->m_ListDot.size(); ++i) {
      Vec3 p = tracer->m_ListDot[i]->transform()->position();
      EXPECT_FLOAT_EQ(c.vertical ? p.x : p.y, c.vertical ? c.from.x : c.from.y);
      auto* anim = tracer->m_ListDot[i]->GetComponent<AnimDotCtr>();
      ASSERT_NE(anim, nullptr);
      // The start dot has its own look, every other dot the ordinary one.
      EXPECT_EQ(anim->m_Skin0->activeSelf(), i == 0);
      EXPECT_EQ(anim->m_Skin1->activeSelf(), i != 0);
      EXPECT_EQ(anim->m_RdSkin0_1->color(), (Color{1, 0.5f, 0, 1}));
    }
  }
  // Each new line threw the old one's dots away: only the last line's are left.
  tw.Step();
  int dots = 0;
  World::Get().ForEachObject([&](GameObject* go) { dots += go->name().rfind("Dot", 0) == 0 && go->name() != "Dot"; });
  EXPECT_EQ(dots, int(tracer->m_ListDot.size()));
}

TEST_F(Tracer, DotsPopInOneByOneAndTheKnifeIsArmedAfterTheLast) {
  Arm({0, 300, 0}, {0, 0, 0}, true);
  GameObject* skin = knife->m_Skin.get();
  ASSERT_NE(skin, nullptr);
  auto shown = [&] {
    int n = 0;
    for (auto& d : tracer->m_ListDot) n += d->GetComponent<AnimDotCtr>()->p_IsShow ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 1);  // the first at once
  tw.StepSeconds(0.22f);
  EXPECT_EQ(shown(), 3);
  EXPECT_FALSE(skin->activeSelf());
  tw.StepSeconds(0.2f);  // 0.4 s after Init
  EXPECT_EQ(shown(), 4);
  EXPECT_TRUE(skin->activeSelf());
  EXPECT_TRUE(knife->m_Hand->activeSelf());
  EXPECT_EQ(KnifePos(), (Vec3{0, 300, 0}));
  EXPECT_FLOAT_EQ(knife->transform()->eulerAngles().z, 30);
  EXPECT_TRUE(tracer->m_IsUpdateDot);

  Arm({-200, 0, 0}, {200, 0, 0}, false);
  tw.StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(knife->transform()->eulerAngles().z, 120);
}

TEST_F(Tracer, NearestDotIsTheFirstStrictlySmallestDistance) {
  Arm({0, 300, 0}, {0, 0, 0}, true);  // dots at 300, 220, 140, 60
  struct Case {
    Vec3 p;
    int index;
  };
  const Case cases[] = {
      {{0, 400, 0}, 0},  {{0, 300, 0}, 0},  {{0, 260, 0}, 0} /* tie keeps the lower */, {{0, 259, 0}, 1},
      {{90, 150, 0}, 2}, {{0, -500, 0}, 3}, {{0, 140, 70}, 2} /* distance is 3D */,
  };
  for (const Case& c : cases) EXPECT_EQ(tracer->GetIndexActive(c.p), c.index) << c.p.x << "," << c.p.y;

  // One dot or none: always 0.
  Arm({0, 300, 0}, {0, 250, 0}, true);
  EXPECT_EQ(tracer->m_ListDot.size(), 1u);
  EXPECT_EQ(tracer->GetIndexActive({0, -1000, 0}), 0);
}

TEST_F(Tracer, KnifeFollowsThePointerAlongTheLineAxisOnly) {
  ArmAndWait({0, 300, 0}, {0, 0, 0}, true);
  // Sideways only: nothing moves, nothing completes.
  PressAndMove({0, 300, 0}, {{25, 300, 0}, {-25, 300, 0}, {20, 300, 0}});
  EXPECT_TRUE(tracer->m_IsDag);
  EXPECT_EQ(KnifePos(), (Vec3{0, 300, 0}));
  // Down and sideways: only y follows, by the pointer's own movement.
  Push(PointerOp::Move, {60, 250, 0});
  tw.Step();
  EXPECT_EQ(KnifePos(), (Vec3{0, 250, 0}));
  Push(PointerOp::Move, {-30, 200, 0});
  tw.Step();
  EXPECT_EQ(KnifePos(), (Vec3{0, 200, 0}));
  EXPECT_TRUE(ctr->cuts.empty());
  // Passed dots are hidden, the others still shown.
  std::vector<bool> shown;
  for (auto& d : tracer->m_ListDot) shown.push_back(d->GetComponent<AnimDotCtr>()->p_IsShow);
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true}));

  // A horizontal line: only x follows.
  Push(PointerOp::Up, {-30, 200, 0});
  tw.Step();
  ArmAndWait({-100, 0, 0}, {300, 0, 0}, false);
  PressAndMove({-100, 0, 0}, {{-60, 90, 0}, {-60, -90, 0}});
  EXPECT_EQ(KnifePos(), (Vec3{-60, 0, 0}));
  EXPECT_TRUE(ctr->cuts.empty());
}

TEST_F(Tracer, FlickPastTheLastDotCompletesAtOnce) {
  ArmAndWait({0, 300, 0}, {0, 0, 0}, true);
  Ref<GameObject> firstDot = tracer->m_ListDot[0];
  PressAndMove({0, 300, 0}, {{0, -200, 0}});  // one frame, past every dot
  ASSERT_EQ(ctr->cuts, (std::vector<std::string>{""}));
  EXPECT_TRUE(tracer->m_IsComplete);
  EXPECT_FALSE(tracer->m_IsDag);
  EXPECT_TRUE(tracer->m_ListDot.empty());
  EXPECT_FALSE(knife->m_Skin->activeSelf());
  EXPECT_FALSE(knife->m_Hand->activeSelf());
  tw.Step();
  EXPECT_FALSE(firstDot);  // destroyed
  // Further drags of a finished line report nothing.
  PressAndMove({0, 300, 0}, {{0, 100, 0}, {0, -300, 0}});
  EXPECT_EQ(ctr->cuts.size(), 1u);
}

TEST_F(Tracer, ReleasedEarlyTheKnifeGlidesBackAndEveryDotShowsAgain) {
  ArmAndWait({0, 300, 0}, {0, 0, 0}, true);
  PressAndMove({0, 300, 0}, {{0, 240, 0}, {0, 150, 0}});
  EXPECT_EQ(KnifePos(), (Vec3{0, 150, 0}));
  Push(PointerOp::Up, {0, 150, 0});
  tw.Step();
  EXPECT_FALSE(tracer->m_IsDag);
  for (auto& d : tracer->m_ListDot) EXPECT_TRUE(d->GetComponent<AnimDotCtr>()->p_IsShow);
  tw.StepSeconds(0.1f);
  EXPECT_GT(KnifePos().y, 150);
  EXPECT_LT(KnifePos().y, 300);
  tw.StepSeconds(0.12f);
  EXPECT_EQ(KnifePos(), (Vec3{0, 300, 0}));
  EXPECT_TRUE(ctr->cuts.empty());
  EXPECT_FALSE(tracer->m_IsComplete);
}

TEST_F(Tracer, CuttingSoundStopsWhenTheKnifeStandsStillAndRestartsWhenItMoves) {
  start->position({0, 300, 0});
  end->position({0, -300, 0});
  tracer->InitCutPeel(start, end, 80, 0);  // the peel sound loops, so its stop shows
  tw.StepSeconds(0.85f);
  ASSERT_TRUE(knife->m_Skin->activeSelf());
  tw.ClearTrace();
  PressAndMove({0, 300, 0}, {{0, 280, 0}});
  EXPECT_EQ(Count(kCutFruitStart), 1);
  EXPECT_EQ(Count("\"loop\":true"), 1);
  tw.StepSeconds(0.15f);  // held still
  EXPECT_EQ(Count(kCutFruitStop), 0);
  tw.StepSeconds(0.1f);
  EXPECT_EQ(Count(kCutFruitStop), 1);
  Push(PointerOp::Move, {0, 260, 0});
  tw.Step();
  EXPECT_EQ(Count(kCutFruitStart), 2);
  // Releasing stops it as well.
  Push(PointerOp::Up, {0, 260, 0});
  tw.Step();
  EXPECT_EQ(Count(kCutFruitStop), 2);
}

TEST_F(Tracer, HesitationDemonstratesTheCutOnLinesOfMoreThanThreeDots) {
  struct Case {
    float endY;
    bool demo;
  };
  for (const Case c : {Case{0, true}, Case{80, false}}) {  // four dots, then three
    SCOPED_TRACE(c.demo ? "four dots" : "three dots");
    ArmAndWait({0, 300, 0}, {0, c.endY, 0}, true);  // about 0.4 s of hesitation counted already
    tw.ClearTrace();
    tw.StepSeconds(1.45f);
    EXPECT_EQ(Count(kRiseUp), 0);
    EXPECT_EQ(KnifePos(), (Vec3{0, 300, 0}));
    tw.StepSeconds(0.2f);  // 2 s without a touch since the line was laid out
    EXPECT_EQ(Count(kRiseUp), c.demo ? 1 : 0);
    EXPECT_EQ(tracer->m_IsAutoMove, c.demo);
    if (c.demo) {
      EXPECT_LT(KnifePos().y, 300);
      tw.StepSeconds(0.37f);  // about 0.45 s into the way out (0.5 s) to dot 3
      EXPECT_NEAR(KnifePos().y, 60, 8);
      tw.StepSeconds(0.45f);  // back to dot 0 in 0.3 s
      EXPECT_EQ(KnifePos(), (Vec3{0, 300, 0}));
      EXPECT_FALSE(tracer->m_IsAutoMove);
      tw.StepSeconds(2.1f);  // and again after another 2 s
      EXPECT_EQ(Count(kRiseUp), 2);
    } else {
      tw.StepSeconds(3.f);
      EXPECT_EQ(Count(kRiseUp), 0);
      EXPECT_EQ(KnifePos(), (Vec3{0, 300, 0}));
    }
  }
}

TEST_F(Tracer, PressOnTheKnifeStopsADemonstrationMidway) {
  ArmAndWait({0, 300, 0}, {0, 0, 0}, true);
  tw.StepSeconds(1.7f);
  ASSERT_TRUE(tracer->m_IsAutoMove);
  tw.StepSeconds(0.1f);
  const Vec3 at = KnifePos();
  ASSERT_LT(at.y, 290);
  PressAndMove(at, {});
  tw.StepSeconds(0.6f);
  EXPECT_EQ(KnifePos(), at);  // no tween moves it any more
  EXPECT_TRUE(tracer->m_IsDag);
}

TEST_F(Tracer, FingerLineCompletesOnlyFromNearTheStartAndInsideItsArea) {
  auto* fingerLine = World::Get().FindObjectOfType<CheckCutCtr>(true);
  ASSERT_NE(fingerLine, nullptr);
  GameObject* finger = fingerLine->gameObject();
  struct Case {
    const char* what;
    std::vector<Vec3> path;  // the press, then one move a frame
    bool completes;
    float spacing = 0;  // 0: the line's own
    size_t dots = 4;
  };
  const Case cases[] = {
      {"down the line", {{200, 150, 0}, {200, 80, 0}, {200, -10, 0}, {205, -90, 0}}, true},
      {"from the third dot", {{200, -10, 0}, {200, -90, 0}}, true},
      {"from the fourth dot", {{200, -90, 0}, {200, -100, 0}}, false},
      {"outside its area", {{200, 150, 0}, {200, 80, 0}, {300, -90, 0}}, false},
      {"spacing 1 lays no dot: the first step inside completes", {{200, 150, 0}, {200, 140, 0}}, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctr->cuts.clear();
    finger->SetActive(false);
    tw.Step();
    finger->SetActive(true);
    auto* line = finger->GetComponent<CheckCutCtr>();
    line->InitGetPeel(line->m_Point.p_TransStart.get(), line->m_Point.p_TransEnd.get(),
                      c.spacing > 0 ? c.spacing : line->m_Dis);
    line->m_IsComplete = false;
    tw.StepSeconds(0.5f);
    ASSERT_EQ(line->m_ListDot.size(), c.dots);
    PressAndMove(c.path[0], std::vector<Vec3>(c.path.begin() + 1, c.path.end()));
    Push(PointerOp::Up, c.path.back());
    tw.Step();
    EXPECT_EQ(ctr->cuts, c.completes ? std::vector<std::string>{"Finger"} : std::vector<std::string>{});
    EXPECT_EQ(line->m_ListDot.empty(), c.completes || c.dots == 0);
  }
}

TEST_F(Tracer, DotPopsThenDropsItsTearAndRefills) {
  Arm({0, 300, 0}, {0, 0, 0}, true);
  AnimDotCtr* dot = tracer->m_ListDot[1]->GetComponent<AnimDotCtr>();
  ASSERT_NE(dot, nullptr);
  // The pop started when it was shown (0.1 s after the first): up to 1.3 times in 0.1 s, back in 0.2 s.
  tw.StepSeconds(0.2f);
  EXPECT_NEAR(dot->transform()->localScale().x, 1.3f, 0.03f);
  EXPECT_TRUE(dot->m_IsActive);
  tw.StepSeconds(0.22f);
  EXPECT_NEAR(dot->transform()->localScale().x, 1.f, 0.001f);
  EXPECT_FALSE(dot->m_IsActive);
  dot->AnimActive1();
  dot->AnimActive1();  // ignored while the first runs
  tw.StepSeconds(0.32f);
  EXPECT_FALSE(dot->m_IsActive);

  // The drop, 1 s after the knife is armed: the dot empties (0.4 s), the drop falls 40 (0.3 s),
  // waits 0.5 s and fades (0.5 s); the dot refills from 0.3 s into that fade.
  GameObject* drop = dot->m_Skin2.get();
  dot->m_IsActive = false;
  dot->AnimTutorial1();
  EXPECT_TRUE(drop->activeSelf());
  EXPECT_EQ(drop->transform()->localScale(), (Vec3{0, 0, 0}));
  tw.StepSeconds(0.42f);
  EXPECT_NEAR(dot->m_RdSkin1->color().a, 0, 0.02f);
  tw.StepSeconds(0.32f);
  EXPECT_NEAR(drop->transform()->localPosition().y, AnimDotCtr::kDropY, 0.5f);
  EXPECT_NEAR(drop->transform()->localScale().x, 1, 0.01f);
  tw.StepSeconds(0.5f + 0.5f + 0.1f);
  EXPECT_FALSE(dot->m_IsActive);
  EXPECT_EQ(drop->transform()->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_NEAR(dot->m_RdSkin2->color().a, 0, 0.02f);
  EXPECT_NEAR(dot->m_RdSkin1->color().a, 1, 0.02f);
}
