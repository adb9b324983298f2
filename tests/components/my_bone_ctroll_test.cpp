// MyBoneCtroll: matching bindings to bones, the per-frame drive over the animation, switching
// single bindings, joining and leaving the world-update hook, and the error lines.
#include "components/my_bone_ctroll.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/world.h"
#include "platform/log/log.h"
#include "skeleton_fixture.h"

using namespace zs;

namespace {

class BoneTest : public ::testing::Test {
 protected:
  BoneTest() {
    Log::SetStderrEnabled(false);  // the broken bindings log every frame on purpose
    Log::Clear();
    hero = comp_test::MakeHero();
    hero->gameObject()->transform()->position({100, 50, 0});
    hero->state()->SetAnimation(0, "Walk", true);  // keys the arm's turn every frame
    target = GameObject::Create("Target")->transform();
    target->position({130, 70, 5});
    target->eulerAngles({0, 0, 30});
    target->localScale({2, 3, 1});
  }
  ~BoneTest() override { Log::SetStderrEnabled(true); }
  MyBoneCtroll* AddBones(std::vector<DataControllBone> bindings) {
    auto* b = hero->gameObject()->AddComponent<MyBoneCtroll>();
    b->p_ListDataBone = std::move(bindings);
    return b;
  }
  static DataControllBone Binding(const std::string& bone, Transform* t) {
    DataControllBone d;
    d.p_NameBone = bone;
    d.p_Target = t;
    return d;
  }
  Bone& Arm() { return *hero->skeleton()->FindBone("arm"); }
  static int Errors(const std::string& text) {
    const auto& lines = Log::Lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const LogLine& l) { return l.level == LogLevel::Error && l.msg == text; }));
  }
  void Step() { w.Step(1.f / 60); }

  World w;
  SkeletonAnimation* hero = nullptr;
  Transform* target = nullptr;
};

}  // namespace

TEST_F(BoneTest, BoneFollowsItsTargetOverTheAnimation) {
  AddBones({Binding("arm", target)});
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_NEAR(Arm().x, 30, 1e-3f);  // in the skeleton object's space
  EXPECT_NEAR(Arm().y, 20, 1e-3f);
  EXPECT_NEAR(Arm().rotation, 30, 1e-3f);  // not the animation's turn
  EXPECT_EQ(Arm().scaleX, 2.f);
  EXPECT_EQ(Arm().scaleY, 3.f);
  EXPECT_NEAR(Arm().worldX, 30, 1e-3f);  // world transforms were recomputed after the drive

  target->position({90, 40, 0});
  Step();
  EXPECT_NEAR(Arm().x, -10, 1e-3f);
  EXPECT_NEAR(Arm().y, -10, 1e-3f);
}

// Skeleton object and target parent both turned and scaled: the bone takes the target's world
// position in the skeleton object's space, its world turn and its own (local) scale.
TEST_F(BoneTest, ATargetUnderATurnedAndScaledParentPlacesTheBoneOnItsWorldPosition) {
  Transform* skel = hero->gameObject()->transform();
  skel->eulerAngles({0, 0, 90});
  skel->localScale({2, 2, 1});
  Transform* holder = GameObject::Create("Holder")->transform();
  holder->position({200, -40, 0});
  holder->eulerAngles({0, 0, 30});
  holder->localScale({2, 0.5f, 1});
  target->SetParent(holder);
  target->localPosition({10, 20, 0});
  target->localEulerAngles({0, 0, 15});
  target->localScale({1.5f, 0.8f, 1});
  AddBones({Binding("arm", target)});
  for (int i = 0; i < 3; ++i) Step();

  // Target in the world: (200, -40) + turn30((2 * 10, 0.5 * 20)) = (212.3205, -21.3397); in the
  // skeleton object's space: turn-90((112.3205, -71.3397)) / 2.
  EXPECT_NEAR(Arm().x, -35.6699f, 1e-3f);
  EXPECT_NEAR(Arm().y, -56.1603f, 1e-3f);
  EXPECT_NEAR(Arm().rotation, 45, 1e-3f);  // the parent's 30 and its own 15
  EXPECT_FLOAT_EQ(Arm().scaleX, 1.5f);     // not the 3 and 0.4 it shows in the world
  EXPECT_FLOAT_EQ(Arm().scaleY, 0.8f);
  // Where the bone is drawn: the skeleton object's transform applied to its world position.
  Vec3 drawn = skel->TransformPoint({Arm().worldX, Arm().worldY, 0});
  EXPECT_NEAR(drawn.x, 212.3205f, 1e-2f);
  EXPECT_NEAR(drawn.y, -21.3397f, 1e-2f);
}

TEST_F(BoneTest, MatchingGivesEachBoneToItsFirstBindingAndReportsBrokenOnes) {
  auto* b = AddBones({Binding("hand", target), Binding("arm", target), Binding("arm", target), Binding("nose", target),
                      Binding("root", nullptr)});
  Step();
  EXPECT_EQ(b->m_CountBone, 3);
  auto& l = b->p_ListDataBone;
  EXPECT_EQ(l[0].p_Bone, hero->skeleton()->FindBone("hand"));
  EXPECT_EQ(l[1].p_Bone, &Arm());
  EXPECT_EQ(l[2].p_Bone, nullptr);  // same name as an earlier binding
  EXPECT_EQ(l[3].p_Bone, nullptr);
  // Each broken binding logs once per frame; the good ones are still driven.
  EXPECT_EQ(Errors("Bone NULL"), 2);
  EXPECT_EQ(Errors("Target NULL"), 1);
  Step();
  EXPECT_EQ(Errors("Bone NULL"), 4);
  EXPECT_EQ(Errors("Target NULL"), 2);
  EXPECT_NEAR(Arm().rotation, 30, 1e-3f);
}

TEST_F(BoneTest, SetUpdateBoneSwitchesOnlyTheFirstBindingOfThatName) {
  auto* b = AddBones({Binding("arm", target), Binding("arm", target), Binding("hand", target)});
  b->SetUpdateBone("arm", false);
  b->SetUpdateBone("tail", false);
  EXPECT_FALSE(b->p_ListDataBone[0].p_IsUpdate);
  EXPECT_TRUE(b->p_ListDataBone[1].p_IsUpdate);
  EXPECT_TRUE(b->p_ListDataBone[2].p_IsUpdate);
  Log::Clear();
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_NEAR(Arm().rotation, 45, 1.f);  // the animation's turn at 0.5 s
  EXPECT_EQ(Errors("Bone NULL"), 30);    // the second arm binding is still active
  b->SetUpdateBone("arm", true);
  Step();
  EXPECT_NEAR(Arm().rotation, 30, 1e-3f);
}

TEST_F(BoneTest, EachSubscriptionDrivesOnceAndEachStopLeavesOnce) {
  auto* b = AddBones({Binding("arm", target)});
  Step();
  EXPECT_EQ(hero->updateWorld.size(), 1u);
  b->UpdateBone();
  Step();
  EXPECT_EQ(hero->updateWorld.size(), 2u);
  EXPECT_NEAR(Arm().rotation, 30, 1e-3f);  // driven twice, same result
  b->StopUpdateBone();
  Step();
  EXPECT_NEAR(Arm().rotation, 30, 1e-3f);
  b->StopUpdateBone();
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_EQ(hero->updateWorld.size(), 0u);
  EXPECT_NE(Arm().rotation, 30.f);  // back under the animation
}

TEST(BoneMissing, NoSkeletonNoDriveNoCrash) {
  World w;
  auto* go = GameObject::Create("Prop");
  auto* b = go->AddComponent<MyBoneCtroll>();
  DataControllBone d;
  d.p_NameBone = "arm";
  b->p_ListDataBone.push_back(d);
  w.Step(1.f / 60);
  b->UpdateBone();
  b->StopUpdateBone();
  b->SetUpdateBone("arm", false);
  w.Step(1.f / 60);
  EXPECT_EQ(b->m_CountBone, 0);
  EXPECT_FALSE(b->p_ListDataBone[0].p_IsUpdate);
}
