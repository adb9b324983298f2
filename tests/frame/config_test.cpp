/*
 * Checks how the general game config is read from a content folder, with the shipped content in
 * one test and small fixture folders in the others. Each test that needs a manager first creates a
 * TestWorld, whose folder decides the config found, and then asks CConfigManager::Instance() for
 * the parsed config. The config object is also built directly on a null pointer and on a text
 * value, with no world at all.
 */
#include <gtest/gtest.h>

#include "frame/config_manager.h"
#include "platform/core/world.h"
#include "support/test_world.h"

using namespace zs;

namespace {
std::string Fixture(const std::string& name) { return "tests/frame/fixtures/" + name; }
}  // namespace

TEST(Config, TheShippedFileNamesTheTransitionTemplate) {
  test::TestWorld tw;
  CGeneralGameConfig* cfg = CConfigManager::Instance()->GeneralGameConfig();
  ASSERT_NE(cfg, nullptr);
  EXPECT_FALSE(cfg->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH().empty());
  EXPECT_TRUE(tw.Warnings().empty());
}

TEST(Config, OnlyThePresentKeysAreSet) {
  test::TestWorld tw(Fixture("config_partial"));
  CGeneralGameConfig* cfg = CConfigManager::Instance()->GeneralGameConfig();
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH(), "T/Transition");
  EXPECT_EQ(cfg->FONTS_ASSET_PATH(), "");
  EXPECT_EQ(cfg->DLC_CONFIG_PATH(), "");
  EXPECT_TRUE(cfg->ActivityTopicList().empty());
}

TEST(Config, KeysDifferingFromPropertiesAndNonTextValues) {
  test::TestWorld tw(Fixture("config_mixed"));
  CGeneralGameConfig* cfg = CConfigManager::Instance()->GeneralGameConfig();
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->FONTS_ASSET_PATH(), "Fonts");
  EXPECT_EQ(cfg->FILE_MAPPING_VOICE_PATH(), "Voice/Map");
  // Values that are not text come back as their text form, here 3 as "3" and true as "true".
  EXPECT_EQ(cfg->TRACING_CONFIG_PATH(), "3");
  EXPECT_EQ(cfg->DLC_CONFIG_PATH(), "true");
  EXPECT_EQ(cfg->STB_RUNTIME_ASSET_CONFIG_PATH(), "");
  EXPECT_TRUE(cfg->ActivityTopicList().empty());  // a single text is not a list
}

TEST(Config, TopicListKeepsOrderAsText) {
  test::TestWorld tw(Fixture("config_topics"));
  CGeneralGameConfig* cfg = CConfigManager::Instance()->GeneralGameConfig();
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->ActivityTopicList(), (std::vector<std::string>{"Cooking", "Takecare", "7"}));
}

TEST(Config, MissingOrUnparsableFileLeavesItUnloadedAndRetries) {
  for (const char* dir : {"hub", "config_bad", "config_array"}) {
    SCOPED_TRACE(dir);
    test::TestWorld tw(Fixture(dir));
    CConfigManager* mgr = CConfigManager::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GeneralGameConfig(), nullptr);
    // The second call tries again after the first null, since a failed load leaves no config
    // object behind.
    EXPECT_EQ(mgr->GeneralGameConfig(), nullptr);
    EXPECT_FALSE(mgr->LoadGeneralGameConfig());
    EXPECT_EQ(tw.Warnings().size(), 1u);  // said once, not on every retry
  }
}

TEST(Config, ASecondManagerDestroysItself) {
  test::TestWorld tw(Fixture("config_partial"));
  CConfigManager* first = CConfigManager::Instance();
  EXPECT_EQ(first->gameObject()->name(), "ConfigManager");
  EXPECT_TRUE(first->gameObject()->persistent());
  GameObject* again = GameObject::Create("ConfigManager");
  again->AddComponent<CConfigManager>();
  // The newcomer is already gone when AddComponent returns, with no frame stepped in between.
  EXPECT_FALSE(again->IsAlive());
  EXPECT_EQ(CConfigManager::Instance(), first);
  EXPECT_NE(first->GeneralGameConfig(), nullptr);
}

TEST(Config, LoadDataWithoutAnObjectLeavesEverythingEmpty) {
  CGeneralGameConfig none(nullptr);
  EXPECT_EQ(none.SCREEN_TRANSITION_PREFAB_RESOURCE_PATH(), "");
  // A non-null value of the wrong kind must be treated like the null pointer above, giving empty
  // properties.
  Value text("not an object");
  CGeneralGameConfig fromText(&text);
  EXPECT_EQ(fromText.APP_ICON_RESOURCE_PATH(), "");
}
