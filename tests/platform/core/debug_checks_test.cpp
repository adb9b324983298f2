// Debug builds stop at setup faults with a message that says how to fix them: a null Ref used
// with -> or *, and World::Get() with no world. Other builds skip these tests.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

using namespace zs;

namespace {

#ifdef NDEBUG
constexpr bool kDebugChecks = false;
#else
constexpr bool kDebugChecks = true;
#endif

class DebugChecksDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kDebugChecks) GTEST_SKIP() << "debug checks are compiled out of this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(DebugChecksDeathTest, ANullRefUsedNamesItsTypeAndSaysToCheckIt) {
  World w;
  Ref<GameObject> never;
  Ref<Transform> gone = GameObject::Create("Gone")->transform();
  Destroy(gone->gameObject());
  EXPECT_DEATH(never->name(), "Null Ref<zs::GameObject> used .*Check the Ref first");
  EXPECT_DEATH((void)(*gone).localPosition(), "Null Ref<zs::Transform> used .*destroyed or never set");
  EXPECT_EQ(gone.get(), nullptr);  // get() stays the quiet way to ask
}

TEST_F(DebugChecksDeathTest, WorldGetWithoutAWorldSaysToMakeOne) {
  ASSERT_EQ(World::Current(), nullptr) << "a world leaked from an earlier test";
  EXPECT_DEATH(World::Get(), "no current world: make a world with CreateWorld first");
}

}  // namespace
