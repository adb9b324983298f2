// Scene changes that fail behind the cover: a missing, malformed or unusable scene, a load
// that leaves no scene, and a requester that dies during the cover. Each must end uncovered
// with input on, never behind the fade for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/scene_transition.h"
#include "platform/input/input.h"
#include "tests/support/test_world.h"

using namespace zs;
using Type = ENumCollection::SceneTransitionType;

namespace {

const char* const kFixture = "tests/flow/fixtures/fade_only";
const std::string kFadeClose = "\"ev\":\"transition\",\"type\":\"Fade\",\"state\":\"Close\"";

int CountTrace(test::TestWorld& tw, const std::string& needle) {
  return int(std::count_if(tw.Trace().begin(), tw.Trace().end(),
                           [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

// Index of the first trace line holding `needle` at or after `from`, or -1.
int TraceIndex(test::TestWorld& tw, const std::string& needle, int from = 0) {
  const auto& t = tw.Trace();
  for (int i = from; i < int(t.size()); ++i)
    if (t[size_t(i)].find(needle) != std::string::npos) return i;
  return -1;
}

std::string FailedLine(const std::string& scene) { return "\"ev\":\"scene_failed\",\"name\":\"" + scene + "\""; }
std::string LoadedLine(const std::string& scene) { return "\"ev\":\"scene\",\"name\":\"" + scene + "\""; }
std::string FallbackLine(const std::string& from, const std::string& to) {
  return "\"ev\":\"scene_fallback\",\"from\":\"" + from + "\",\"name\":\"" + to + "\"";
}

std::string FadeState(CSceneTransitionManager* m) {
  for (auto& c : m->m_TransitionControllerList)
    if (c && c->TransitionType() == Type::Fade && c->animator()) return c->animator()->currentStateName();
  return "<none>";
}

// The fixture's service past its opening second, standing in the scene "Here".
struct InHere {
  test::TestWorld tw{kFixture};
  CSceneTransitionManager* m = nullptr;
  Ref<GameObject> marker;
  InHere() {
    EXPECT_TRUE(tw->LoadSceneNow("Here"));
    marker = tw->Find("HereMarker");
    m = CSceneTransitionManager::Instance();
    tw.StepSeconds(1.1f);
    tw.ClearTrace();
  }
};

}  // namespace

TEST(SceneLoadFailure, ABadSceneUncoversAndLeavesTheCurrentSceneStanding) {
  struct Case {
    const char* scene;
    const char* why;  // part of the one error line
  } cases[] = {
      {"Nowhere", "not in the content pack"},
      {"Broken", "Broken.json"},  // does not parse
      {"NotAScene", "not a scene file"},
      {"Scalars", "not a scene file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    InHere h;
    ASSERT_NE(h.m, nullptr);
    ASSERT_TRUE(h.marker);
    CSceneTransitionManager::LoadSceneWithTransition(c.scene);
    EXPECT_FALSE(EventSystem::IsEnabled());
    h.tw.StepSeconds(0.6f);  // the fade covers (0.5 s), the load fails

    std::vector<std::string> errors = h.tw.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("Scene '") + c.scene + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    EXPECT_EQ(CountTrace(h.tw, FailedLine(c.scene)), 1);
    // The old scene was never unloaded, and the cover lifts with input back on.
    EXPECT_TRUE(h.marker) << "the current scene must survive a file that cannot load";
    EXPECT_EQ(h.tw->activeSceneName(), "Here");
    EXPECT_GT(TraceIndex(h.tw, kFadeClose), TraceIndex(h.tw, FailedLine(c.scene)));
    EXPECT_TRUE(EventSystem::IsEnabled());
    EXPECT_FALSE(h.m->m_IsTransiting);
    h.tw.StepSeconds(0.6f);
    EXPECT_EQ(FadeState(h.m), "Idle");
    EXPECT_FALSE(h.tw.HasTrace("\"ev\":\"scene_fallback\""));

    // The service takes the next request as usual.
    h.tw.ClearTrace();
    CSceneTransitionManager::LoadSceneWithTransition("Here");
    h.tw.StepSeconds(0.6f);
    EXPECT_EQ(CountTrace(h.tw, LoadedLine("Here")), 1);
    EXPECT_FALSE(h.marker) << "a good load replaces the scene";
  }
}

TEST(SceneLoadFailure, WithNoSceneLeftItFallsBackToTheMenuThenTheIntroOnce) {
  struct Case {
    const char* name;
    bool startInHere;
    const char* request;
    bool introExists;
    std::vector<std::string> expected;  // in trace order
  } cases[] = {
      // Start-up with no scene: the menu is not in this pack, the intro is.
      {"no scene at all",
       false,
       "Nowhere",
       true,
       {FailedLine("Nowhere"), FallbackLine("Nowhere", "Zestrels_Menu"), FailedLine("Zestrels_Menu"),
        FallbackLine("Zestrels_Menu", "Zestrels_Intro"), LoadedLine("Zestrels_Intro")}},
      // The file read well but its objects could not be built: the old scene is gone by then.
      {"unloaded, then failed",
       true,
       "Crumbles",
       true,
       {FailedLine("Crumbles"), FallbackLine("Crumbles", "Zestrels_Menu"), FailedLine("Zestrels_Menu"),
        FallbackLine("Zestrels_Menu", "Zestrels_Intro"), LoadedLine("Zestrels_Intro")}},
      // Nothing loads: each fallback is tried once, then the screen uncovers.
      {"every fallback fails",
       false,
       "Nowhere",
       false,
       {FailedLine("Nowhere"), FallbackLine("Nowhere", "Zestrels_Menu"), FailedLine("Zestrels_Menu"),
        FallbackLine("Zestrels_Menu", "Zestrels_Intro"), FailedLine("Zestrels_Intro"), kFadeClose}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw(kFixture);
    World& w = tw.world();
    auto exists = w.sceneExists;
    auto reader = w.sceneReader;
    const bool introExists = c.introExists;
    w.sceneExists = [=](const World& world, const std::string& n) {
      if (n == "Crumbles") return true;
      if (n == "Zestrels_Intro" && !introExists) return false;
      return exists(world, n);
    };
    w.sceneReader = [=](World& world, const std::string& n, std::string& why) -> World::SceneBuild {
      if (n == "Crumbles") return [](World&) { return false; };
      return reader(world, n, why);
    };
    if (c.startInHere) {
      ASSERT_TRUE(tw->LoadSceneNow("Here"));
    }
    CSceneTransitionManager* m = CSceneTransitionManager::Instance();
    ASSERT_NE(m, nullptr);
    tw.StepSeconds(1.1f);
    tw.ClearTrace();

    CSceneTransitionManager::LoadSceneWithTransition(c.request);
    tw.StepSeconds(1.5f);
    int at = 0;
    for (const std::string& line : c.expected) {
      int i = TraceIndex(tw, line, at);
      EXPECT_GE(i, 0) << "missing or out of order: " << line;
      if (i >= 0) at = i + 1;
    }
    EXPECT_EQ(CountTrace(tw, "\"ev\":\"scene_fallback\""), 2) << "each fallback once, no loop";
    if (c.introExists) {
      EXPECT_EQ(tw->activeSceneName(), "Zestrels_Intro");
      EXPECT_NE(tw->Find("IntroMarker"), nullptr);
    } else {
      EXPECT_EQ(tw->activeSceneName(), "");
      EXPECT_TRUE(EventSystem::IsEnabled());
      EXPECT_FALSE(m->m_IsTransiting);
      tw.StepSeconds(2);
      EXPECT_EQ(CountTrace(tw, "\"ev\":\"scene_failed\""), 3);
    }
  }
}

TEST(SceneLoadFailure, ARequestWhoseActionIsGoneWhenCoveredUncovers) {
  struct Case {
    const char* name;
    bool emptyAction;
  } cases[] = {{"owner destroyed during the cover", false}, {"empty action", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InHere h;
    GameObject* owner = GameObject::Create("Requester");
    bool ran = false;
    Action action = c.emptyAction ? Action() : Bind(owner, [&] { ran = true; });
    h.m->DeloyTransition(action, Type::Fade);
    h.tw.StepSeconds(0.2f);
    Destroy(owner);
    h.tw.StepSeconds(0.5f);
    EXPECT_FALSE(ran);
    std::vector<std::string> warnings = h.tw.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("action is gone"), std::string::npos) << warnings[0];
    EXPECT_EQ(CountTrace(h.tw, kFadeClose), 1);
    EXPECT_TRUE(EventSystem::IsEnabled());
    EXPECT_FALSE(h.m->m_IsTransiting);
    EXPECT_TRUE(h.tw.Errors().empty());
  }
}

TEST(SceneLoadFailure, ASceneChangeByNameOutlivesItsRequester) {
  InHere h;
  CSceneTransitionManager::LoadSceneWithTransition("Zestrels_Intro");  // as HereMarker would
  h.tw.StepSeconds(0.2f);
  Destroy(h.marker.get());  // the requester dies during the cover
  h.tw.StepSeconds(0.5f);
  EXPECT_EQ(h.tw->activeSceneName(), "Zestrels_Intro");
  EXPECT_TRUE(h.tw.Errors().empty());
  EXPECT_TRUE(h.tw.Warnings().empty());
}
