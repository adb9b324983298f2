// A fruit's tree on its own (the real templates): the three growth stages, the idle growing
// animation per fruit, and how often the fruit icon's sounds may play.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/stb_sound_player.h"
#include "components/spine_controll.h"
#include "frame/data_ctr.h"
#include "platform/content/resources.h"
#include "platform/core/transform.h"
#include "treecare/tree_controll.h"
#include "treecare/treecare_support.h"

using namespace zs;
using care_test::CountTrace;

namespace {

// Builds the tree from its template without loading the care scene, so no manager drives it. Null
// when there is no object or it lacks the component, which callers assert on.
TreeControll* MakeTree(const std::string& fruit) {
  GameObject* go = Instantiate(Resources::Load(DataCtr::FruitTemplatePath(DataCtr::FruitTemplate::Tree, fruit)));
  return go ? go->GetComponent<TreeControll>() : nullptr;
}

float Scale(TreeControll* t) { return t->transform()->localScale().x; }

}  // namespace

TEST(TreeGrowth, ThreeStagesOfOneSecondThenTheCallback) {
  test::TestWorld tw;
  TreeControll* tree = MakeTree("Apple");
  ASSERT_NE(tree, nullptr);
  int done = 0;
  // Counts calls instead of setting a flag, so a repeated callback would show. The lambda refers
  // to the local, which outlives the steps below.
  tree->TreeGrows(Unowned([&] { ++done; }));
  // Checked before any frame: the starting scale is set by the call itself.
  EXPECT_FLOAT_EQ(Scale(tree), 0.3f);
  tw.Step(1);
  EXPECT_TRUE(tw.HasTrace("\"name\":\"Zestrels_Tree_Apple_1\",\"loop\":true"));
  EXPECT_FALSE(tree->m_Shadow1->activeSelf());

  // Stage 1 swells to 1; stage 2 jumps back to 0.7 and swells to 1.3; stage 3 from 0.9 to 1.
  struct Mark {
    float at, low, high;
  };
  // One frame has already run, so the start is put back by 1/60 s to the moment of the call.
  float start = tw->time() - 1.f / 60;
  // Marks sit in mid-stage and just either side of each change. At 1.05 the scale has dropped back
  // to just over 0.7, at 1.95 it nears 1.3, and at 2.05 it has dropped again to just over 0.9.
  for (Mark mk : {Mark{0.5f, 0.4f, 0.99f}, Mark{1.05f, 0.7f, 0.8f}, Mark{1.95f, 1.25f, 1.3f}, Mark{2.05f, 0.9f, 0.95f},
                  Mark{2.9f, 0.98f, 1.0f}}) {
    // Steps only what remains up to the mark, so frame rounding does not add up from one mark to
    // the next.
    tw.StepSeconds(start + mk.at - tw->time());
    EXPECT_GE(Scale(tree), mk.low) << "at " << mk.at;
    EXPECT_LE(Scale(tree), mk.high) << "at " << mk.at;
    if (mk.at > 1 && mk.at < 2) {
      EXPECT_TRUE(tree->m_Shadow1->activeSelf());
      EXPECT_TRUE(tw.HasTrace("\"name\":\"Zestrels_Tree_Apple_2\",\"loop\":true"));
    }
  }
  EXPECT_FALSE(tree->m_Shadow1->activeSelf());
  EXPECT_TRUE(tree->m_Shadow2->activeSelf());
  EXPECT_TRUE(tw.HasTrace("\"name\":\"Zestrels_Tree_Apple_3\",\"loop\":true"));
  EXPECT_EQ(done, 0);
  // From 2.9 s to about 3.05 s, just past the end of the third stage.
  tw.StepSeconds(0.15f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(Scale(tree), 1.f);
  tw.StepSeconds(2.f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(TreeGrowth, IdleGrowingAnimationIsFourForThePlantsAndThreeForTheTrees) {
  struct Case {
    const char* fruit;
    int index;
  };
  for (Case c : {Case{"Apple", 3}, Case{"Mango", 3}, Case{"Pineapple", 4}, Case{"Watermelon", 4}}) {
    test::TestWorld tw;
    TreeControll* tree = MakeTree(c.fruit);
    ASSERT_NE(tree, nullptr) << c.fruit;
    tree->ChangeAnimGrows();
    tw.Step(2);
    EXPECT_EQ(tree->m_IndexAnimTreeGrow, c.index);
    const std::string name = "Zestrels_Tree_" + std::string(c.fruit) + "_" + std::to_string(c.index);
    ASSERT_TRUE(tree->m_AnimControll);
    EXPECT_TRUE(tree->m_AnimControll->CompareAnimationName(name)) << name;
    tree->ChangeAnimGrows();  // already playing: not restarted
    tw.Step(2);
    // One line after two calls shows that the second left the animation running.
    EXPECT_EQ(CountTrace(tw, "\"name\":\"" + name + "\""), 1);
  }
}

TEST(TreeIcon, SoundsAreHeardInCyclesOneNPlusOneAndSoOn) {
  struct Case {
    const char* fruit;
    int every;
  };
  for (Case c : {Case{"Mango", 5}, Case{"Banana", 4}, Case{"Grape", 4}, Case{"Apple", 3}, Case{"Watermelon", 3}}) {
    test::TestWorld tw;
    TreeControll* tree = MakeTree(c.fruit);
    ASSERT_NE(tree, nullptr) << c.fruit;
    EXPECT_EQ(TreeControll::SoundEvery(tree->m_TypeTree), c.every);
    // Must come first: the sound and animation parts asserted next are expected once the icon is
    // active.
    tree->ActiveIcon(true);
    ASSERT_TRUE(tree->m_StbSoundCtr && tree->m_AnimIconFruitCrl) << "found on the icon's first child";
    tree->AddSetupAutoPlaySound();
    tree->ChangeAnimIcon("Zestrels_" + std::string(c.fruit) + "_Takecare_Hot", true);
    // Each mood cycle lasts 1.5 s; sample the sound switch in the middle of cycles 1 to 12.
    std::vector<int> heard;
    // Half a cycle, after which whole cycles of 1.5 s keep each sample in mid-cycle, away from the
    // moment the switch changes.
    tw.StepSeconds(0.75f);
    for (int cycle = 1; cycle <= 12; ++cycle) {
      if (tree->m_StbSoundCtr->p_IsAutoPlay) heard.push_back(cycle);
      tw.StepSeconds(1.5f);
    }
    std::vector<int> want;
    // Mango, every 5, gives 1, 6, 11; Banana, every 4, gives 1, 5, 9; Apple, every 3, gives 1, 4,
    // 7, 10.
    for (int cycle = 1; cycle <= 12; cycle += c.every) want.push_back(cycle);
    EXPECT_EQ(heard, want) << c.fruit;

    // A new mood starts counting again, heard at once.
    tree->ChangeAnimIcon("Zestrels_" + std::string(c.fruit) + "_Takecare_Cold", true);
    // No frame is stepped, so the change of mood itself resets the count. The loop ended in cycle
    // 13, a silent one for Mango, where only that reset can turn the switch on.
    EXPECT_TRUE(tree->m_StbSoundCtr->p_IsAutoPlay);
    EXPECT_EQ(tree->m_CountCheckPlaySound, 0);
    tree->StopAutoSoundAnimIcon();
    EXPECT_FALSE(tree->m_StbSoundCtr->p_IsAutoPlay);
  }
}
