// The scene-transition service on the game's own template, and on small fixtures for the
// failure cases.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/loading_screen.h"
#include "flow/scene_transition.h"
#include "frame/utilities.h"
#include "platform/content/resources.h"
#include "platform/input/input.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"
#include "tests/support/test_world.h"

using namespace zs;
using Type = ENumCollection::SceneTransitionType;

namespace {

int CountTrace(test::TestWorld& tw, const std::string& needle) {
  return int(std::count_if(tw.Trace().begin(), tw.Trace().end(),
                           [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

std::string TransitionLine(const char* type, const char* state) {
  return std::string("\"ev\":\"transition\",\"type\":\"") + type + "\",\"state\":\"" + state + "\"";
}

std::string StateOf(CSceneTransitionManager* m, Type t) {
  for (auto& c : m->m_TransitionControllerList)
    if (c && c->TransitionType() == t && c->animator()) return c->animator()->currentStateName();
  return "<none>";
}

// The service on the game's template, past its opening second.
struct Opened {
  test::TestWorld tw;
  CSceneTransitionManager* m = nullptr;
  Opened() {
    m = CSceneTransitionManager::Instance();
    tw.StepSeconds(1.1f);
    tw.ClearTrace();
  }
};

}  // namespace

TEST(SceneTransition, CreatesItselfOnceAndOpensUnderTheWindscreen) {
  test::TestWorld tw;
  CSceneTransitionManager* m = CSceneTransitionManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(CSceneTransitionManager::Instance(), m);
  EXPECT_TRUE(m->gameObject()->persistent());
  // One controller per type, in child order.
  ASSERT_EQ(m->m_TransitionControllerList.size(), 4u);
  EXPECT_EQ(m->m_TransitionControllerList[0]->TransitionType(), Type::Rainbow);
  EXPECT_EQ(m->m_TransitionControllerList[3]->TransitionType(), Type::Fade);
  EXPECT_TRUE(tw.HasTrace(TransitionLine("Windscreen", "Loop")));
  EXPECT_TRUE(m->m_EnterMenuFirst);

  // The first scene's request to uncover comes too early and is refused.
  tw.Step(1);
  m->CloseAllTransitions(0);
  tw.StepSeconds(0.5f);
  EXPECT_EQ(CountTrace(tw, TransitionLine("Windscreen", "Close")), 0);
  EXPECT_EQ(StateOf(m, Type::Windscreen), "Loop");

  // After one second the windscreen lifts by itself, and uncovering is accepted again.
  tw.StepSeconds(0.6f);
  EXPECT_FALSE(m->m_EnterMenuFirst);
  EXPECT_EQ(CountTrace(tw, TransitionLine("Windscreen", "Close")), 1);
  EXPECT_TRUE(EventSystem::IsEnabled());
  m->CloseAllTransitions(0);
  tw.Step(2);
  EXPECT_EQ(CountTrace(tw, TransitionLine("Windscreen", "Close")), 2);

  // A copy of the template made later destroys itself; the first stays the service.
  Ref<GameObject> copy = Instantiate(Resources::Load("SceneTransition/SceneTransitionManager"));
  tw.Step(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(CSceneTransitionManager::Instance(), m);
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(SceneTransition, SceneChangeCoversRunsTheActionOnceAndUncovers) {
  Opened o;
  auto& tw = o.tw;
  int first = 0, second = 0;
  // A double tap: two requests in the same frame.
  o.m->DeloyTransition(Unowned([&] {
                         ++first;
                         Utilities::LoadSceneByName("Logo");
                       }),
                       Type::Fade);
  o.m->DeloyTransition(Unowned([&] { ++second; }), Type::Fade);
  EXPECT_TRUE(o.m->m_IsTransiting);
  EXPECT_FALSE(EventSystem::IsEnabled()) << "input goes off with the accepted request, not a frame later";
  tw.Step(2);
  EXPECT_FALSE(EventSystem::IsEnabled());  // no button reacts while covering
  EXPECT_EQ(first, 0);

  tw.StepSeconds(0.6f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(o.m->m_IsTransiting);
  EXPECT_EQ(CountTrace(tw, TransitionLine("Fade", "Expand")), 1);
  EXPECT_EQ(tw->activeSceneName(), "Logo");
  EXPECT_EQ(CSceneTransitionManager::Instance(), o.m);  // survives the load

  // The new scene's manager uncovers the screen; input comes back when the cover has lifted.
  o.m->CloseAllTransitions(0);
  tw.Step(1);
  EXPECT_EQ(CountTrace(tw, TransitionLine("Fade", "Close")), 1);
  tw.StepSeconds(0.6f);
  EXPECT_TRUE(EventSystem::IsEnabled());
  EXPECT_EQ(StateOf(o.m, Type::Fade), "Idle");

  // The next request is accepted again.
  o.m->DeloyTransition(Unowned([&] { ++second; }), Type::Fade);
  tw.StepSeconds(0.6f);
  EXPECT_EQ(second, 1);
}

namespace {
// Asks to be uncovered from its first run, as each scene's manager does.
class UncoverAtStart : public Component {
 public:
  float delay = 0;
  void Start() override { CSceneTransitionManager::Instance()->CloseAllTransitions(delay); }
};
}  // namespace

TEST(SceneTransition, AnUncoverAskedAtFirstRunWaitsAFrameOrItsDelay) {
  // A delay of 0 still lands a frame after the asking frame; a longer one waits its seconds.
  struct Case {
    float delay, stillCovered, uncovered;  // seconds after the asking frame
  } cases[] = {{0, 0, 1 / 60.f}, {0.5f, 0.45f, 0.55f}};
  for (const Case& c : cases) {
    Opened o;
    auto& tw = o.tw;
    o.m->DeloyTransition(Unowned([] {}), Type::Fade);  // leaves the screen covered
    tw.StepSeconds(0.6f);
    ASSERT_EQ(CountTrace(tw, TransitionLine("Fade", "Close")), 0);
    tw->CreateObject("SceneManager", nullptr, false)->AddComponent<UncoverAtStart>()->delay = c.delay;
    tw.Step(1);  // its first run asks
    if (c.stillCovered > 0) tw.StepSeconds(c.stillCovered);
    EXPECT_EQ(CountTrace(tw, TransitionLine("Fade", "Close")), 0) << c.delay;
    tw.StepSeconds(c.uncovered - c.stillCovered);
    EXPECT_EQ(CountTrace(tw, TransitionLine("Fade", "Close")), 1) << c.delay;
  }
}

TEST(SceneTransition, LoadingExtrasShowWhileCoveredAndHideWhenUncovered) {
  Opened o;
  auto& tw = o.tw;
  auto* threats = o.m->m_ThreatsGO.get();
  ASSERT_NE(threats, nullptr);
  ASSERT_EQ(o.m->m_ThreatControllerList.size(), 3u);
  ASSERT_NE(o.m->m_MarlowinSkeGraphic.get(), nullptr);
  ASSERT_NE(o.m->MarlowinWaveSlot(), nullptr);
  EXPECT_FALSE(threats->activeSelf());
  EXPECT_EQ(o.m->m_MarlowinSkeGraphic->color().a, 0.f);

  o.m->DeloyTransition(Unowned([] {}), Type::Fade);  // an action that leaves the screen covered
  tw.StepSeconds(0.45f);
  SkeletonGraphic* boat = o.m->m_MarlowinSkeGraphic.get();
  EXPECT_TRUE(threats->activeSelf());
  EXPECT_EQ(boat->color().a, 1.f);
  EXPECT_EQ(boat->transform()->localScale(), Vec3::One());
  ASSERT_NE(boat->state()->GetCurrent(0), nullptr);
  EXPECT_EQ(boat->state()->GetCurrent(0)->animationName(), "Bot_Swim");
  std::string skin = boat->skeleton()->skin() ? boat->skeleton()->skin()->name : "";
  EXPECT_TRUE(EnumParse<CLoadingCharController::MarlowinSkin>(skin).has_value()) << skin;
  // Half a second after a threat shows, the boat is scared.
  tw.StepSeconds(0.6f);
  EXPECT_EQ(boat->state()->GetCurrent(0)->animationName(), "Bot_Swim_Scare");
  // With the Fade colour (transparent black) the wave shows without colour.
  EXPECT_EQ(o.m->MarlowinWaveSlot()->color, Color::Clear());

  o.m->CloseAllTransitions(0);
  tw.StepSeconds(0.7f);
  EXPECT_FALSE(threats->activeSelf());
  EXPECT_EQ(boat->color().a, 0.f);
  EXPECT_EQ(boat->transform()->localScale(), Vec3::Zero());
}

TEST(SceneTransition, ThreatsTakeTurnsStartingWithTheSecond) {
  Opened o;
  auto shown = [&] {
    int idx = -1, count = 0;
    for (size_t i = 0; i < o.m->m_ThreatControllerList.size(); ++i)
      if (o.m->m_ThreatControllerList[i]->gameObject()->activeSelf()) idx = int(i), ++count;
    return count == 1 ? idx : -1 - count;
  };
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    o.m->ShowThreat();
    order.push_back(shown());
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
}

TEST(SceneTransition, FlashColourComesFromTheListAndOnlyDuringAFlash) {
  Opened o;
  auto& tw = o.tw;
  // The current controller is the windscreen: nothing changes, not even the stored colour.
  o.m->RandomFlashTransitionColor();
  EXPECT_EQ(o.m->m_MainTransitionColor, Color::Clear());

  o.m->m_TransitionColorArr = {Color(0.2f, 0.4f, 0.6f, 1)};
  o.m->DeloyTransition(Unowned([] {}), Type::Flash);  // its Expand picks the colour at its start
  tw.Step(1);
  EXPECT_EQ(o.m->m_MainTransitionColor, Color(0.2f, 0.4f, 0.6f, 1));
  auto* flash = dynamic_cast<CSceneTransitionFlash*>(o.m->m_CurTransitionController.get());
  ASSERT_NE(flash, nullptr);
  for (Image* img : {flash->m_CircleFollowerImg.get(), flash->m_CircleFollowerFadeImg.get(),
                     flash->m_CircleStartImg.get(), flash->m_CircleFadeImg.get(), flash->m_FullCircleImg.get()}) {
    ASSERT_NE(img, nullptr);
    Color c = img->color();  // the animation drives the alpha
    EXPECT_EQ(Color(c.r, c.g, c.b, 1), Color(0.2f, 0.4f, 0.6f, 1));
  }
  for (auto& t : o.m->m_ThreatControllerList) EXPECT_EQ(t->m_WaterChunkImg->color(), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(o.m->MarlowinWaveSlot()->color, Color(0.2f, 0.4f, 0.6f, 1));

  // An empty list gives white.
  o.m->m_TransitionColorArr.clear();
  o.m->RandomFlashTransitionColor();
  EXPECT_EQ(o.m->m_MainTransitionColor, Color::White());
  tw.StepSeconds(1);
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(SceneTransition, CompletionWithoutAnActionOnlyClearsTheFlag) {
  Opened o;
  o.m->m_IsTransiting = true;
  CSceneTransitionEvent ev;
  ev.OnCompleteTransition();
  EXPECT_FALSE(o.m->m_IsTransiting);
}

TEST(SceneTransitionFailure, TypeWithoutControllerRunsTheRequestAtOnceWithInputOn) {
  test::TestWorld tw("tests/flow/fixtures/fade_only");
  CSceneTransitionManager* m = CSceneTransitionManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->m_TransitionControllerList.size(), 1u);
  tw.StepSeconds(1.1f);
  EXPECT_FALSE(m->m_EnterMenuFirst);
  EXPECT_EQ(m->m_ThreatsGO.get(), nullptr);  // no loading state: skipped
  EXPECT_TRUE(tw.Errors().empty()) << "the Fade the template has is complete";

  int ran = 0;
  m->DeloyTransition(Unowned([&] { ++ran; }), Type::Rainbow);
  EXPECT_EQ(ran, 1) << "nothing can cover the screen, so the action runs now";
  EXPECT_FALSE(m->m_IsTransiting);
  EXPECT_TRUE(EventSystem::IsEnabled());
  std::vector<std::string> errors = tw.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("T/FadeOnly.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Rainbow"), std::string::npos) << errors[0];
  EXPECT_TRUE(tw.HasTrace("\"ev\":\"transition_skipped\",\"type\":\"Rainbow\""));

  m->DeloyTransition(Unowned([&] { ++ran; }), Type::Rainbow);  // reported once
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(tw.Errors().size(), 1u);
  m->DeloyTransition(Unowned([&] { ++ran; }), Type::Fade);  // the one it has still covers first
  EXPECT_EQ(ran, 2);
  tw.StepSeconds(0.6f);
  EXPECT_EQ(ran, 3);
}

TEST(SceneTransitionFailure, ControllerThatCannotPlayIsReportedAndItsRequestsRunAtOnce) {
  struct Case {
    const char* name;
    const char* layersName;  // the animated child
    bool animator;
    std::vector<const char*> states;
    const char* reason;
  } cases[] = {
      {"renamed Layers", "Layer", true, {"Idle", "Expand", "Loop", "Close"}, "no child \"Layers\""},
      {"Layers without an Animator", "Layers", false, {}, "\"Layers\" has no Animator"},
      {"no Expand state", "Layers", true, {"Idle", "Open", "Loop", "Close"}, "no state \"Expand\""},
      {"no Close state", "Layers", true, {"Idle", "Expand", "Loop"}, "no state \"Close\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw("tests/flow/fixtures/no_path");  // no configured service to get in the way
    GameObject* root = GameObject::Create("Overlay", nullptr, true);
    root->SetActive(false);  // fields first, then its creation
    root->AddComponent<CSceneTransitionManager>();
    GameObject* fade = GameObject::Create("Fade", root->transform(), true);
    fade->AddComponent<CSceneTransitionController>()->m_TransitionType = Type::Fade;
    GameObject* layers = GameObject::Create(c.layersName, fade->transform(), true);
    if (c.animator) {
      auto* a = layers->AddComponent<Animator>();
      for (const char* st : c.states) {
        AnimatorState s;
        s.name = st;
        s.duration = 0.5f;
        a->states.push_back(s);
      }
    }
    root->SetActive(true);
    CSceneTransitionManager* m = CSceneTransitionManager::m_Instance.get();
    ASSERT_NE(m, nullptr);

    std::vector<std::string> errors = tw.Errors();
    ASSERT_EQ(errors.size(), 1u) << "reported once, when the template is built";
    EXPECT_NE(errors[0].find("Overlay/Fade"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];

    int ran = 0;
    m->DeloyTransition(Unowned([&] { ++ran; }), Type::Fade);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(m->m_IsTransiting);
    EXPECT_TRUE(EventSystem::IsEnabled());
    m->DeloyTransition(Unowned([&] { ++ran; }), Type::Fade);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(tw.Errors().size(), 1u);
  }
}

TEST(SceneTransitionFailure, FadeWorksWithoutTheLoadingState) {
  test::TestWorld tw("tests/flow/fixtures/fade_only");
  CSceneTransitionManager* m = CSceneTransitionManager::Instance();
  ASSERT_NE(m, nullptr);
  tw.StepSeconds(1.1f);
  int ran = 0;
  m->DeloyTransition(Unowned([&] { ++ran; }), Type::Fade);
  tw.StepSeconds(0.6f);
  EXPECT_EQ(ran, 1);
  m->ShowThreat();  // nothing to show: skipped
  m->ShowChar();
  m->CloseAllTransitions(0);
  tw.StepSeconds(0.6f);
  EXPECT_TRUE(EventSystem::IsEnabled());
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(SceneTransitionFailure, NoTemplateGivesNoServiceAndScenesChangeDirectly) {
  struct Case {
    const char* fixture;
    const char* mentions;
  } cases[] = {
      {"tests/flow/fixtures/no_template", "SceneTransition/NoSuchTemplate"},
      {"tests/flow/fixtures/empty_path", "is empty"},
      {"tests/flow/fixtures/no_path", "is empty"},  // the key is missing from the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    test::TestWorld tw(c.fixture);
    EXPECT_EQ(CSceneTransitionManager::Instance(), nullptr);
    EXPECT_EQ(CSceneTransitionManager::Instance(), nullptr);  // asked again: still none, no crash
    std::vector<std::string> warnings = tw.Warnings();
    ASSERT_EQ(warnings.size(), 1u) << "one line, however often the service is asked for";
    EXPECT_NE(warnings[0].find("Config/General_Game_Config"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("SCREEN_TRANSITION_PREFAB_RESOURCE_PATH"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.mentions), std::string::npos) << warnings[0];

    // Still playable: a scene change loads without a transition.
    World& w = tw.world();
    w.sceneExists = [](const World&, const std::string& n) { return n == "Next"; };
    w.sceneReader = [](World&, const std::string&, std::string&) -> World::SceneBuild {
      return [](World&) { return true; };
    };
    CSceneTransitionManager::LoadSceneWithTransition("Next");
    tw.Step(1);
    EXPECT_EQ(tw->activeSceneName(), "Next");
    EXPECT_TRUE(EventSystem::IsEnabled());
    EXPECT_TRUE(tw.HasTrace("\"ev\":\"transition_skipped\",\"type\":\"Fade\""));
    EXPECT_EQ(tw.Warnings().size(), 1u);
  }
}

TEST(SceneTransition, LoadingStateIsHiddenFromTheFirstFrame) {
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_Intro"));
  tw.Step(1);  // the intro's manager makes the service; this frame is drawn
  CSceneTransitionManager* m = CSceneTransitionManager::m_Instance.get();
  ASSERT_NE(m, nullptr);
  Transform* loading = m->transform()->Find("LoadingState");
  ASSERT_NE(loading, nullptr);
  int graphics = 0;
  for (Graphic* g : loading->gameObject()->GetComponentsInChildren<Graphic>(true)) {
    ++graphics;
    if (!g->gameObject()->activeInHierarchy() || !g->enabled()) continue;
    // The boat stays active but hidden: no alpha, no size.
    EXPECT_EQ(g->color().a, 0.f) << g->gameObject()->Path() << " shows over the opening transition";
    EXPECT_EQ(g->transform()->localScale(), Vec3::Zero()) << g->gameObject()->Path();
  }
  EXPECT_GT(graphics, 4);
  EXPECT_FALSE(m->m_ThreatsGO->activeSelf());
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(SceneTransition, RequestDuringTheOpeningSecondStillUncovers) {
  test::TestWorld tw;
  CSceneTransitionManager* m = CSceneTransitionManager::Instance();
  ASSERT_NE(m, nullptr);
  tw.StepSeconds(0.2f);
  int ran = 0;
  m->DeloyTransition(Unowned([&] { ++ran; }), Type::Fade);
  tw.StepSeconds(0.6f);  // covered and its action has run, still inside the opening second
  ASSERT_EQ(ran, 1);
  ASSERT_TRUE(m->m_EnterMenuFirst);
  m->CloseAllTransitions(0);  // the new scene asks to be uncovered: refused while opening
  tw.StepSeconds(0.5f);
  EXPECT_EQ(CountTrace(tw, TransitionLine("Fade", "Close")), 1) << "uncovered when the opening ended";
  tw.StepSeconds(0.6f);
  EXPECT_TRUE(EventSystem::IsEnabled());
  EXPECT_EQ(StateOf(m, Type::Fade), "Idle");
}
