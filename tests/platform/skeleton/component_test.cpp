// Skeleton components in a running world: loading assets, the frame pipeline and its hooks,
// traces, lifetime-bound listeners, freezing, drawing and missing assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "platform/log/log.h"
#include "platform/render/texture.h"
#include "platform/skeleton/skeleton_animation.h"
#include "support/test_world.h"

using namespace zs;

namespace {

// Runs skeleton components inside a test world, from asset files on disk to traces, callbacks and
// draw lists. The helper writes a small fruit skeleton, its atlas and its image to a temporary
// directory, which the fixture creates once for the suite and removes at the end. Tests get a
// component playing Idle from `MakeFruit`, step the world, and then inspect the pose, the counted
// callbacks or the submitted geometry. Some add further asset files to the shared directory, under
// names of their own.
std::string WriteFruitAssets() {
  std::string dir = zs::test::MakeTempDir("zs-skel");
  std::filesystem::create_directories(dir + "/skeletons");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything loads it.
  std::ofstream(dir + "/skeletons/fruit.json") << zs::test::kFruit;
  std::ofstream(dir + "/skeletons/fruit.atlas")
      << "fruit.png\nsize: 32,16\nfilter: Linear,Linear\nfruit\nbounds: 0,0,8,8\neyes-open\nbounds: 8,0,8,4\n"
         "eyes-closed\nbounds: 8,4,8,4\nwave\nbounds: 16,0,4,4\n";
  // Opaque white RGBA pixels, 32 * 16 * 4 = 2048 bytes, matching the size given in the atlas.
  std::vector<uint8_t> px(32 * 16 * 4, 255);
  std::string err;
  EXPECT_TRUE(Textures::WritePng(dir + "/skeletons/fruit.png", 32, 16, px.data(), &err)) << err;
  return dir;
}

class SkeletonComponentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = WriteFruitAssets(); }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
  // The cache outlives a single test, so it is emptied to keep one test's loaded data out of the
  // next.
  void SetUp() override { ClearSkeletonDataCache(); }

  SkeletonAnimation* MakeFruit(const std::string& name = "Fruit") {
    auto* go = GameObject::Create(name);
    auto* sa = go->AddComponent<SkeletonAnimation>();
    sa->skeletonDataAsset = "skeletons/fruit";
    sa->initialSkinName = "Boat_1";
    sa->animationName = "Idle";
    sa->loop = true;
    // Called after the fields are set, because they choose what gets built. Calling it here lets
    // tests use the skeleton and state before the first frame.
    sa->Initialize();
    return sa;
  }
  static std::string dir_;
  zs::test::TestWorld tw{dir_};
};
std::string SkeletonComponentTest::dir_;

}  // namespace

TEST_F(SkeletonComponentTest, PlaysFromAssetsAndTracesSetAndAdd) {
  auto* sa = MakeFruit("Boat");
  ASSERT_TRUE(sa->valid());
  EXPECT_EQ(sa->skeleton()->FindSlot("body")->attachment->name, "boat1");
  // No frame has run yet: the trace comes from Initialize itself starting the configured
  // animation.
  EXPECT_TRUE(tw.HasTrace(R"("ev":"anim","obj":"Boat","name":"Idle","loop":true,"op":"set")"));
  sa->state()->AddAnimation(0, "Jump", false, 0);
  EXPECT_TRUE(tw.HasTrace(R"("ev":"anim","obj":"Boat","name":"Jump","loop":false,"op":"add")"));
  int completes = 0;
  AnimationListeners l;
  l.complete = Bind<TrackEntry&>(sa, [&](TrackEntry&) { ++completes; });
  sa->state()->AddListener(l);
  tw.StepSeconds(0.5f);
  EXPECT_NEAR(sa->skeleton()->FindBone("body")->rotation, 90 + 20, 1.5f);
  tw.StepSeconds(0.6f);
  EXPECT_EQ(sa->state()->GetCurrent(0)->animationName(), "Jump");
  // At 1.1 s Idle has finished its one cycle and Jump is only 0.1 s in, so a single completion is
  // counted.
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(tw.Errors().empty());
}

TEST_F(SkeletonComponentTest, WorldHookOverridesTheAnimationAndCanBeLeft) {
  auto* sa = MakeFruit();
  auto* follower = GameObject::Create("Follower");
  int calls = 0;
  auto drive = [&](SkeletonPlayer& p) {
    ++calls;
    p.skeleton()->FindBone("body")->x = 25;
  };
  sa->updateWorld.Add(Bind<SkeletonPlayer&>(follower, drive));
  // The same callback is added twice on purpose: a frame calls it twice, and RemoveLast must take
  // away one subscription and leave the other.
  sa->updateWorld.Add(Bind<SkeletonPlayer&>(follower, drive));
  tw.Step();
  EXPECT_EQ(calls, 2);
  const Bone* eyes = sa->skeleton()->FindBone("eyes");
  // body at (25, 10) rotated ~90: eyes 50 along body's x axis.
  EXPECT_NEAR(eyes->worldX, 25, 1.0f);
  // The tolerances differ because Idle has begun to turn the body: one degree over 50 units moves
  // x by about 0.87 but y by less than 0.01.
  EXPECT_NEAR(eyes->worldY, 60, 0.1f);

  EXPECT_TRUE(sa->updateWorld.RemoveLast(follower));
  calls = 0;
  tw.Step();
  EXPECT_EQ(calls, 1);
  Destroy(follower);
  tw.Step();
  // Reset after a step has already passed, so this checks a later frame as well as the removal of
  // the dead subscription.
  calls = 0;
  tw.Step();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sa->updateWorld.size(), 0u);
}

TEST_F(SkeletonComponentTest, ListenersOfDestroyedOwnersAreSkipped) {
  auto* sa = MakeFruit();
  auto* owner = GameObject::Create("Listener");
  int events = 0;
  AnimationListeners l;
  l.event = Bind<TrackEntry&, const Event&>(owner, [&](TrackEntry&, const Event&) { ++events; });
  sa->state()->AddListener(l);
  tw.StepSeconds(0.6f);
  EXPECT_EQ(events, 2);  // Splash at 0, Text at 0.5
  Destroy(owner);
  // This reaches 1.6 s, past further Splash and Text keys, so an unchanged count shows that the
  // callback is skipped.
  tw.StepSeconds(1.0f);
  EXPECT_EQ(events, 2);
}

TEST_F(SkeletonComponentTest, ComponentTimeScaleZeroFreezes) {
  auto* sa = MakeFruit();
  sa->timeScale = 0;
  int events = 0;
  AnimationListeners l;
  l.event = Unowned<TrackEntry&, const Event&>([&](TrackEntry&, const Event&) { ++events; });
  l.complete = Unowned<TrackEntry&>([&](TrackEntry&) { ++events; });
  sa->state()->AddListener(l);
  tw.StepSeconds(2.0f);
  // Even the key at 0 stays silent. Applying the state with a zero step would fire it, so a frozen
  // component must skip that pass.
  EXPECT_EQ(events, 0);
  EXPECT_FLOAT_EQ(sa->state()->GetCurrent(0)->trackTime, 0);
  sa->timeScale = 2;
  // At double speed 0.6 s becomes 1.2 s of track time, enough to cross the cycle end at 1.0.
  tw.StepSeconds(0.6f);
  EXPECT_GE(events, 3);  // Splash at 0, Text, Splash + complete at 1.0
}

TEST_F(SkeletonComponentTest, SubmitsVisibleSlotsWithStencilForMasks) {
  auto* sa = MakeFruit();
  sa->gameObject()->transform()->localPosition({100, 0, 0});
  tw.Step();
  DrawList list;
  sa->Submit(list);
  ASSERT_EQ(list.items().size(), 3u);  // body, eyes, wave
  EXPECT_EQ(list.items()[0].stencil.comp, StencilComp::Disabled);
  // Three quads of four vertices each, so the third one, wave, begins at index 8.
  EXPECT_EQ(list.vertices().size(), 12u);
  // The wave region (root bone, 10 x 10 around the origin) moved with the object.
  const DrawVertex& bl = list.vertices()[8];
  EXPECT_NEAR(bl.x, 95, 1e-3f);
  EXPECT_NEAR(bl.y, -5, 1e-3f);
  // Wave occupies rows 0 to 4 of the 16-pixel-high atlas, so its lower edge is at 1 - 4/16 = 0.75.
  EXPECT_NEAR(bl.v, 1 - 4 / 16.f, 1e-6f);  // atlas v runs down; ours up

  sa->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  // The list is emptied before another submit so that index 0 and the item count describe the new
  // one alone.
  list.Clear();
  sa->Submit(list);
  EXPECT_EQ(list.items()[0].stencil.comp, StencilComp::LessEqual);
  sa->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  list.Clear();
  sa->Submit(list);
  EXPECT_EQ(list.items()[0].stencil.comp, StencilComp::Greater);

  // Transparent slots are skipped.
  sa->skeleton()->FindSlot("eyes")->color.a = 0;
  list.Clear();
  sa->Submit(list);
  EXPECT_EQ(list.items().size(), 2u);
}

// The stencil copy follows the material it was made from. A material made where a freed one
// lived (the allocator hands the block straight back) is a different base, and must not get
// the freed one's copy.
TEST_F(SkeletonComponentTest, MaskCopyFollowsItsBaseMaterialEvenAtAReusedAddress) {
  auto* sa = MakeFruit();
  sa->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  auto submitted = [&] {
    DrawList list;
    sa->Submit(list);
    // An empty name stands for nothing drawn, so a missing draw fails the comparison instead of
    // reading past the list.
    return list.items().empty() ? std::string() : list.items()[0].material->name();
  };
  auto named = [](const char* n) { return std::make_shared<Material>("Sprites/Default", n); };
  sa->sharedMaterial(named("First"));
  EXPECT_EQ(submitted(), "First");
  // Kept for its address only; it is compared later and never dereferenced, since the material is
  // gone by then.
  const Material* firstAt = sa->sharedMaterial().get();
  sa->sharedMaterial(nullptr);  // frees First
  sa->sharedMaterial(named("Second"));
  // Recorded rather than asserted, because address reuse is up to the allocator and the expected
  // name is the same either way.
  RecordProperty("second_at_first_address", sa->sharedMaterial().get() == firstAt ? "yes" : "no");
  EXPECT_EQ(submitted(), "Second");
  sa->sharedMaterial(nullptr);
  EXPECT_EQ(submitted(), Material::Default()->name()) << "no material: a copy of the default";
}

TEST_F(SkeletonComponentTest, MissingOrBrokenAssetLogsOnceAndIsSkipped) {
  std::ofstream(dir_ + "/skeletons/broken.json")
      << R"({"skeleton":{"spine":"4.2"},"bones":[{"name":"r","parent":"x"}]})";
  std::ofstream(dir_ + "/skeletons/broken.atlas") << "fruit.png\nsize: 32,16\n";
  std::ofstream(dir_ + "/skeletons/nopage.json") << zs::test::kFruit;
  // The skeleton here is valid and the fault lies in the atlas, whose page image does not exist.
  // The broken case fails earlier, on a bone whose parent is not defined.
  std::ofstream(dir_ + "/skeletons/nopage.atlas") << "gone.png\nsize: 32,16\nr\nbounds: 0,0,1,1\n";
  struct {
    const char* asset;
    const char* reason;
  } cases[] = {
      {"skeletons/absent", "absent.atlas"},
      {"skeletons/broken", "parent bone \"x\""},
      {"skeletons/nopage", "gone.png"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.asset);
    Log::Clear();
    auto* go = GameObject::Create("Thing");
    auto* sa = go->AddComponent<SkeletonAnimation>();
    sa->skeletonDataAsset = c.asset;
    sa->animationName = "Idle";
    // Initialize is not called here, so loading is left to the component's own frames. Three of
    // them show that a failed load is not logged again each frame.
    tw.Step(3);
    EXPECT_FALSE(sa->valid());
    int errors = 0;
    for (auto& l : Log::Lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, c.reason));
    DrawList list;
    sa->Submit(list);
    EXPECT_TRUE(list.items().empty());
  }
}

TEST_F(SkeletonComponentTest, GraphicPlaysInsideACanvasTree) {
  auto* go = GameObject::Create("Marlowin", nullptr, true);
  auto* g = go->AddComponent<SkeletonGraphic>();
  g->skeletonDataAsset = "skeletons/fruit";
  g->Initialize();
  ASSERT_TRUE(g->valid());
  ASSERT_TRUE(g->skeleton()->SetSkin("Boat_2"));
  // Setting the setup pose after the skin lets the slots take their attachments from the new skin.
  g->skeleton()->SetToSetupPose();
  g->state()->SetAnimation(0, "Jump", false);
  tw.StepSeconds(0.3f);
  // Halfway through the 0.6 s jump the body is at its peak, 80 above the setup height of 10.
  EXPECT_NEAR(g->skeleton()->FindBone("body")->y, 90, 3);
  EXPECT_TRUE(tw.HasTrace(R"("obj":"Marlowin","name":"Jump")"));
  DrawList list;
  g->Populate(list, UIDrawContext{});
  EXPECT_EQ(list.items().size(), 3u);
}

// Listeners of a skeleton's state learn of a rebuild from the component itself, once per
// rebuild, and only while they live.
TEST_F(SkeletonComponentTest, StateRebuiltReachesLiveListenersOncePerRebuild) {
  auto* sa = MakeFruit();
  auto* listener = GameObject::Create("Listener");
  std::vector<uint64_t> heard;  // serial of the state each notice found
  // Serials identify states better than addresses, which a new state could reuse. Reading one
  // inside the callback also shows that the new state is already in place when the notice arrives.
  sa->stateRebuilt.Add(
      Bind<SkeletonPlayer&>(listener, [&](SkeletonPlayer& p) { heard.push_back(p.state()->serial()); }));

  sa->Initialize();  // already built from this asset: nothing new
  EXPECT_TRUE(heard.empty());
  sa->Initialize(true);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard.back(), sa->state()->serial());
  // Passing the same data again still counts as a rebuild, unlike the plain Initialize above.
  sa->InitializeWith(sa->skeletonData());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard.back(), sa->state()->serial());

  Destroy(listener);
  // No frame runs after Destroy, so the rebuild itself has to skip the dead listener and drop its
  // subscription.
  sa->Initialize(true);
  EXPECT_EQ(heard.size(), 2u) << "a destroyed listener hears nothing";
  EXPECT_EQ(sa->stateRebuilt.size(), 0u) << "and its subscription is dropped";
}
