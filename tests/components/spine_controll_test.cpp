// SpineControll over the engine's skeleton runtime: completions (every loop, the clear-and-chain
// pattern), queueing with one-cycle delays, play-if-different, skins, colours, speed, masking,
// and skipping silently when there is no skeleton.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/spine_controll.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "skeleton_fixture.h"

using namespace zs;
using comp_test::MakeHero;

namespace {

class SpineControllTest : public ::testing::Test {
 protected:
  SpineControllTest() {
    hero = MakeHero();
    ctl = hero->gameObject()->AddComponent<SpineControll>();
    w.Step(0);  // first run: the completion listener joins
  }
  void StepSeconds(float s) {
    for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) w.Step(1.f / 60);
  }
  std::string Current() const {
    auto e = hero->state()->GetCurrent(0);
    return e ? e->animationName() : "";
  }
  /// Records each completion name (the listener stays set).
  void Record() {
    ctl->p_Action(Bind<std::string>(ctl, [this](std::string n) { completions.push_back(n); }));
  }

  World w;
  SkeletonAnimation* hero = nullptr;
  SpineControll* ctl = nullptr;
  std::vector<std::string> completions;
};

}  // namespace

TEST_F(SpineControllTest, LoopingAnimationCompletesAtEveryCycleUntilTheListenerIsCleared) {
  ctl->ChangeAnim("Jump", true);  // 0.5 s cycles
  Record();
  StepSeconds(1.6f);
  EXPECT_EQ(completions, (std::vector<std::string>{"Jump", "Jump", "Jump"}));
  EXPECT_TRUE(ctl->p_Action());  // the component never clears it itself
  ctl->p_Action(nullptr);
  StepSeconds(1.f);
  EXPECT_EQ(completions.size(), 3u);
}

TEST_F(SpineControllTest, ListenerThatClearsItselfChainsTheNextStepOnce) {
  int calls = 0;
  std::string heard;
  ctl->ChangeAnim("Wave", false);
  ctl->p_Action(Bind<std::string>(ctl, [&](std::string n) {
    ctl->p_Action(nullptr);  // the game's pattern: clear first, then go on
    ++calls;
    heard = n;
    ctl->ChangeAnim("Walk", true);
  }));
  StepSeconds(2.f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(heard, "Wave");
  EXPECT_EQ(Current(), "Walk");
  EXPECT_EQ(ctl->m_TrackEntry->animationName(), "Walk");
}

TEST_F(SpineControllTest, LastAssignedListenerWinsAndGetsTheCurrentName) {
  int first = 0;
  std::vector<std::string> heard;
  ctl->ChangeAnim("Wave", true);
  ctl->p_Action(Bind<std::string>(ctl, [&](std::string) { ++first; }));
  ctl->p_Action(Bind<std::string>(ctl, [&](std::string n) {  // replaces, never adds
    EXPECT_EQ(n, Current());  // the name current on track 0 when the listener runs
    heard.push_back(n);
  }));
  ctl->AddAnim("Jump", false);
  StepSeconds(1.f);  // Wave's first cycle, then Jump's end
  EXPECT_EQ(first, 0);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard.back(), "Jump");
}

TEST_F(SpineControllTest, ChangeAnimOtherLeavesTheRunningAnimationAlone) {
  ctl->ChangeAnim("Walk", true);
  Record();
  StepSeconds(0.5f);
  TrackEntryPtr running = ctl->m_TrackEntry;
  ctl->ChangeAnimOther("Walk", false);
  EXPECT_EQ(ctl->m_TrackEntry, running);
  EXPECT_NEAR(ctl->GetTime(), 0.5f, 0.02f);
  StepSeconds(0.25f);
  EXPECT_NEAR(ctl->GetTime(), 0.75f, 0.02f);  // not restarted
  EXPECT_TRUE(completions.empty());
  EXPECT_TRUE(ctl->CompareAnimationName("Walk"));

  ctl->ChangeAnimOther("Jump", false);
  EXPECT_NE(ctl->m_TrackEntry, running);
  EXPECT_TRUE(ctl->CompareAnimationName("Jump"));
  EXPECT_FALSE(ctl->CompareAnimationName("Walk"));
}

TEST_F(SpineControllTest, AddAnimStartsAfterOneFullCycleOfTheEntryItFollows) {
  ctl->ChangeAnim("Walk", true);  // loops, 1 s
  ctl->AddAnim("Jump", false);    // 0.5 s
  ctl->AddAnim("Wave", true);
  EXPECT_EQ(ctl->m_TrackEntry->animationName(), "Wave");
  struct Sample {
    float at;
    const char* want;
  };
  const Sample samples[] = {{0.9f, "Walk"}, {1.1f, "Jump"}, {1.4f, "Jump"}, {1.6f, "Wave"}, {3.f, "Wave"}};
  float now = 0;
  for (const Sample& s : samples) {
    StepSeconds(s.at - now);
    now = s.at;
    EXPECT_EQ(Current(), s.want) << "at " << s.at;
  }
}

TEST_F(SpineControllTest, AddAnimWithoutAPreviousEntryPlaysAtOnceOnAnEmptyTrack) {
  ctl->AddAnim("Jump", false);
  w.Step(1.f / 60);
  EXPECT_EQ(Current(), "Jump");
  EXPECT_EQ(ctl->m_TrackEntry->animationName(), "Jump");
}

TEST_F(SpineControllTest, SpeedScalesAndFreezesTime) {
  ctl->ChangeAnim("Walk", true);
  ctl->SetSpeed(2);
  StepSeconds(0.25f);
  EXPECT_NEAR(ctl->GetTime(), 0.5f, 0.02f);
  ctl->SetSpeed(0);
  StepSeconds(0.5f);
  EXPECT_NEAR(ctl->GetTime(), 0.5f, 0.02f);
  EXPECT_EQ(hero->timeScale, 0.f);
}

TEST_F(SpineControllTest, SkinByNameKeepsTheBonePoseSkinByIndexResetsIt) {
  ctl->ChangeAnim("Walk", true);
  StepSeconds(0.5f);
  Skeleton* s = hero->skeleton();
  const float turned = s->FindBone("arm")->rotation;
  ASSERT_GT(turned, 30.f);
  ctl->ChangeColor({0, 0, 1, 0.5f});

  ctl->ChangeSkin("Red");
  ASSERT_TRUE(s->skin());
  EXPECT_EQ(s->skin()->name, "Red");
  EXPECT_EQ(s->FindBone("arm")->rotation, turned);                 // bones untouched
  EXPECT_EQ(s->FindSlot("body")->color, Color(1, 0, 0, 1));        // slots back to setup
  EXPECT_EQ(s->FindSlot("hat")->attachment->name, "hat-red");      // shows at once

  int blue = -1;
  const auto& skins = hero->skeletonData()->skins;
  for (int i = 0; i < int(skins.size()); ++i)
    if (skins[size_t(i)]->name == "Blue") blue = i;
  ASSERT_GE(blue, 0);
  ctl->ChangeSkin(blue);
  EXPECT_EQ(s->skin()->name, "Blue");
  EXPECT_EQ(s->FindBone("arm")->rotation, 0.f);  // bones to setup too
  EXPECT_EQ(s->FindSlot("hat")->attachment->name, "hat-blue");

  s->FindBone("arm")->rotation = 12;
  ctl->ResetPose();
  EXPECT_EQ(s->FindBone("arm")->rotation, 0.f);
}

TEST_F(SpineControllTest, ColoursGoToEverySlotOrToTheWholeSkeleton) {
  const Color c{0.2f, 0.4f, 0.6f, 0.8f};
  ctl->ChangeColor(c);
  for (const Slot& slot : hero->skeleton()->slots()) EXPECT_EQ(slot.color, c) << slot.name();
  EXPECT_EQ(hero->skeleton()->color, Color::White());
  ctl->ChangeColorSpine(c);
  EXPECT_EQ(hero->skeleton()->color, c);
}

TEST_F(SpineControllTest, MaskInteractionAndMaterialStencil) {
  auto mat = std::make_shared<Material>("SpriteMask/Default");
  hero->sharedMaterial(mat);
  struct Case {
    SpriteMaskInteraction in;
    bool manual;
    SpriteMaskInteraction want;
    float comp;  // -1: the comparison is left as it was
  };
  const Case cases[] = {
      {SpriteMaskInteraction::VisibleOutsideMask, false, SpriteMaskInteraction::VisibleOutsideMask, -1},
      {SpriteMaskInteraction::VisibleOutsideMask, true, SpriteMaskInteraction::None, 5},
      {SpriteMaskInteraction::VisibleInsideMask, false, SpriteMaskInteraction::VisibleInsideMask, -1},
      {SpriteMaskInteraction::VisibleInsideMask, true, SpriteMaskInteraction::VisibleInsideMask, 4},
      {SpriteMaskInteraction::None, false, SpriteMaskInteraction::None, -1},
      {SpriteMaskInteraction::None, true, SpriteMaskInteraction::None, 8},
      {SpriteMaskInteraction(7), true, SpriteMaskInteraction::VisibleInsideMask, -1},  // unknown: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.in) * 10 + c.manual);
    hero->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    mat->SetFloat("_StencilComp", 3);
    ctl->ChangeMaskInteraction(c.in, c.manual);
    EXPECT_EQ(hero->maskInteraction, c.want);
    EXPECT_EQ(mat->GetFloat("_StencilComp"), c.comp < 0 ? 3.f : c.comp);
  }
  ASSERT_EQ(ctl->m_MatToReplaceList.size(), 1u);
  EXPECT_EQ(ctl->m_MatToReplaceList[0], mat);

  // Without a material of its own the renderer draws with the global default, left untouched.
  hero->sharedMaterial(nullptr);
  ctl->ChangeRenderMatsProperty(StencilComp::Greater);
  EXPECT_TRUE(ctl->m_MatToReplaceList.empty());
  EXPECT_FALSE(Material::Default()->HasProperty("_StencilComp"));
}

TEST(SpineControllMissing, EveryOperationIsSkippedWithoutASkeleton) {
  World w;
  struct Case {
    const char* name;
    bool withComponent;  // a skeleton component that has no skeleton (no asset)
  };
  for (const Case& c : {Case{"no skeleton component", false}, Case{"skeleton without data", true}}) {
    SCOPED_TRACE(c.name);
    auto* go = GameObject::Create("Prop");
    if (c.withComponent) go->AddComponent<SkeletonAnimation>();
    auto* ctl = go->AddComponent<SpineControll>();
    w.Step(1.f / 60);
    ctl->p_Action([](std::string) { FAIL() << "no completion without a skeleton"; });
    ctl->ChangeAnim("Walk", true);
    ctl->ChangeAnimOther("Jump", false);
    ctl->AddAnim("Wave", false);
    ctl->SetSpeed(3);
    ctl->ChangeSkin("Red");
    ctl->ChangeSkin(1);
    ctl->ResetPose();
    ctl->ChangeColor(Color::Black());
    ctl->ChangeColorSpine(Color::Black());
    ctl->ChangeMaskInteraction(SpriteMaskInteraction::VisibleInsideMask, true);
    ctl->ChangeRenderMatsProperty(StencilComp::Always);
    w.Step(1.f / 60);
    EXPECT_FALSE(ctl->m_TrackEntry);
    EXPECT_EQ(ctl->GetTime(), 0.f);
    EXPECT_FALSE(ctl->CompareAnimationName("Walk"));
    EXPECT_EQ(c.withComponent, bool(ctl->p_Skele));
  }
}

TEST(SpineControllLifetime, DestroyedControlHearsNothingAndTheSkeletonPlaysOn) {
  World w;
  auto* hero = MakeHero();
  auto* ctl = hero->gameObject()->AddComponent<SpineControll>();
  w.Step(0);
  int calls = 0;
  ctl->ChangeAnim("Wave", true);
  ctl->p_Action([&](std::string) { ++calls; });
  for (int i = 0; i < 20; ++i) w.Step(1.f / 60);
  EXPECT_EQ(calls, 1);
  Destroy(ctl);
  for (int i = 0; i < 60; ++i) w.Step(1.f / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(hero->state()->GetCurrent(0)->animationName(), "Wave");
}

// A failed reload drops the state; the next good load builds a new one, which the allocator
// usually puts where the freed one was. The control must treat it as new all the same.
TEST(SpineControllLifetime, ASkeletonRebuiltAfterAFailedReloadIsHeardAndLeftCleanly) {
  World w;
  Log::SetStderrEnabled(false);
  auto* hero = MakeHero();
  auto* ctl = hero->gameObject()->AddComponent<SpineControll>();
  w.Step(0);
  const AnimationState* before = hero->state();
  const uint64_t serialBefore = before->serial();

  hero->skeletonDataAsset = "skeletons/no-such-hero";
  EXPECT_FALSE(hero->Initialize(true));
  EXPECT_FALSE(hero->valid());
  hero->InitializeWith(comp_test::HeroData());
  ASSERT_TRUE(hero->state());
  EXPECT_NE(hero->state()->serial(), serialBefore);
  RecordProperty("state_at_same_address", hero->state() == before ? "yes" : "no");

  // Someone else joins the new state first, so it holds the id the control had on the old one.
  int othersHeard = 0;
  AnimationListeners other;
  other.complete = [&](TrackEntry&) { ++othersHeard; };
  hero->state()->AddListener(std::move(other));

  std::vector<std::string> heard;
  ctl->ChangeAnim("Wave", false);
  ctl->p_Action(Bind<std::string>(ctl, [&](std::string n) { heard.push_back(n); }));
  for (int i = 0; i < 30; ++i) w.Step(1.f / 60);
  EXPECT_EQ(heard, std::vector<std::string>{"Wave"});
  EXPECT_EQ(othersHeard, 1);

  // Leaving takes the control's own listener off the new state, nobody else's.
  Destroy(ctl);
  w.Step(1.f / 60);
  hero->state()->SetAnimation(0, "Wave", false);
  for (int i = 0; i < 30; ++i) w.Step(1.f / 60);
  EXPECT_EQ(othersHeard, 2);
  EXPECT_EQ(heard.size(), 1u);
  Log::SetStderrEnabled(true);
}

TEST(SpineControllUi, DrivesAUiSkeletonToo) {
  World w;
  auto* go = GameObject::Create("Icon", nullptr, true);
  auto* g = go->AddComponent<SkeletonGraphic>();
  g->InitializeWith(comp_test::HeroData());
  auto* ctl = go->AddComponent<SpineControll>();
  w.Step(0);
  std::vector<std::string> heard;
  ctl->ChangeAnim("Jump", false);
  ctl->p_Action([&](std::string n) { heard.push_back(n); });
  ctl->ChangeSkin("Blue");
  for (int i = 0; i < 40; ++i) w.Step(1.f / 60);
  EXPECT_EQ(heard, std::vector<std::string>{"Jump"});
  EXPECT_EQ(g->skeleton()->skin()->name, "Blue");
}
