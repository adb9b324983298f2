/*
 * Tests the hub that remembers the chosen fruit, the next scene and per-scene status flags,
 * together with the first-time flags beside it. Tests write through the hub or straight into Prefs
 * and read back, so stored key names and text values are pinned as well as the answers. The
 * template loaders are coroutines, run on a Host component and reporting through a callback that
 * records the delivered path. Persistence is tested by running two worlds one after the other on
 * one data directory.
 */
#include "frame/data_ctr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "frame/timer.h"
#include "frame/user_cache_fruit.h"
#include "platform/content/fields.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "support/test_world.h"

using namespace zs;
using EnumCollectionFruit::Fruit_Name;
using Scene = DataCtr::FRUIT_SCENE;

namespace {
// googletest builds a new fixture for each test, so each starts with its own world on the hub
// content. hub() asks ST_Instance again on each call and keeps no pointer, which lets a test free
// the hub and then reach the new one.
struct HubTest : ::testing::Test {
  test::TestWorld tw{"tests/frame/fixtures/hub"};
  DataCtr* hub() { return DataCtr::ST_Instance(); }
  bool Warned(const std::string& needle) { return Log::Contains(LogLevel::Warning, needle); }
};

class Host : public Component {};
}  // namespace

TEST(FrameEnums, NamesAreTheContentNames) {
  EXPECT_EQ(EnumCount<Fruit_Name>(), 9);
  EXPECT_EQ(EnumName(Fruit_Name::Grape), "Grape");
  EXPECT_EQ(EnumName(Fruit_Name::Cherries), "Cherries");
  EXPECT_EQ(int(Fruit_Name::Watermelon), 8);
  EXPECT_EQ(EnumCount<Scene>(), 11);
  EXPECT_EQ(EnumName(Scene::Zestrels_MNG_Popsicle), "Zestrels_MNG_Popsicle");
  EXPECT_EQ(int(Scene::Zestrels_Takecare), 10);
}

TEST_F(HubTest, EmptyStoreGivesTheDocumentedDefaults) {
  EXPECT_EQ(hub()->GetNameFruit(), "Apple");
  // The two getters have separate fallbacks: the text one gives Apple and the enum one Banana, so
  // neither can stand in for the other on an empty store.
  EXPECT_EQ(hub()->GetNameFruitEnum(), Fruit_Name::Banana);
  EXPECT_EQ(hub()->p_NameFruit(), "Apple");
  EXPECT_EQ(hub()->p_NameCooking(), "");
  EXPECT_FALSE(hub()->IsPlayingTV);
  EXPECT_EQ(hub()->GetSceneNext(), "Zestrels_Menu");
  EXPECT_EQ(hub()->GetStatus("Zestrels_Takecare"), 0);
  EXPECT_TRUE(UserCacheFruit::IsFirstTime_STBApple());
  EXPECT_TRUE(UserCacheFruit::IsFirstTime_STBGrape());
  EXPECT_TRUE(UserCacheFruit::IsFirstTime_STBWatermelon());
  EXPECT_TRUE(UserCacheFruit::GetFirstTimePlayingStatus());
  EXPECT_EQ(UserCacheFruit::GetCurrentGroup(), "MenuHouse");
  // Reading defaults writes nothing.
  EXPECT_FALSE(Prefs::HasKey("NameFruit"));
}

TEST_F(HubTest, NextAndBackWrapAroundTheNineFruits) {
  struct Case {
    Fruit_Name stored;
    bool next;
    Fruit_Name want;
  };
  const Case cases[] = {
      {Fruit_Name::Watermelon, true, Fruit_Name::Apple},
      {Fruit_Name::Apple, false, Fruit_Name::Watermelon},
      {Fruit_Name::Grape, true, Fruit_Name::Mango},
      {Fruit_Name::Grape, false, Fruit_Name::Cherries},
  };
  // Watermelon is 8, so next would be 9 and wraps to Apple at 0; Apple back would be -1 and wraps
  // to Watermelon. Grape at 3 moves plainly to Mango at 4 or Cherries at 2.
  for (const Case& c : cases) {
    hub()->SaveNameFruit(c.stored);
    // Asking twice gives the same answer: nothing is stored.
    EXPECT_EQ(hub()->GetNameFruitNext(c.next), c.want);
    EXPECT_EQ(hub()->GetNameFruitNext(c.next), c.want);
    EXPECT_EQ(Prefs::GetString("NameFruit"), EnumName(c.stored));
    if (c.next)
      hub()->SaveFruitNext();
    else
      hub()->SaveFruitBack();
    EXPECT_EQ(Prefs::GetString("NameFruit"), EnumName(c.want));
    EXPECT_EQ(hub()->p_NameFruit(), EnumName(c.want));
  }
}

TEST_F(HubTest, IndexAndSceneNameConversions) {
  // Out-of-range indices jump to the opposite end and are not reduced modulo nine: -20 gives 8,
  // where a modulo would give 7.
  for (auto [in, want] : {std::pair{-1, 8}, {9, 0}, {4, 4}, {0, 0}, {8, 8}, {-20, 8}})
    EXPECT_EQ(hub()->CheckIndexFruit(in), want) << in;
  struct Case {
    const char* name;
    Scene want;
  };
  // The Zestrels_ prefix may be left off, but case counts. Names that match nothing, the empty one
  // included, give Logo, so that answer alone does not tell a real match from a miss.
  const Case cases[] = {
      {"Zestrels_MNG_Juice", Scene::Zestrels_MNG_Juice},
      {"MNG_Juice", Scene::Zestrels_MNG_Juice},
      {"zestrels_mng_juice", Scene::Logo},
      {"Takecare", Scene::Zestrels_Takecare},
      {"", Scene::Logo},
      {"Logo", Scene::Logo},
  };
  for (const Case& c : cases) EXPECT_EQ(hub()->ConvertSceneNameEnum(c.name), c.want) << c.name;
}

TEST_F(HubTest, StatusFlagsAreSetPerSceneAndResetTogether) {
  hub()->SaveStatus(Scene::Zestrels_Takecare);
  hub()->SaveStatus(Scene::Zestrels_Storyboard);
  EXPECT_EQ(hub()->GetStatus("Zestrels_Takecare"), 1);
  EXPECT_EQ(hub()->GetStatus("Zestrels_Storyboard"), 1);
  EXPECT_EQ(hub()->GetStatus("Zestrels_MenuCooking"), 0);
  // Reset writes 0 under each key and does not delete it: Zestrels_MenuCooking was never saved
  // here, yet HasKey finds it afterwards.
  hub()->ResetStatus();
  for (const char* k : {"Zestrels_Takecare", "Zestrels_Storyboard", "Zestrels_MenuCooking"}) {
    EXPECT_EQ(hub()->GetStatus(k), 0) << k;
    EXPECT_TRUE(Prefs::HasKey(k)) << k;
  }
}

TEST_F(HubTest, DamagedStoredNamesReadAsTheDefaultsWithAWarning) {
  Prefs::SetString("NameFruit", "Kiwi");
  Prefs::SetString("SceneLoadNext", "Zestrels_Nowhere");
  EXPECT_EQ(hub()->GetNameFruit(), "Apple");
  EXPECT_EQ(hub()->GetNameFruitEnum(), Fruit_Name::Banana);
  EXPECT_EQ(hub()->GetNameFruitNext(true), Fruit_Name::Banana);  // from the Apple default
  EXPECT_EQ(hub()->GetSceneNext(), "Zestrels_Menu");
  EXPECT_TRUE(Warned("\"Kiwi\""));
  EXPECT_TRUE(Warned("\"Zestrels_Nowhere\""));
  // Case matters: "mango" is not a value name either.
  Prefs::SetString("NameFruit", "mango");
  EXPECT_EQ(hub()->GetNameFruitEnum(), Fruit_Name::Banana);
  // The damaged value is left as it is until the game writes a real one.
  EXPECT_EQ(Prefs::GetString("NameFruit"), "mango");
}

TEST_F(HubTest, OneHubPersistsAndANewcomerDestroysItself) {
  hub()->SaveNameFruit(Fruit_Name::Mango);
  DataCtr* first = hub();
  EXPECT_EQ(first->gameObject()->name(), "DataManager");
  EXPECT_TRUE(first->gameObject()->persistent());
  EXPECT_EQ(hub(), first);

  GameObject* intruder = GameObject::Create("DataManager");
  auto* second = intruder->AddComponent<DataCtr>();
  Ref<DataCtr> secondRef = second;
  EXPECT_FALSE(intruder->IsAlive());
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(hub(), first);

  // The flag is set only to mark the old hub: it is not stored, so a fresh hub shows false while
  // the fruit name comes back.
  first->IsPlayingTV = true;
  Ref<DataCtr> firstRef = first;
  first->FreeMemory();
  tw.Step();
  DataCtr* fresh = hub();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(firstRef);
  // Compared as Refs because the allocator may give the new hub the old one's address, which would
  // make raw pointers look equal.
  EXPECT_NE(Ref<DataCtr>(fresh), firstRef);
  EXPECT_FALSE(fresh->IsPlayingTV);
  EXPECT_EQ(fresh->p_NameFruit(), "Mango");  // read back from the store at creation
}

TEST_F(HubTest, InstanceAdoptsAnExistingDataManagerObject) {
  GameObject* go = GameObject::Create("DataManager");
  // The existing object has the right name but no hub component, so ST_Instance has to put one on
  // it and not create a second object.
  DataCtr* hubOnIt = hub();
  EXPECT_EQ(hubOnIt->gameObject(), go);
}

TEST_F(HubTest, LoadersDeliverTheFruitTemplateOrNothing) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  std::vector<std::string> got;
  auto collect = Bind<std::shared_ptr<Prefab>>(host, [&](std::shared_ptr<Prefab> p) { got.push_back(p->path()); });

  // StartCoroutine runs the routine up to its first suspension before returning, so the callback
  // has fired by the next line while the routine itself lasts until the following frame.
  RoutineHandle h = host->StartCoroutine(hub()->LoadGameObjCooking("Mango", collect));
  EXPECT_EQ(got, std::vector<std::string>{"C/CMango"});  // within the first step
  EXPECT_TRUE(World::Get().routines().IsRunning(h));
  tw.Step();
  EXPECT_FALSE(World::Get().routines().IsRunning(h));

  // No template behind the path: no callback, and the routine still finishes.
  h = host->StartCoroutine(hub()->LoadGameObjBaking("Mango", collect));
  tw.Step();
  EXPECT_FALSE(World::Get().routines().IsRunning(h));
  EXPECT_EQ(got.size(), 1u);

  hub()->SaveNameFruit(Fruit_Name::Grape);
  host->StartCoroutine(hub()->LoadGameObjSTB(collect));
  host->StartCoroutine(hub()->LoadGameObjSTB(Fruit_Name::Grape, collect));
  EXPECT_EQ(got, (std::vector<std::string>{"C/CMango", "STB/STBGrape", "STB/STBGrape"}));
  EXPECT_FALSE(hub()->LoadGameObjUI());
}

namespace {
// Each loader with where it takes the fruit from: its argument (a name or a Fruit_Name) or the
// stored "NameFruit".
using LoaderCall = std::function<Routine(DataCtr*, Fruit_Name, DataCtr::TemplateCallback)>;
// One row per loader. The name only labels failures; folderAndPrefix plus the fruit's name is the
// expected path, for example "Tree/Tree_" and "Mango" give "Tree/Tree_Mango".
struct LoaderRow {
  const char* name;
  const char* folderAndPrefix;  // the path without the fruit's name
  bool fromStore;
  LoaderCall call;
};
Routine ByName(DataCtr* h, Routine (DataCtr::*f)(std::string, DataCtr::TemplateCallback), Fruit_Name fruit,
               DataCtr::TemplateCallback cb) {
  return (h->*f)(EnumName(fruit), std::move(cb));
}
// Rows with fromStore set ignore the fruit they are handed, so the test has to put it in Prefs
// before calling them.
const LoaderRow kLoaders[] = {
    {"LoadGameObjCooking", "C/C", false,
     [](DataCtr* h, Fruit_Name f, auto cb) { return ByName(h, &DataCtr::LoadGameObjCooking, f, cb); }},
    {"LoadGameObjBaking", "Baking/Baking", false,
     [](DataCtr* h, Fruit_Name f, auto cb) { return ByName(h, &DataCtr::LoadGameObjBaking, f, cb); }},
    {"LoadGameObjCakeDecor", "CakeDecor/CakeDecor", false,
     [](DataCtr* h, Fruit_Name f, auto cb) { return ByName(h, &DataCtr::LoadGameObjCakeDecor, f, cb); }},
    {"LoadGameObjPopsiclesDecor", "Popsicles/popsiclesdecor_", false,
     [](DataCtr* h, Fruit_Name f, auto cb) { return ByName(h, &DataCtr::LoadGameObjPopsiclesDecor, f, cb); }},
    {"LoadGameObjMenuCooking", "MenuCooking/MenuCooking", false,
     [](DataCtr* h, Fruit_Name f, auto cb) { return ByName(h, &DataCtr::LoadGameObjMenuCooking, f, cb); }},
    {"LoadGameObjectTree", "Tree/Tree_", false,
     [](DataCtr* h, Fruit_Name f, auto cb) { return ByName(h, &DataCtr::LoadGameObjectTree, f, cb); }},
    {"LoadGameObjEffectFruitJump", "EffectFruitJump/EffectFruitJump", true,
     [](DataCtr* h, Fruit_Name, auto cb) { return h->LoadGameObjEffectFruitJump(cb); }},
    {"LoadGameObjSTB()", "STB/STB", true, [](DataCtr* h, Fruit_Name, auto cb) { return h->LoadGameObjSTB(cb); }},
    {"LoadGameObjSTB(fruit)", "STB/STB", false,
     [](DataCtr* h, Fruit_Name f, auto cb) { return h->LoadGameObjSTB(f, cb); }},
};
// Spelled out rather than taken from the enumeration, so a misspelt value name shows in a path.
const char* const kFruitNames[] = {"Apple",  "Banana",    "Cherries",   "Grape",     "Mango",
                                   "Orange", "Pineapple", "Strawberry", "Watermelon"};
}  // namespace

// A content folder holding every template of every loader; each loader, for each fruit, must
// deliver exactly the one at its own path.
TEST(HubLoaders, EveryLoaderDeliversTheTemplateAtItsPathForEveryFruit) {
  namespace fs = std::filesystem;
  std::string assets = test::MakeTempDir("zs-hub-loaders");
  for (const LoaderRow& row : kLoaders)
    for (const char* fruit : kFruitNames) {
      // Gives paths such as Resources/C/CApple.json. The two STB rows share a path, so nine rows
      // and nine fruits make 72 files, the STB ones written twice.
      fs::path file = fs::path(assets) / "Resources" / (std::string(row.folderAndPrefix) + fruit + ".json");
      fs::create_directories(file.parent_path());
      // The temporary stream closes at the end of this statement, so the file is complete before
      // the world starts.
      std::ofstream(file) << "{\"name\": \"" << file.stem().string() << "\"}";
    }
  {
    test::TestWorld tw(assets);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    DataCtr* hub = DataCtr::ST_Instance();
    std::vector<std::string> got;
    auto collect = Bind<std::shared_ptr<Prefab>>(host, [&](std::shared_ptr<Prefab> p) { got.push_back(p->path()); });
    for (int i = 0; i < 9; ++i) {
      const auto fruit = Fruit_Name(i);
      // The hub's copy of the store and the store itself (for loaders given the fruit) name other
      // fruits, so a loader that reads the wrong source asks for another fruit's path.
      hub->SaveNameFruit(Fruit_Name((i + 2) % 9));
      for (bool fromStore : {false, true}) {
        // Changes the store behind the hub's back. For Mango, 4, the hub's copy says Pineapple at
        // 6; the store says Orange at 5 for loaders given the fruit and Mango for loaders reading
        // the store. A mix-up of sources therefore delivers a wrong path.
        Prefs::SetString(DataCtr::NameFruit, EnumName(fromStore ? fruit : Fruit_Name((i + 1) % 9)));
        for (const LoaderRow& row : kLoaders) {
          if (row.fromStore != fromStore) continue;
          got.clear();
          host->StartCoroutine(row.call(hub, fruit, collect));
          EXPECT_EQ(got, std::vector<std::string>{std::string(row.folderAndPrefix) + kFruitNames[i]})
              << row.name << " for " << kFruitNames[i];
        }
      }
    }
    tw.Step();
    EXPECT_TRUE(tw.Warnings().empty());
    EXPECT_TRUE(tw.Errors().empty());
  }
  fs::remove_all(assets);
}

// Two worlds run in turn on one data directory. The first one's scope closes before the second
// opens, so the second has to start from what was saved there.
TEST(HubStore, ValuesWrittenByOneRunAreReadByTheNext) {
  std::string dir = test::MakeTempDir("zs-hub");
  WorldConfig cfg;
  cfg.dataDir = dir;
  {
    test::TestWorld run1("", cfg);
    DataCtr::ST_Instance()->SaveNameFruit(Fruit_Name::Strawberry);
    DataCtr::ST_Instance()->SaveSceneNext(Scene::Zestrels_MNG_Cake);
    UserCacheFruit::IsFirstTime_STBOrange(false);
  }
  {
    test::TestWorld run2("", cfg);
    DataCtr* hub = DataCtr::ST_Instance();
    EXPECT_EQ(hub->p_NameFruit(), "Strawberry");
    EXPECT_EQ(hub->GetNameFruitEnum(), Fruit_Name::Strawberry);
    EXPECT_EQ(hub->GetSceneNext(), "Zestrels_MNG_Cake");
    EXPECT_FALSE(UserCacheFruit::IsFirstTime_STBOrange());
  }
  std::filesystem::remove_all(dir);
}

TEST_F(HubTest, FirstTimeFlagsOnlyClearCacheMakesThemTrueAgain) {
  UserCacheFruit::IsFirstTime_STBGrape(false);
  // The stored key has a plural the function name lacks, and the flag is kept as the text FALSE.
  // Changing either would make flags that are already stored unreadable.
  EXPECT_EQ(Prefs::GetString("FirstTime_STBGrapes"), "FALSE");
  // Passing true does not bring the flag back; it takes ClearCache below.
  UserCacheFruit::IsFirstTime_STBGrape(true);
  EXPECT_FALSE(UserCacheFruit::IsFirstTime_STBGrape());
  UserCacheFruit::SkipSTB();
  EXPECT_FALSE(UserCacheFruit::IsFirstTime_STBApple());
  EXPECT_FALSE(UserCacheFruit::IsFirstTime_STBWatermelon());
  UserCacheFruit::ClearCache();
  EXPECT_TRUE(UserCacheFruit::IsFirstTime_STBGrape());
  EXPECT_TRUE(UserCacheFruit::IsFirstTime_STBStrawberry());

  UserCacheFruit::SetFirstTimePlayingStatus(false);
  EXPECT_FALSE(UserCacheFruit::GetFirstTimePlayingStatus());
  UserCacheFruit::SetBool("Flag", true);
  EXPECT_TRUE(UserCacheFruit::GetBool("Flag"));
  EXPECT_EQ(Prefs::GetInt("Flag"), 1);
}

TEST_F(HubTest, CurrentGroupIsClampedAndFiveOrSixStoreNothingUseful) {
  struct Case {
    int in;
    const char* stored;
    bool error;
  };
  // 0 is raised to 1 and gives MenuHouse. 5 and 7 log an error and store an empty text: the key is
  // written, as a missing key would read as "unset".
  const Case cases[] = {
      {0, "MenuHouse", false}, {1, "MenuHouse", false}, {2, "MenuFarm", false}, {3, "MenuForest", false},
      {4, "MenuRiver", false}, {5, "", true},           {7, "", true}};
  for (const Case& c : cases) {
    Log::Clear();
    UserCacheFruit::SetCurrentGroup(c.in);
    EXPECT_EQ(Prefs::GetString("CurrentGroup", "unset"), c.stored) << c.in;
    EXPECT_EQ(Log::Contains(LogLevel::Error, "Nothing to do here"), c.error) << c.in;
  }
}

namespace {
// Carries a list of start and end pairs filled from a template. Fields names the member for the
// content reader, and the ZS_COMPONENT line after the namespace registers the type.
class DragProbe : public Component {
 public:
  std::vector<PointStartEnd> m_Paths;
  static void Fields(FieldList<DragProbe>& f) { f.add("m_Paths", &DragProbe::m_Paths); }
};
}  // namespace
ZS_COMPONENT(DragProbe)

TEST_F(HubTest, DragPathsReadFromContentAndSurviveACopy) {
  GameObject* go = Instantiate(Resources::Load("T/Drag"));
  ASSERT_NE(go, nullptr);
  GameObject* copy = Instantiate(go);
  for (GameObject* g : {go, copy}) {
    auto* p = g->GetComponent<DragProbe>();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_Paths.size(), 2u);
    // Find runs on the object being checked, so the copy has to refer to its own A and B and not
    // to those of the original.
    EXPECT_EQ(p->m_Paths[0].p_TransStart.get(), g->transform()->Find("A"));
    EXPECT_EQ(p->m_Paths[0].p_TransEnd.get(), g->transform()->Find("B"));
    EXPECT_EQ(p->m_Paths[1].p_TransStart.get(), g->transform()->Find("B"));
    EXPECT_FALSE(p->m_Paths[1].p_TransEnd);
  }
  EXPECT_TRUE(tw.Errors().empty());
}
