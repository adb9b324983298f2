// The cutting scene on the game's content: the camera size per screen class and fruit, the
// cutting set loaded from the first frame, the home button, the final voice per fruit, the
// wait and the next scene (stored or not), and the combo voices. Then one headless run of the
// game that plays the orange from this scene to the request of the baking scene.
#include "cutting/cooking_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutting/cut_fruits_ctr.h"
#include "cutting/cut_orange_ctr.h"
#include "flow/screen_fit.h"
#include "frame/data_ctr.h"
#include "menus/ui_controll_fruits.h"
#include "platform/core/enum.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "tests/cutting/trace_lines.h"
#include "tests/support/test_world.h"

using namespace zs;
using namespace trace_lines;
using Fruit_Name = EnumCollectionFruit::Fruit_Name;

namespace {

const std::string kScene = "Zestrels_MNG_Cooking";
const std::string kFadeExpand = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Expand\"";

/// The real scene with `fruit` stored as the chosen fruit (and `next` as the next scene, when given).
struct CookingScene {
  test::TestWorld tw;
  CookingManager* m = nullptr;

  explicit CookingScene(const std::string& fruit, const std::string& next = "", int width = 1024, int height = 768)
      : tw("", Config(width, height)) {
    Prefs::SetString(DataCtr::NameFruit, fruit);
    if (!next.empty()) Prefs::SetString(DataCtr::SceneLoadNext, next);
    EXPECT_TRUE(tw->LoadSceneNow(kScene));
    tw.Step(2);
    m = CookingManager::ST_Instance.get();
  }
  static WorldConfig Config(int w, int h) {
    WorldConfig c;
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
  }
  int Count(const std::string& needle) const { return trace_lines::Count(tw.Trace(), needle); }
};

}  // namespace

TEST(CookingManager, CameraSizeFollowsTheScreenClassAndTheFruit) {
  struct Case {
    int w, h;
    const char* fruit;
    float size;
  };
  const Case cases[] = {
      {1024, 768, "Orange", 640}, {1024, 768, "Grape", 750}, {2048, 1536, "Apple", 640},
      {1366, 768, "Orange", 550}, {1366, 768, "Grape", 550}, {1560, 720, "Grape", 550},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.fruit);
    CookingScene s(c.fruit, "", c.w, c.h);
    ASSERT_NE(s.m, nullptr);
    EXPECT_EQ(EnumName(s.m->m_Fruit), c.fruit);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize(), c.size);
    // The zoom service returns to this size after the result.
    ASSERT_NE(CameraZoomCtr::ST_Instance.get(), nullptr);
    EXPECT_FLOAT_EQ(CameraZoomCtr::ST_Instance->p_SizeDefault(), c.size);
  }
}

TEST(CookingManager, CuttingSetIsThereFromTheStartAndHomeLeadsToTheMenu) {
  CookingScene s("Orange");
  ASSERT_NE(s.m, nullptr);
  auto* orange = dynamic_cast<CutOrangeCtr*>(CutFruitsCtr::ST_Instance.get());
  ASSERT_NE(orange, nullptr);
  EXPECT_TRUE(orange->gameObject()->activeInHierarchy());
  EXPECT_EQ(s.Count("\"ev\":\"sound\",\"clip\":\"BG-Music-"), 1);

  UIControllFruits* ui = UIControllFruits::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->m_BtnHome->activeSelf());
  EXPECT_FALSE(ui->m_BtnSkip->activeSelf());
  s.tw.StepSeconds(1.2f);  // the opening transition is over
  ASSERT_TRUE(ui->p_OnHome);
  ui->p_OnHome();
  s.tw.StepSeconds(1.f);
  EXPECT_EQ(s.Count(kFadeExpand), 1);
  EXPECT_EQ(s.tw->activeSceneName(), "Zestrels_Menu");
}

TEST(CookingManager, FinalVoiceIsExactlyForCherriesAndGrapeAndWinOtherwise) {
  for (std::string_view name : EnumTraits<Fruit_Name>::names) {
    const std::string fruit(name);
    SCOPED_TRACE(fruit);
    CookingScene s(fruit);
    ASSERT_NE(s.m, nullptr);
    s.tw.ClearTrace();
    s.m->EndCutFruits(3);
    const bool exactly = fruit == "Cherries" || fruit == "Grape";
    EXPECT_EQ(s.Count(Sound("Exactly")), exactly ? 1 : 0);
    EXPECT_EQ(s.Count(Sound("Win")), exactly ? 0 : 1);
  }
}

TEST(CookingManager, EndingWaitsThenLoadsTheStoredSceneOrTheMenu) {
  struct Case {
    const char* stored;
    const char* loaded;
  };
  for (const Case c : {Case{"Zestrels_MNG_Baking", "Zestrels_MNG_Baking"}, Case{"", "Zestrels_Menu"}}) {
    SCOPED_TRACE(c.loaded);
    CookingScene s("Orange", c.stored);
    ASSERT_NE(s.m, nullptr);
    s.tw.StepSeconds(1.2f);
    s.tw.ClearTrace();
    s.m->EndCutFruits(3);
    EXPECT_EQ(s.Count(Sound("Win")), 1);
    s.tw.StepSeconds(2.9f);
    EXPECT_EQ(s.Count(kFadeExpand), 0);
    s.m->PlayAudioEffect();  // still sounding when the wait ends
    s.tw.StepSeconds(0.15f);
    EXPECT_EQ(s.Count(kFadeExpand), 1);
    EXPECT_EQ(s.Count("\"ev\":\"sound_stop\",\"clip\":\"Appear-3\""), 1);
    s.tw.StepSeconds(1.f);
    EXPECT_EQ(s.tw->activeSceneName(), c.loaded);
  }
}

TEST(CookingManager, ComboVoicesCountFromZeroToTenOnce) {
  CookingScene s("Orange");
  ASSERT_NE(s.m, nullptr);
  s.tw.ClearTrace();
  for (int i = 0; i < 12; ++i) {
    s.m->PlayAudioCombo();
    s.tw.StepSeconds(0.7f);  // each voice ends before the next, so the bank always has a source
  }
  EXPECT_EQ(s.Count("\"ev\":\"sound\",\"clip\":\"Combo-"), 11);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(s.Count(Sound("Combo-" + std::to_string(i)) + ","), 1) << i;
  EXPECT_EQ(s.m->m_IndexSoundCombo, 11);
}

TEST(CookingRoute, OrangeIsCutThroughTheInputPathUpToTheBakingScene) {
  const auto lines = RunRoute("cook:Orange:Baking", 24);
  ASSERT_FALSE(lines.empty());
  auto at = [&](const std::string& needle) { return At(lines, needle); };
  // Pointer moves only; the scene's own steps follow one another to the dish scene.
  EXPECT_EQ(Count(lines, "\"what\":\"pickup PickLeaf"), 2);
  EXPECT_EQ(Count(lines, "\"what\":\"finger\""), 4);
  EXPECT_EQ(Count(lines, Sound("Slip")), 4);
  EXPECT_EQ(Count(lines, "\"what\":\"pickup PickSegment"), 4);
  EXPECT_EQ(Count(lines, "\"what\":\"knife\""), 1);
  const int knife = at("\"what\":\"knife\"");
  const int win = at(Sound("Win"));
  // The request: the scene loads, or its failure is reported (the dish scene is not this scene's).
  int baking = at("\"ev\":\"scene\",\"name\":\"Zestrels_MNG_Baking\"");
  if (baking < 0) baking = at("\"ev\":\"scene_failed\",\"name\":\"Zestrels_MNG_Baking\"");
  EXPECT_LT(at(Sound("Slip")), knife);
  EXPECT_LT(knife, at(Sound("Knife-Cut-One")));
  EXPECT_LT(knife, at(Sound("Zoom-Out-01")));
  EXPECT_LT(at(Sound("Boost-Excited")), win);
  EXPECT_GT(at(Sound("Time-past")), 0);
  EXPECT_LT(win, baking);
  ASSERT_GE(baking, 0) << "the baking scene was never asked for";
  const int error = at("\"level\":\"error\"");
  EXPECT_TRUE(error < 0 || error > baking) << lines[size_t(error)];
}
