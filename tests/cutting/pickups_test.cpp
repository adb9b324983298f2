// Carrying fruits and grapes through the pointer path (the 200-unit rule, the hand, the hint on
// a short drop), and the cut pieces' fall-and-jump and drift ending exactly in place.
#include <gtest/gtest.h>

#include <cmath>

#include "components/click_event.h"
#include "cutting/cut_fruits_ctr.h"
#include "cutting/fruit_parts.h"
#include "cutting/pick_fruits_contr.h"
#include "tests/cutting/cut_kit.h"

using namespace zs;

namespace {

/// Counts what the pickups report to the current controller.
class RecordPickCtr : public CutFruitsCtr {
 public:
  // The overrides count and do nothing else, so no base class reaction to a report can move or
  // hide anything in the test scene.
  int picks = 0, hints = 0, clicks = 0, ups = 0;
  void PickFruitsComplete() override { ++picks; }
  void ActiveHandTutorial() override { ++hints; }
  void Click() override { ++clicks; }
  void Up() override { ++ups; }
};

// The three pointers stay null until Make runs, so a test calls Make once on a fresh scene before
// it touches them.
struct PickScene : cut_kit::Kit {
  RecordPickCtr* ctr = nullptr;
  GameObject* fruit = nullptr;
  SpriteRenderer* rd = nullptr;

  // The controller is created before the pickup that reports to it, and the sprite, collider and
  // click component are on the object before Pick is added. The closing step gives the new
  // components a frame before pointer input arrives.
  template <class Pick>
  Pick* Make(Vec3 at) {
    ctr = Obj("Controller")->AddComponent<RecordPickCtr>();
    fruit = Obj("PickFruit", true, nullptr, at);
    rd = fruit->AddComponent<SpriteRenderer>();
    // Set before the pickup's first run, because that is the order a dropped fruit must return to;
    // the test for the 200-unit rule expects 7 again after a short drop.
    rd->sortingOrder(7);
    fruit->AddComponent<CircleCollider2D>()->radius = 60;
    fruit->AddComponent<ClickEvent>();
    Pick* pick = fruit->AddComponent<Pick>();
    tw.Step();
    return pick;
  }
};

}  // namespace

// What decides is the straight distance between the start and the release point, and it must
// exceed 200. The length of the path and its farthest point do not count.
TEST(PickFruits, TakenOnlyWhenReleasedMoreThan200UnitsFromItsStart) {
  struct Case {
    const char* what;
    std::vector<Vec3> path;  // press, drags, release at the last point
    bool taken;
  };
  // The diagonal release is about 212 units away (the root of 150² + 150²), so it is taken though
  // neither axis passes 200. The last path gets about 510 units away but ends at about 126, so it
  // is not.
  const Case cases[] = {
      {"exactly 200 units away", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, false},
      {"one unit more", {{0, 0, 0}, {100, 0, 0}, {201, 0, 0}}, true},
      {"diagonal beyond 200", {{0, 0, 0}, {150, 150, 0}}, true},
      {"carried far, then brought back near its place", {{0, 0, 0}, {400, 0, 0}, {500, 100, 0}, {120, 40, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own scene, since a taken fruit stays inactive and the counters keep
    // adding up.
    PickScene s;
    s.Make<PickFruitsContr>({0, 0, 0});
    // The stroke is spelled out here instead of calling Stroke, because the sorting order and the
    // hand have to be checked between the press and the first move.
    s.Push(PointerOp::Down, c.path.front());
    s.tw.Step();
    EXPECT_EQ(s.rd->sortingOrder(), PickFruitsContr::kLayerCarried);
    EXPECT_TRUE(s.hand->m_HandActive->gameObject()->activeSelf()) << "the hand holds what is carried";
    for (size_t i = 1; i < c.path.size(); ++i) {
      s.Push(PointerOp::Move, c.path[i]);
      s.tw.Step();
    }
    s.Push(PointerOp::Up, c.path.back());
    s.tw.Step();
    EXPECT_EQ(s.ctr->clicks, 1);
    EXPECT_EQ(s.ctr->ups, 1);
    EXPECT_FALSE(s.hand->m_HandActive->gameObject()->activeSelf());
    // A release ends in exactly one of two reports: a pick when taken, a hint when not.
    EXPECT_EQ(s.ctr->picks, c.taken ? 1 : 0);
    EXPECT_EQ(s.ctr->hints, c.taken ? 0 : 1);
    EXPECT_EQ(s.fruit->activeSelf(), !c.taken);
    if (!c.taken) {
      EXPECT_EQ(s.fruit->transform()->position(), Vec3(0, 0, 0)) << "back where it lay";
      EXPECT_EQ(s.rd->sortingOrder(), 7) << "with its first-run sorting order";
    }
  }
}

TEST(PickGrapes, ATakenGrapeFliesToItsPlaceThenShowsItThereAndReports) {
  PickScene s;
  PickGrapesCtr* grape = s.Make<PickGrapesCtr>({0, 0, 0});
  GameObject* final = s.Obj("GrapeFinal", false, nullptr, {0, -300, 0});
  // Its position is the target of the flight, and it starts inactive so that the check after
  // landing proves the grape switched it on.
  grape->m_FruitFinal = final;
  s.Push(PointerOp::Down, {0, 0, 0});
  s.tw.Step();
  EXPECT_EQ(s.hand->m_HandActive->parent(), s.fruit->transform()) << "the hand rides on the grape";
  s.Push(PointerOp::Move, {150, 0, 0});
  s.tw.Step();
  s.Push(PointerOp::Move, {300, 0, 0});
  s.tw.Step();
  s.Push(PointerOp::Up, {300, 0, 0});
  s.tw.Step();
  // 300 x 300 units to go at 1500 units a second: about 0.28 s.
  const float flight = std::sqrt(300.f * 300.f * 2) / PickGrapesCtr::kSpeedComplete;
  // From (300, 0) to (0, -300) is about 424 units, or 0.283 s. The checks fall 0.05 s before and
  // after that, leaving room for whole frames, one of which has already run since the release.
  s.tw.StepSeconds(flight - 0.05f);
  EXPECT_TRUE(s.fruit->activeSelf());
  EXPECT_EQ(s.ctr->picks, 0);
  s.tw.StepSeconds(0.1f);
  EXPECT_FALSE(s.fruit->activeSelf());
  EXPECT_TRUE(final->activeSelf());
  EXPECT_EQ(s.ctr->picks, 1);
  EXPECT_EQ(s.hand->m_HandActive->parent(), s.hand->transform()) << "the hand went home";
  EXPECT_FALSE(s.hand->m_HandActive->gameObject()->activeSelf());
}

// The pick is reported on arrival, so with no place to fly to there is no report either, even for
// a release 300 units away.
TEST(PickGrapes, WithoutAFinalPictureATakenGrapeStaysWhereItWasDropped) {
  PickScene s;
  s.Make<PickGrapesCtr>({0, 0, 0});
  s.Stroke({{0, 0, 0}, {150, 0, 0}, {300, 0, 0}});
  s.tw.StepSeconds(1);
  EXPECT_TRUE(s.fruit->activeSelf());
  EXPECT_EQ(s.fruit->transform()->position(), Vec3(300, 0, 0));
  EXPECT_EQ(s.ctr->picks, 0);
}

TEST(FruitPart, FallsThenJumpsOntoItsFinalPictureAndOnlyThenCallsBack) {
  cut_kit::Kit k;
  GameObject* piece = k.Obj("Slice", true, nullptr, {-100, 50, 0});
  FruitPartCtr* part = piece->AddComponent<FruitPartCtr>();
  GameObject* final = k.Obj("SliceFinal", false, nullptr, {300, -250, 0});
  part->m_ObjFinal = final;
  int called = 0;
  part->StartAnimCut(Unowned([&] { ++called; }));
  // Stops 0.02 s short of the end of the drop, before the jump can move the piece sideways. The
  // tolerance of 1 allows for the little that is left to fall.
  k.tw.StepSeconds(FruitPartCtr::kTimeDrop - 0.02f);
  EXPECT_NEAR(piece->transform()->position().y, 50 - FruitPartCtr::kDropY, 1) << "dropped 100 units";
  EXPECT_NEAR(piece->transform()->position().x, -100, 0.01);
  EXPECT_EQ(called, 0);
  // Together with the first wait this ends 0.03 s after drop and jump are both over.
  k.tw.StepSeconds(FruitPartCtr::kTimeJump + 0.05f);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_TRUE(final->activeSelf());
  EXPECT_EQ(piece->transform()->position(), final->transform()->position()) << "landed exactly in place";
}

// A caller that hangs its next step on the callback waits forever if the piece has no final
// picture.
TEST(FruitPart, WithoutAFinalPictureNeitherJumpsNorCallsBack) {
  cut_kit::Kit k;
  GameObject* piece = k.Obj("Slice", true, nullptr, {0, 0, 0});
  FruitPartCtr* part = piece->AddComponent<FruitPartCtr>();
  int called = 0;
  part->StartAnimCut(Unowned([&] { ++called; }));
  k.tw.StepSeconds(2);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(piece->activeSelf());
  EXPECT_NEAR(piece->transform()->position().y, -FruitPartCtr::kDropY, 0.01) << "it only dropped";
}

// The move values are offsets from the start, not targets: x ends at 100 - 30 = 70 and y at 10 -
// 50 = -40. The speed fields act as durations in seconds, so each axis and the turn finish at
// their own time.
TEST(AnimCutFruit, DriftsAndTurnsBySetAmountsWhenEnabledAndEndsExactlyThere) {
  struct Case {
    const char* what;
    bool autoActive;
    Vec3 end;
    float angle;
  };
  const Case cases[] = {
      {"plays when enabled", true, {70, -40, 0}, 45},
      {"waits to be told", false, {100, 10, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cut_kit::Kit k;
    // Created inactive so that the fields are filled in before enabling, which is the moment the
    // automatic case starts from.
    GameObject* piece = k.Obj("Half", false, nullptr, {100, 10, 0});
    AnimCutFruitCtr* drift = piece->AddComponent<AnimCutFruitCtr>();
    drift->m_IsAutoActive = c.autoActive;
    drift->m_IsMoveY = true;
    drift->m_ValueMoveY = -50;
    drift->m_SpeedMoveY = 0.5f;
    drift->m_IsMoveX = true;
    drift->m_ValueMoveX = -30;
    drift->m_SpeedMoveX = 0.25f;
    drift->m_IsRotate = true;
    drift->m_ValueRotate = 45;
    drift->m_SpeedRotate = 0.4f;
    piece->SetActive(true);
    k.tw.StepSeconds(0.3f);
    if (c.autoActive) {
      EXPECT_NEAR(piece->transform()->position().x, 70, 0.01) << "x is done after 0.25 s";
      EXPECT_GT(piece->transform()->position().y, -40) << "y is still on its way";
    }
    // Now 0.6 s in all, past the longest duration of 0.5 s, so the piece that waits has had the
    // same time and still has not moved.
    k.tw.StepSeconds(0.3f);
    EXPECT_NEAR(piece->transform()->position().x, c.end.x, 0.01);
    EXPECT_NEAR(piece->transform()->position().y, c.end.y, 0.01);
    EXPECT_NEAR(piece->transform()->eulerAngles().z, c.angle, 0.01);
  }
}

TEST(CoverBG, FadesInToItsColourAndOutOverOneAndAHalfSecondsEach) {
  cut_kit::Kit k;
  SpriteRenderer* rd = k.cover->GetComponent<SpriteRenderer>();
  // The colour channels differ from each other and from the kit's black, so the blue check shows
  // that the fade changes alpha alone.
  rd->color({0.1f, 0.2f, 0.3f, 0});
  k.tw.Step();
  int in = 0, out = 0;
  k.cover->Active(Unowned([&] { ++in; }));
  k.tw.StepSeconds(CoverBGCtrl::kTimeFade / 2);
  EXPECT_NEAR(rd->color().a, 0.5f, 0.05f) << "Linear";
  EXPECT_EQ(in, 0);
  k.tw.StepSeconds(CoverBGCtrl::kTimeFade / 2 + 0.02f);
  EXPECT_EQ(in, 1);
  EXPECT_FLOAT_EQ(rd->color().a, 1);
  EXPECT_FLOAT_EQ(rd->color().b, 0.3f);
  k.cover->DeActive(Unowned([&] { ++out; }));
  k.tw.StepSeconds(CoverBGCtrl::kTimeFade + 0.02f);
  EXPECT_EQ(out, 1);
  EXPECT_FLOAT_EQ(rd->color().a, 0);
}

TEST(PineappleHalves, WhenShownTheRightHalfLandsThenTheFleshGrowsAndTheMaskSlidesFromItsScale) {
  cut_kit::Kit k;
  GameObject* root = k.Obj("Halves", false);
  GameObject* right = k.Obj("HalfRight", true, root->transform(), {120, 0, 0});
  GameObject* final = k.Obj("HalfRightFinal", false, nullptr, {500, -200, 0});
  right->AddComponent<FruitPartCtr>()->m_ObjFinal = final;
  GameObject* flesh = k.Obj("Flesh", true, root->transform(), {-120, 0, 0});
  flesh->transform()->localScale({0, 0, 1});
  GameObject* mask = k.Obj("Mask", true, root->transform(), {-120, 0, 0});
  // The x and y scales differ so that the last check can tell them apart: only a slide based on
  // the 2 ends at 2 - kMaskOffsetX.
  mask->transform()->localScale({1, 2, 1});
  // The root is still inactive here, so all three parts are assigned before showing it sets off
  // the sequence.
  auto* halves = root->AddComponent<ResultCu2tPineappleCtr>();
  halves->m_HalftFruitRight = right->transform();
  halves->m_TranSkin2 = flesh->transform();
  halves->m_TransMask = mask->transform();
  root->SetActive(true);
  k.tw.StepSeconds(FruitPartCtr::kTimeDrop + FruitPartCtr::kTimeJump - 0.05f);
  EXPECT_EQ(flesh->transform()->localScale().x, 0) << "waits for the right half to land";
  // Reaches 0.05 s past the end of the growth, which starts when the right half lands.
  k.tw.StepSeconds(0.1f + ResultCu2tPineappleCtr::kTimeSkin2);
  EXPECT_TRUE(final->activeSelf());
  EXPECT_NEAR(flesh->transform()->localScale().x, 1, 0.001);
  EXPECT_NEAR(mask->transform()->position().x, 2 - ResultCu2tPineappleCtr::kMaskOffsetX, 0.01)
      << "the base is the mask's own y scale";
}

TEST(HandCooking, AGrapeCarriesTheHandAtItsOriginAndGivesItBackHidden) {
  cut_kit::Kit k;
  GameObject* grape = k.Obj("Grape", true, nullptr, {200, 100, 0});
  k.tw.Step();
  Transform* hand = k.hand->m_HandActive.get();
  // The hand is turned first, otherwise the zero rotation expected below would hold even if
  // SetParentHand never reset it.
  hand->localEulerAngles({0, 0, 30});
  k.hand->SetParentHand(grape->transform());
  EXPECT_EQ(hand->parent(), grape->transform());
  EXPECT_EQ(hand->position(), Vec3(200, 100, 0));
  EXPECT_EQ(hand->localEulerAngles(), Vec3(0, 0, 0));
  EXPECT_TRUE(hand->gameObject()->activeSelf());
  // Null means give the hand back: it returns under its own controller and is hidden in the same
  // call, with no frame needed.
  k.hand->SetParentHand(nullptr);
  EXPECT_EQ(hand->parent(), k.hand->transform());
  EXPECT_FALSE(hand->gameObject()->activeSelf());
}
