// The world's asset service: what UnloadUnused frees and keeps, Clear, keys, and every kind of
// asset the engine loads going through it (on the game's own content).
#include "platform/core/asset_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/assets.h"
#include "platform/render/shape.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/skeleton_data.h"
#include "support/test_world.h"

namespace zs {
namespace {

// Small shared objects go into a world's asset service and are watched through weak pointers: an
// expired one proves that the service let go, while a shared pointer kept by the test stands for
// use elsewhere. The fixture tests drive the service directly with Thing. The later ones reach it
// through the trace, the frame step and the real loaders, which work on whichever world is
// current.
struct Thing {
  int n = 0;
  std::shared_ptr<Thing> part;  // a thing may hold another, as a sprite holds its texture
};

class AssetServiceTest : public ::testing::Test {
 protected:
  World world_;
  AssetService& assets() { return world_.assets(); }
  // The returned pointer is an outside reference. A caller that stores it as shared_ptr keeps the
  // asset in use; one that assigns it to a weak_ptr drops it at the end of the statement and
  // leaves the service as sole owner.
  std::shared_ptr<Thing> Put(const std::string& key) {
    auto t = std::make_shared<Thing>();
    assets().Put(key, t);
    return t;
  }
};

TEST_F(AssetServiceTest, UnloadUnusedFreesWhatNothingElseHolds) {
  auto held = Put("held");
  std::weak_ptr<Thing> loose = Put("loose");
  auto kept = std::make_shared<Thing>();
  assets().Put("kept", kept);
  assets().Keep<Thing>("kept");
  std::weak_ptr<Thing> keptWeak = kept;
  // Without this reset the local pointer would keep the asset alive and the test would say nothing
  // about Keep.
  kept.reset();
  // A chain: only the outer thing is unreferenced, which leaves its part unreferenced too.
  std::weak_ptr<Thing> outer = Put("outer");
  std::weak_ptr<Thing> part = Put("part");
  // The locked pointers are temporaries, so afterwards part has two owners, the service and outer.
  // It becomes unused only once outer is freed, so a single look at each entry could miss it.
  outer.lock()->part = part.lock();
  // Putting null records a failed load under the key. It is not counted among the three freed
  // below.
  assets().Put<Thing>("missing", nullptr);

  EXPECT_EQ(assets().UnloadUnused(), 3u) << "loose, outer and then its part";
  EXPECT_EQ(assets().Find<Thing>("held"), held);
  EXPECT_TRUE(loose.expired());
  EXPECT_TRUE(outer.expired());
  EXPECT_TRUE(part.expired());
  EXPECT_FALSE(keptWeak.expired()) << "an explicit reference keeps it";
  EXPECT_TRUE(assets().Failed<Thing>("missing")) << "a failure is remembered until Clear";

  assets().Unkeep<Thing>("kept");
  assets().UnloadUnused();
  EXPECT_TRUE(keptWeak.expired());
}

TEST_F(AssetServiceTest, ClearFreesAllAndForgetsFailuresAndWarnings) {
  std::weak_ptr<Thing> a = Put("a");
  // Kept on purpose: Clear drops even assets that an explicit Keep protects from UnloadUnused.
  assets().Keep<Thing>("a");
  auto held = Put("held");
  assets().Put<Thing>("missing", nullptr);
  EXPECT_TRUE(AssetService::FirstTime("warn"));
  EXPECT_FALSE(AssetService::FirstTime("warn"));

  assets().Clear();
  EXPECT_TRUE(a.expired());
  EXPECT_EQ(assets().Find<Thing>("held"), nullptr) << "forgotten, though the holder's copy lives";
  // One owner left, the test itself, so the service released its reference and did not merely hide
  // the entry.
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_FALSE(assets().Failed<Thing>("missing"));
  EXPECT_TRUE(AssetService::FirstTime("warn"));
}

TEST_F(AssetServiceTest, AliasesFollowTheirAssetAndTypesKeepKeysApart) {
  auto t = Put("file.wav");
  assets().PutAlias("file", t);
  EXPECT_EQ(assets().Find<Thing>("file"), t);
  EXPECT_EQ(assets().Count<Thing>(), 1u) << "an alias is not a second asset";
  EXPECT_EQ(assets().Find<int>("file.wav"), nullptr) << "another type under the same key is another entry";
  // Now only the service knows the asset. If the alias counted as a use, the asset would never be
  // unloaded.
  t.reset();
  assets().UnloadUnused();
  EXPECT_EQ(assets().Find<Thing>("file"), nullptr);
}

TEST_F(AssetServiceTest, PathsAreNormalised) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The cases cover "." and doubled slashes being dropped, ".." removing the folder before it, a
  // leading slash kept while a trailing one goes, and plain or empty input left alone.
  for (Case c : {Case{"assets/./Sprites//A.png", "assets/Sprites/A.png"}, Case{"assets/x/../A.png", "assets/A.png"},
                 Case{"/abs/dir/", "/abs/dir"}, Case{"A.png", "A.png"}, Case{"", ""}})
    EXPECT_EQ(AssetService::Normalise(c.in), c.out) << c.in;
}

TEST(AssetServiceWorld, UnloadingAndPausingShowInTheTraceOncePerChange) {
  test::TestWorld tw;
  tw.ClearTrace();
  auto lines = [&](const std::string& needle) {
    return std::count_if(tw.Trace().begin(), tw.Trace().end(),
                         [&](const std::string& l) { return l.find(needle) != std::string::npos; });
  };
  tw->assets().Put("t/one", std::make_shared<Thing>());
  tw->assets().UnloadUnused();
  tw->assets().UnloadUnused();  // nothing left to free: no line
  EXPECT_EQ(lines("\"ev\":\"assets_unloaded\",\"count\":1"), 1);
  // Searched without the count, so a line reporting zero freed assets from the second call would
  // make this 2.
  EXPECT_EQ(lines("\"ev\":\"assets_unloaded\""), 1);

  tw->SetPaused(true);
  tw->SetPaused(true);  // the backend repeats itself every frame
  tw->SetPaused(false);
  EXPECT_EQ(lines("\"ev\":\"pause\",\"on\":true"), 1);
  EXPECT_EQ(lines("\"ev\":\"pause\",\"on\":false"), 1);
}

TEST(AssetServiceWorld, TheWorldOwnsItsAssetsAndFreesThemAtTheEndOfTheFrame) {
  std::weak_ptr<Thing> gone;
  {
    World w;
    // Declared after w, so it is released first and the world's teardown drops the last reference.
    auto t = std::make_shared<Thing>();
    w.assets().Put("t", t);
    gone = t;
    EXPECT_EQ(AssetService::Current(), &w.assets());
  }
  EXPECT_TRUE(gone.expired()) << "freed with the world";
  EXPECT_EQ(AssetService::Current(), nullptr);
  EXPECT_TRUE(AssetService::FirstTime("x"));
  EXPECT_TRUE(AssetService::FirstTime("x")) << "no world: nothing remembered";

  // An object destroyed this frame still holds its asset when the unload is asked for: the
  // end-of-frame pass frees it once the object is gone.
  World w;
  struct Holder : Component {
    std::shared_ptr<Thing> thing;
  };
  auto* h = GameObject::Create("holder")->AddComponent<Holder>();
  // Two owners from the next line on: the component and the service. The asset is unused only when
  // the component is gone.
  h->thing = std::make_shared<Thing>();
  w.assets().Put("held", h->thing);
  std::weak_ptr<Thing> held = h->thing;
  Destroy(h->gameObject());
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(held.expired()) << "the object is freed at the end of the frame";
  // The flush of destroyed objects has to come before the unload within this step; the other way
  // round the component would still hold the asset and it would survive.
  w.Step(1.f / 60);
  EXPECT_TRUE(held.expired());
}

// Every kind the engine loads, on the game's content: two assets of the kind, one held.
struct Kind {
  const char* name;
  // The pointer type is erased so that one loop can test every kind; ownership is still shared
  // with the real asset. The argument is 0 or 1 and picks one of two different assets.
  std::function<std::shared_ptr<void>(int which)> load;
};

ShapeDesc Disc(float size) {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Circle;
  d.size = {size, size};
  return d;
}

// The lambdas capture the name arrays by value because they outlive this function; by reference
// they would dangle.
std::vector<Kind> Kinds() {
  const char* skeletons[] = {"skeletons/logo", "skeletons/loading_boat"};
  const char* templates[] = {"UI_Controll", "SceneTransition/SceneTransitionManager"};
  const char* clips[] = {"audio/Bonus-Item", "audio/0-I-apple"};
  return {
      {"texture", [=](int i) { return std::shared_ptr<void>(Textures::Load(RenderAssets::ImagePath(skeletons[i]))); }},
      {"sprite", [=](int i) { return std::shared_ptr<void>(Sprite::Load(skeletons[i])); }},
      {"shape", [](int i) { return std::shared_ptr<void>(Shapes::Rasterize(Disc(10.f + i))); }},
      {"shape sprite", [](int i) { return std::shared_ptr<void>(Shapes::MakeSprite(Disc(10.f + i))); }},
      {"skeleton",
       [=](int i) {
         // A shared_ptr to const does not convert to shared_ptr<void>, so the const is cast away
         // just for the comparison.
         return std::shared_ptr<void>(std::const_pointer_cast<SkeletonData>(LoadSkeletonData(skeletons[i])));
       }},
      {"template", [=](int i) { return std::shared_ptr<void>(Resources::Load(templates[i])); }},
      {"clip", [=](int i) { return std::shared_ptr<void>(AudioClips::Load(clips[i])); }},
      {"material",
       [](int i) { return std::shared_ptr<void>(RenderAssets::SharedMaterial(i ? "UI/Default" : "Sprites/Default")); }},
  };
}

TEST(AssetServiceKinds, EveryKindIsCachedUnloadedWhenUnusedAndReloadedAfterClear) {
  test::TestWorld tw;
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    std::shared_ptr<void> held = k.load(0);
    ASSERT_TRUE(held);
    // The returned pointer is gone after this statement, so only the service can be keeping the
    // asset alive.
    std::weak_ptr<void> loose = k.load(1);
    ASSERT_FALSE(loose.expired()) << "cached";
    EXPECT_EQ(k.load(0), held) << "a second load is a cache hit";

    tw->assets().UnloadUnused();
    EXPECT_TRUE(loose.expired()) << "nothing referenced it";
    EXPECT_EQ(k.load(0), held) << "referenced: it survives";

    tw->assets().Clear();
    std::shared_ptr<void> again = k.load(0);
    ASSERT_TRUE(again);
    // The old asset is still held here, so its address cannot be reused and a different pointer
    // really means a new load.
    EXPECT_NE(again, held) << "after Clear the asset is read again";
    EXPECT_EQ(k.load(0), again);
  }
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(AssetServiceKinds, WorldsWithOtherAssetFoldersShareNothing) {
  test::TestWorld game;
  auto data = LoadSkeletonData("skeletons/logo");
  ASSERT_TRUE(data);
  Log::SetStderrEnabled(false);
  {
    WorldConfig cfg;
    // A folder without files: a skeleton found in this world could only have come from the first
    // world's cache.
    cfg.assetsDir = "/nonexistent";
    World other(cfg);
    EXPECT_EQ(LoadSkeletonData("skeletons/logo"), nullptr) << "not the other world's skeleton";
    // A missing image still gives a sprite, with a placeholder texture, whereas a missing skeleton
    // gives null.
    EXPECT_TRUE(Sprite::Load("skeletons/logo")->texture->placeholder);
  }
  Log::SetStderrEnabled(true);
  // Loads go to the current world, so the first one must be made current before its cached
  // skeleton can be found again.
  game->MakeCurrent();
  EXPECT_EQ(LoadSkeletonData("skeletons/logo"), data);
  EXPECT_EQ(LoadSkeletonData("skeletons/logo.json"), data) << "one key per file";
}

}  // namespace
}  // namespace zs
