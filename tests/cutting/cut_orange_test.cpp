// The orange's script on its real cutting set, step by step: two leaf picks bring the finger
// lines, each half's two lines peel it ("Slip" each), four segment picks bring the pile and
// 0.6 s later its knife line; the cut shows the pieces and, 1 s later, the zoom, the cover, the
// dish and the ending. A fourth pick before both halves are peeled counts as a second-half line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cutting/check_cut_manager.h"
#include "cutting/cooking_manager.h"
#include "cutting/cut_orange_ctr.h"
#include "frame/data_ctr.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "tests/support/test_world.h"

using namespace zs;

namespace {

std::string Sound(const std::string& clip) { return "\"ev\":\"sound\",\"clip\":\"" + clip + "\""; }

class OrangeScript : public ::testing::Test {
 protected:
  test::TestWorld tw;
  CutOrangeCtr* o = nullptr;

  void SetUp() override {
    Prefs::SetString(DataCtr::NameFruit, "Orange");
    Prefs::SetString(DataCtr::SceneLoadNext, "Zestrels_MNG_Baking");
    ASSERT_TRUE(tw->LoadSceneNow("Zestrels_MNG_Cooking"));
    tw.StepSeconds(1.2f);  // the opening transition is over
    o = dynamic_cast<CutOrangeCtr*>(CutFruitsCtr::ST_Instance.get());
    ASSERT_NE(o, nullptr);
    tw.ClearTrace();
  }
  int Count(const std::string& needle) const {
    return int(std::count_if(tw.Trace().begin(), tw.Trace().end(),
                             [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
  }
  static bool On(const Ref<GameObject>& go) { return go && go->activeSelf(); }
  void PickLeaves() {
    o->PickFruitsComplete();
    o->PickFruitsComplete();
  }
  void PeelBoth() {
    for (const char* line : {"CheckCut0", "CheckCut1", "CheckCut0", "CheckCut1_1"}) o->EndCut(line);
  }
};

}  // namespace

TEST_F(OrangeScript, LeavesThenFourFingerLinesPeelBothHalves) {
  EXPECT_FALSE(On(o->m_CheckCut0));
  o->PickFruitsComplete();
  EXPECT_FALSE(On(o->m_CheckCut0));  // one leaf is not enough
  o->PickFruitsComplete();
  EXPECT_TRUE(On(o->m_CheckCut0) && On(o->m_CheckCut1));
  EXPECT_FALSE(o->m_IsActiveLeaves);
  EXPECT_EQ(o->m_CountMaxPick, 4);
  EXPECT_EQ(o->m_CountPick, 0);

  struct Step {
    const char* line;
    Ref<GameObject> CutOrangeCtr::*shown;
    Ref<GameObject> CutOrangeCtr::*hidden;
  };
  const Step steps[] = {
      {"CheckCut0", &CutOrangeCtr::m_Cut0_1, &CutOrangeCtr::m_Skin},
      {"CheckCut0", &CutOrangeCtr::m_Cut0_2, &CutOrangeCtr::m_Shell0},
      {"CheckCut1", &CutOrangeCtr::m_Cut1_1, &CutOrangeCtr::m_SkinOrange2},
      {"CheckCut1_1", &CutOrangeCtr::m_Cut1_2, &CutOrangeCtr::m_Shell1},
  };
  int slips = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    o->EndCut(s.line);
    EXPECT_EQ(Count(Sound("Slip") + ",\"obj\":\"AudioMNFruit\",\"vol\":0.3"), ++slips);
    EXPECT_TRUE(On(o->*s.shown));
    EXPECT_FALSE(On(o->*s.hidden));
    EXPECT_EQ(o->m_CountCut, 0);
  }
  EXPECT_EQ(o->m_CountCut0, 2);
  EXPECT_EQ(o->m_CountCut1, 2);
  // Each first line hands over to its half's second line.
  EXPECT_FALSE(On(o->m_CheckCut0) || On(o->m_CheckCut0_1) || On(o->m_CheckCut1) || On(o->m_CheckCut1_1));
}

TEST_F(OrangeScript, FourSegmentsBringThePileAndItsKnifeLine) {
  PickLeaves();
  PeelBoth();
  for (int i = 0; i < 3; ++i) o->PickFruitsComplete();
  EXPECT_FALSE(On(o->m_Cut2));
  o->PickFruitsComplete();
  EXPECT_TRUE(On(o->m_Cut2));
  EXPECT_FALSE(On(o->m_Cut0_1) || On(o->m_Cut1_1));
  EXPECT_EQ(o->m_CountCut, 1);
  EXPECT_EQ(Count(Sound("Slip")), 4);  // the pile comes without one

  CheckCutManager* tracer = CheckCutManager::ST_Instance.get();
  ASSERT_NE(tracer, nullptr);
  tw.StepSeconds(0.55f);
  EXPECT_TRUE(tracer->m_ListDot.empty());
  tw.StepSeconds(0.1f);
  EXPECT_FALSE(tracer->m_ListDot.empty());  // 0.6 s later, vertical, 80 apart
  ASSERT_GE(tracer->m_ListDot.size(), 2u);
  EXPECT_TRUE(tracer->m_IsVer);
  EXPECT_FLOAT_EQ(tracer->m_ListDot[0]->transform()->position().y - tracer->m_ListDot[1]->transform()->position().y,
                  80);
}

TEST_F(OrangeScript, FourthPickBeforeBothHalvesArePeeledCountsAsASecondHalfLine) {
  PickLeaves();
  o->EndCut("CheckCut0");
  o->EndCut("CheckCut0");
  o->EndCut("CheckCut1");
  for (int i = 0; i < 4; ++i) o->PickFruitsComplete();
  EXPECT_EQ(o->m_CountCut1, 2);
  EXPECT_TRUE(On(o->m_Cut1_2));
  EXPECT_EQ(o->m_CountCut, 0);
  EXPECT_FALSE(On(o->m_Cut2));
  EXPECT_EQ(Count(Sound("Slip")), 4);
}

TEST_F(OrangeScript, TheCutLeadsToTheZoomTheCoverTheDishAndTheNextScene) {
  PickLeaves();
  PeelBoth();
  for (int i = 0; i < 4; ++i) o->PickFruitsComplete();
  tw.StepSeconds(1.f);
  tw.ClearTrace();
  o->EndCut("");
  EXPECT_FALSE(o->m_Cut2->transform()->GetChild(0)->gameObject()->activeSelf());  // the uncut pile
  EXPECT_TRUE(On(o->m_Result) && On(o->m_Keep));
  EXPECT_EQ(o->m_CountCut, 2);
  tw.StepSeconds(0.95f);
  EXPECT_EQ(Count(Sound("Zoom-Out-01")), 0);
  tw.StepSeconds(0.1f);
  EXPECT_EQ(Count(Sound("Zoom-Out-01")), 1);  // 1 s after the cut
  tw.StepSeconds(1.1f);                       // the camera arrives (1 s), the cover starts
  EXPECT_NEAR(Camera::main()->orthographicSize(), 370, 1);
  tw.StepSeconds(1.5f);  // covered: the dish
  EXPECT_EQ(Count(Sound("Boost-Excited")), 1);
  EXPECT_EQ(Count(Sound("Appear-3")), 1);
  EXPECT_TRUE(On(o->m_ResultCutFruits));
  EXPECT_FALSE(On(o->m_CutFruits));
  EXPECT_EQ(Count(Sound("Win")), 0);
  tw.StepSeconds(1.55f);  // uncovered: ending B
  EXPECT_EQ(Count(Sound("Win")), 1);
  EXPECT_EQ(Count(Sound("Time-past")), 1);
  ASSERT_TRUE(o->m_Keep);
  EXPECT_EQ(o->m_Keep->transform()->parent(), o->m_ResultCutFruits->transform());
  tw.StepSeconds(1.6f);
  Vec3 dish = o->m_ResultCutFruits->transform()->position();
  EXPECT_NEAR(dish.x, o->m_PosTargetMovePlate.x, 0.01);
  EXPECT_NEAR(dish.y, o->m_PosTargetMovePlate.y, 0.01);
  EXPECT_NEAR(Camera::main()->orthographicSize(), 640, 1);
  EXPECT_EQ(Count("\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\""), 0);
  tw.StepSeconds(1.5f);  // 3 s after the voice
  EXPECT_EQ(Count("\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\""), 1);
}
