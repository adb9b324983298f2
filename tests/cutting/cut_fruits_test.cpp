// The per-fruit cutting scripts, each driven from its first step to its ending: which line is
// armed after each finished cut (peel, vertical or horizontal, and which entry), how long each
// pause is, and when the ending is reached. The tracer is the real one without a dot template,
// so arming only records the line; each armed line is finished at once. Also the picking
// fruits' hints after hesitation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/click_event.h"
#include "cutting/cut_peel_ctrs.h"
#include "cutting/cut_pick_ctrs.h"
#include "cutting/cut_slice_ctrs.h"
#include "cutting/fruit_parts.h"
#include "tests/cutting/cut_kit.h"

using namespace zs;

namespace {

/// A controller that notes the moment its ending starts.
template <class T>
class Rec : public T {
 public:
  float endedAt = -1;

 protected:
  void CompleteCutFruits() override {
    if (endedAt < 0) endedAt = Time::time();
    T::CompleteCutFruits();
  }
};

struct Armed {
  char kind;    // 'P' peel line, 'V' vertical, 'H' horizontal
  int index;    // entry of the controller's line list
  float delay;  // seconds from the previous report (cut finished, pick, first run)
};

struct FruitRun : cut_kit::Kit {
  CutFruitsCtr* ctr = nullptr;
  std::function<float()> endedAt;
  std::vector<PointStartEnd> lines, peels;
  GameObject* cutFruits = nullptr;
  GameObject* dish = nullptr;

  template <class T>
  Rec<T>* Make() {
    auto* c = Obj("CFruit")->AddComponent<Rec<T>>();
    ctr = c;
    endedAt = [c] { return c->endedAt; };
    cutFruits = Obj("CutFruits");
    dish = Obj("Dish", false);
    c->m_CutFruits = cutFruits;
    c->m_ResultCutFruits = dish;
    return c;
  }
  GameObject* Hidden(const std::string& name) { return Obj(name, false); }
  /// `n` knife lines, noted for IndexOf.
  std::vector<PointStartEnd> KnifeLines(int n) { return lines = Lines("K", n); }
  /// A peeler with two knife lines, three peel lines and their strips, and its peeled picture.
  template <class T>
  Rec<T>* MakePeeler() {
    auto* c = Make<T>();
    c->m_ListPointCheckCut = KnifeLines(2);
    c->m_ListPointCheckCutPeel = peels = Lines("P", 3);
    c->m_ListObjPeel = {Hidden("Strip0"), Hidden("Strip1"), Hidden("Strip2")};
    c->m_Cut1 = Hidden("Peeled");
    return c;
  }
  Transform* ZoomPoint() { return Obj("PosZoom")->transform(); }
  /// The piece kept on the dish and the zoom point of the reveal.
  template <class C>
  void Reveal(C* c) {
    c->m_Keep = Hidden("Keep");
    c->m_PosZoom = ZoomPoint();
  }
  /// A piece that drops and jumps onto its final picture.
  GameObject* Piece(const std::string& name, bool active) {
    GameObject* go = Obj(name, active);
    go->AddComponent<FruitPartCtr>()->m_ObjFinal = Obj(name + "Final", false, nullptr, {0, -300, 0});
    return go;
  }
  int IndexOf(Transform* start) const {
    for (const auto* list : {&lines, &peels})
      for (size_t k = 0; k < list->size(); ++k)
        if ((*list)[k].p_TransStart.get() == start) return int(k);
    return -1;
  }

  /// Runs the script: `picks` fruits carried, then every armed line finished at once.
  std::vector<Armed> Play(int picks, float& endDelay) {
    tw.Step();  // first run
    float last = Now();
    for (int i = 0; i < picks; ++i) ctr->PickFruitsComplete();
    std::vector<Armed> out;
    endDelay = -1;
    while (Now() - last < 20) {
      tw.Step();
      if (!tracer->m_IsComplete) {
        const char kind = tracer->m_IsCutPeel ? 'P' : tracer->m_IsVer ? 'V' : 'H';
        // The arming happened during the frame just run.
        out.push_back({kind, IndexOf(tracer->m_PointStart.get()), Now() - last});
        tracer->m_IsComplete = true;
        ctr->EndCut("");
        last = Now();
      }
      if (endedAt() >= 0) {
        endDelay = endedAt() - last;
        break;
      }
    }
    return out;
  }
};

void ExpectArms(const std::vector<Armed>& got, const std::vector<Armed>& want) {
  ASSERT_EQ(got.size(), want.size()) << "lines armed";
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].index, want[i].index);
    EXPECT_NEAR(got[i].delay, want[i].delay, 0.05f);
  }
}

}  // namespace

// Each fruit's script from its first step to its ending. Delays of 0 are the same frame's
// report (one frame of the driver); the ending counts from the last report.
TEST(CutFruitScripts, EachFruitArmsItsLinesInOrderWithItsPausesAndReachesItsEnding) {
  struct Case {
    const char* fruit;
    std::function<int(FruitRun&)> build;  // returns the number of picks
    std::vector<Armed> arms;
    float endDelay;
  };
  const float f = 1.f / 60;  // one frame
  const Case cases[] = {
      {"Apple",
       [](FruitRun& r) {
         auto* c = r.MakePeeler<CutAppleCtr>();
         c->m_TransSkin = r.Obj("Skin")->transform();
         c->m_Cut2_0 = r.Hidden("HalfL");
         c->m_Cut2_1 = r.Hidden("HalfR");
         c->m_ResultCut2 = r.Hidden("Wedges");
         r.Reveal(c);
         return 1;
       },
       {{'P', 0, f}, {'P', 1, f}, {'P', 2, f}, {'V', 0, 1.6f}, {'V', 1, 0.6f}},
       0.5f + 0.5f + 1 + 1.5f + 1.5f},
      {"Banana",
       [](FruitRun& r) {
         auto* c = r.Make<CutBananaCtr>();
         c->m_ListPointCheckCut = r.KnifeLines(3);
         c->m_SkinAfter = r.Obj("Peeled");
         c->m_CutFull = r.Hidden("Full");
         c->m_Cut0 = r.Piece("Slice0", false);
         c->m_Cut1 = r.Piece("Slice1", false);
         c->m_Cut2 = r.Piece("Slice2", false);
         c->m_Cut3 = r.Hidden("End");
         r.Reveal(c);
         return 1;
       },
       {{'V', 0, f}, {'V', 1, 0.9f}, {'V', 2, 0.9f}},
       0.9f + 0.5f + 1 + 1.5f + 1.5f},
      {"Mango",
       [](FruitRun& r) {
         auto* c = r.MakePeeler<CutMangoCtr>();
         c->m_Mango = r.Obj("Mango");
         c->m_Cut2 = r.Hidden("Halves");
         c->m_ResultCut2 = r.Hidden("Cubes");
         c->m_Result = r.Hidden("Result");
         r.Reveal(c);
         return 1;
       },
       {{'P', 0, f}, {'P', 1, f}, {'P', 2, f}, {'H', 0, 1.6f}, {'H', 1, 0.6f}},
       1 + 3 + 1 + 1.5f},
      {"Pineapple",
       [](FruitRun& r) {
         auto* c = r.Make<CutPineppleCtr>();
         c->m_ListPointCheckCut = r.KnifeLines(5);
         c->m_Cut1_0 = r.Piece("Top", true);
         c->m_Cut1_1 = r.Obj("Body");
         c->m_Cut1_1->AddComponent<AnimCutFruitCtr>()->m_IsAutoActive = false;
         c->m_ResultCut2 = r.Hidden("Halves");
         c->m_Cut3 = r.Obj("Rings");
         c->m_Cut4 = r.Hidden("Rings2");
         c->m_Cut5 = r.Hidden("Rings3");
         c->m_Result = r.Hidden("Result");
         r.Reveal(c);
         return 0;
       },
       {{'V', 0, f}, {'V', 1, 0.9f + 1.2f}, {'V', 2, 3}, {'V', 3, 0.6f}, {'V', 4, 0.6f}},
       1 + 1 + 1.5f},
      {"Watermelon",
       [](FruitRun& r) {
         auto* c = r.Make<CutWatermelonCtr>();
         c->m_ListPointCheckCut = r.KnifeLines(4);
         c->m_Cut1 = r.Obj("Whole");
         c->m_Cut2 = r.Hidden("Halves");
         c->m_Cut3 = r.Hidden("Slices");
         c->m_Cut4 = r.Hidden("Wedges");
         c->m_Result = r.Hidden("Result");
         r.Reveal(c);
         return 0;
       },
       {{'V', 0, f}, {'V', 1, 0.6f}, {'V', 2, 0.6f}, {'H', 3, 0.6f}},
       1 + 1 + 1.5f + 1.5f},
      {"Strawberry",
       [](FruitRun& r) {
         r.Make<CutStrawberryCtr>()->m_PosZoom = r.ZoomPoint();
         return 5;
       },
       {},
       1 + 1.5f},
      {"Grape",
       [](FruitRun& r) {
         auto* c = r.Make<CutGrapeCtr>();
         c->m_PosZoom = r.ZoomPoint();
         c->m_ObjFinal = r.dish;
         c->m_ChoppingBoard = r.Obj("Board");
         c->m_PosChoppingBoardEnd = r.Obj("BoardAway", true, nullptr, {900, 0, 0})->transform();
         return 5;
       },
       {},
       1 + 1 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fruit);
    FruitRun r;
    const int picks = c.build(r);
    float endDelay = -1;
    ExpectArms(r.Play(picks, endDelay), c.arms);
    EXPECT_NEAR(endDelay, c.endDelay, 0.05f) << "the ending";
    EXPECT_TRUE(r.dish->activeSelf()) << "the finished dish shows";
    // Scripts only run forward: later reports arm nothing more.
    r.ctr->EndCut("");
    r.ctr->PickFruitsComplete();
    r.tw.StepSeconds(4);
    EXPECT_TRUE(r.tracer->m_IsComplete);
  }
}

TEST(CutFruitScripts, TheResultNeverStartsWithoutAZoomPoint) {
  FruitRun r;
  auto* c = r.Make<CutStrawberryCtr>();
  float endDelay = 0;
  r.Play(5, endDelay);
  EXPECT_LT(endDelay, 0);
  EXPECT_EQ(c->endedAt, -1);
  EXPECT_FALSE(r.dish->activeSelf());
}

TEST(CutFruitScripts, ApplePeelStripsShowOnePerLineThenTheKnifeLinesCutThePeeledApple) {
  FruitRun r;
  auto* c = r.MakePeeler<CutAppleCtr>();
  c->m_Cut2_0 = r.Hidden("HalfL");
  r.tw.Step();
  c->PickFruitsComplete();
  c->EndCut("");
  EXPECT_TRUE(c->m_ListObjPeel[0]->activeSelf());
  EXPECT_FALSE(c->m_ListObjPeel[1]->activeSelf());
  c->EndCut("");
  c->EndCut("");
  EXPECT_TRUE(c->m_ListObjPeel[2]->activeSelf());
  EXPECT_EQ(c->m_IndexCutPeel, 3);
  r.tw.StepSeconds(1.05f);
  EXPECT_TRUE(c->m_Cut1->activeSelf()) << "the peeled apple";
  for (auto& strip : c->m_ListObjPeel) EXPECT_FALSE(strip->activeSelf());
  c->EndCut("");
  EXPECT_FALSE(c->m_Cut1->activeSelf());
  EXPECT_TRUE(c->m_Cut2_0->activeSelf());
  EXPECT_EQ(c->m_CountCut, 1);
}

TEST(CutFruitScripts, BananaPeelComesOffOnTheFirstDragOfItsTouchAreaOnly) {
  FruitRun r;
  auto* c = r.Make<CutBananaCtr>();
  GameObject* tab = r.Obj("PeelTab", true, nullptr, {0, 100, 0});
  tab->AddComponent<BoxCollider2D>()->size = {80, 80};
  c->m_ClickEvent = tab->AddComponent<ClickEvent>();
  c->m_Skin = r.Obj("InPeel");
  c->m_SkinAfter = r.Hidden("Peeled");
  r.tw.Step();
  EXPECT_FALSE(c->m_IsCheckRemoveShell);
  r.Stroke({{0, 100, 0}, {0, 160, 0}, {0, 220, 0}});
  EXPECT_TRUE(c->m_IsCheckRemoveShell);
  EXPECT_FALSE(c->m_Skin->activeSelf());
  EXPECT_TRUE(c->m_SkinAfter->activeSelf());
  c->m_Skin->SetActive(true);
  r.Stroke({{0, 100, 0}, {0, 160, 0}, {0, 220, 0}});
  EXPECT_TRUE(c->m_Skin->activeSelf()) << "further drags do nothing";
}

// Picking fruits: the hint shows the last fruit still in place; after a release it comes back
// once the child has hesitated for the hint delay; a press stops that count.
TEST(CutFruitHints, AfterAReleaseTheHintComesBackOnlyOnceTheChildHesitates) {
  FruitRun r;
  auto* c = r.Make<CutStrawberryCtr>();
  c->m_TimerActiveTutorial = 2;
  GameObject* fruits[3];
  for (int i = 0; i < 3; ++i) {
    fruits[i] = r.Obj("Berry" + std::to_string(i), i < 2, nullptr, {100.f * float(i), 0, 0});
    PointStartEnd p;
    p.p_TransStart = fruits[i]->transform();
    p.p_TransEnd = r.Obj("Bowl", true, nullptr, {0, -300, 0})->transform();
    c->m_ListPointTutorial.push_back(p);
  }
  r.tw.Step();
  ASSERT_TRUE(r.tutorial->p_IsAcive());
  EXPECT_EQ(r.tutorialHand->m_PosStart, Vec2(100, 0)) << "the last pair whose fruit is in place";

  // The first berry is carried: the hand hides, a short drop after a success shows no hint.
  c->Click();
  r.tutorial->DeActiveHand();
  fruits[1]->SetActive(false);
  c->Up();
  c->PickFruitsComplete();
  c->ActiveHandTutorial();
  EXPECT_FALSE(r.tutorial->p_IsAcive()) << "no hint at once after the first success";
  r.tw.StepSeconds(1.9f);
  EXPECT_FALSE(r.tutorial->p_IsAcive());
  r.tw.StepSeconds(0.2f);
  ASSERT_TRUE(r.tutorial->p_IsAcive()) << "shown after the hint delay";
  EXPECT_EQ(r.tutorialHand->m_PosStart, Vec2(0, 0)) << "on a berry still in place";

  // A press within the delay stops the count.
  r.tutorial->DeActiveHand();
  c->Up();
  r.tw.StepSeconds(1);
  c->Click();
  r.tw.StepSeconds(3);
  EXPECT_FALSE(r.tutorial->p_IsAcive());
}

TEST(CutFruitHints, ADropBeforeAnySuccessShowsTheHintAtOnce) {
  struct Case {
    const char* what;
    int picksBefore;
    bool shown;
  };
  for (const Case& k : {Case{"nothing picked yet", 0, true}, Case{"after a success", 1, false}}) {
    SCOPED_TRACE(k.what);
    FruitRun r;
    auto* c = r.Make<CutGrapeCtr>();
    PointStartEnd p;
    p.p_TransStart = r.Obj("Grape")->transform();
    p.p_TransEnd = r.Obj("Bowl")->transform();
    c->m_ListPointTutorial = {p};
    r.tw.Step();
    c->Click();
    EXPECT_FALSE(r.tutorial->p_IsAcive()) << "a grape press hides a showing hint";
    for (int i = 0; i < k.picksBefore; ++i) c->PickFruitsComplete();
    c->ActiveHandTutorial();
    EXPECT_EQ(r.tutorial->p_IsAcive(), k.shown);
  }
}
