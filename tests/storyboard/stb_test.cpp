// Story pages and the story: chains played back to back, captions on "Text" events, the first
// frame not drawn, pages in order, and where the end of a story leads.
#include <gtest/gtest.h>

#include "components/spine_controll.h"
#include "frame/data_ctr.h"
#include "platform/core/game_object.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"
#include "storyboard/stb_fruit_pages.h"
#include "support/test_world.h"

using namespace zs;

namespace {
// Sc1 0.5 s with two captions; Sc4_1 0.25 s with one; Sc4_2 0.25 s with one.
const char* kPage = R"({
  "skeleton": { "spine": "4.2.40" },
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" } ],
  "skins": [ { "name": "default", "attachments": { "body": { "body": { "width": 10, "height": 10 } } } } ],
  "events": { "Text": {}, "Boing": {} },
  "animations": {
    "Zestrels_STB_Apple_Sc1": { "bones": { "root": { "translate": [ { "x": 0 }, { "time": 0.5, "x": 10 } ] } },
      "events": [ { "time": 0.1, "name": "Text" }, { "time": 0.2, "name": "Boing" }, { "time": 0.3, "name": "Text" } ] },
    "Zestrels_STB_Apple_Sc4_1": { "bones": { "root": { "translate": [ { "x": 0 }, { "time": 0.25, "x": 10 } ] } },
      "events": [ { "time": 0.1, "name": "Text" } ] },
    "Zestrels_STB_Apple_Sc4_2": { "bones": { "root": { "translate": [ { "x": 0 }, { "time": 0.25, "x": 10 } ] } },
      "events": [ { "time": 0.1, "name": "Text" } ] }
  }
})";

using Anim = STBAppleControll::ANIM_FRUIT;

// Builds pages from the skeleton above in a world whose assets folder is the app fixtures. The
// animations are short and their event times known, so each test can step to a moment between two
// events and check the state there.
class StoryTest : public ::testing::Test {
 protected:
  StoryTest() : tw("tests/app/fixtures") {}

  // Wires a page by hand: skeleton, spine control, animation chain and hidden captions, which are
  // children of the page and are listed in creation order. The page is handed back inactive, so a
  // test starts it with ActiveSTB or through a story. A null parent leaves it without a parent
  // transform.
  STBAppleControll* Page(const std::string& name, std::vector<Anim> chain, int captions, GameObject* parent) {
    auto* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* ske = go->AddComponent<SkeletonAnimation>();
    std::string err;
    auto data = SkeletonJson::Read(kPage, nullptr, "page.json", &err);
    EXPECT_TRUE(data) << err;
    ske->InitializeWith(data);
    auto* spine = go->AddComponent<SpineControll>();
    auto* page = go->AddComponent<STBAppleControll>();
    page->m_SpineControll = spine;
    page->m_ListAnimActive = std::move(chain);
    for (int i = 0; i < captions; ++i) {
      auto* text = GameObject::Create(name + "_Text" + std::to_string(i), go->transform());
      text->SetActive(false);
      page->m_ListText.push_back(text);
    }
    go->SetActive(false);
    return page;
  }
  static std::vector<bool> Shown(STBFruitControll* p) {
    std::vector<bool> out;
    for (auto& t : p->m_ListText) out.push_back(t->activeSelf());
    return out;
  }
  // Name of the animation on track 0, or an empty string when the track has no entry.
  std::string Current(STBFruitControll* p) {
    auto e = p->SpineSkeAnim()->state()->GetCurrent(0);
    return e ? e->animationName() : "";
  }
  test::TestWorld tw;
};
}  // namespace

TEST_F(StoryTest, AChainPlaysBackToBackAndEndsAfterItsLastAnimation) {
  struct Case {
    const char* label;
    std::vector<Anim> chain;
    float endsAfter;  // seconds
  } cases[] = {
      {"one animation", {Anim::Zestrels_STB_Apple_Sc1}, 0.5f},
      {"two", {Anim::Zestrels_STB_Apple_Sc4_1, Anim::Zestrels_STB_Apple_Sc4_2}, 0.5f},
      {"three", {Anim::Zestrels_STB_Apple_Sc4_1, Anim::Zestrels_STB_Apple_Sc4_2, Anim::Zestrels_STB_Apple_Sc1}, 1.0f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto* page = Page(c.label, c.chain, 0, nullptr);
    int ends = 0;
    page->p_OnCallEndSTB(Unowned([&ends] { ++ends; }));
    page->ActiveSTB();
    tw.Step(2);
    EXPECT_EQ(Current(page), EnumName(c.chain.front()));
    // Stops short of the end but inside the last animation. For "two", 2 frames and 0.4 s make
    // about 0.43 s, past the change at 0.25 s and before the end at 0.5 s. The next 0.2 s carry it
    // over the end.
    tw.StepSeconds(c.endsAfter - 0.1f);
    EXPECT_EQ(ends, 0) << "not before the last animation has completed";
    EXPECT_EQ(Current(page), EnumName(c.chain.back()));
    tw.StepSeconds(0.2f);
    EXPECT_EQ(ends, 1);
    // A further second would show a chain that loops or reports its end again.
    tw.StepSeconds(1.f);
    EXPECT_EQ(ends, 1) << "the end is reported once";
    EXPECT_EQ(page->m_NameAnimEnd, EnumName(c.chain.back()));
  }
}

TEST_F(StoryTest, TextEventsRevealCaptionsInOrderAndExtraOnesChangeNothing) {
  // Sc1 has two "Text" events, Sc4_1 one more: three events for two captions.
  auto* page = Page("P", {Anim::Zestrels_STB_Apple_Sc1, Anim::Zestrels_STB_Apple_Sc4_1}, 2, nullptr);
  // On the page's clock the "Text" events fall at 0.1 s and 0.3 s in Sc1, then at 0.5 + 0.1 = 0.6
  // s in Sc4_1. The steps below stop at about 0.03, 0.18, 0.38 and 0.88 s, so one more "Text"
  // event has passed at each stop.
  page->ActiveSTB();
  tw.Step(2);
  EXPECT_EQ(Shown(page), (std::vector<bool>{false, false}));
  tw.StepSeconds(0.15f);
  EXPECT_EQ(Shown(page), (std::vector<bool>{true, false}));
  tw.StepSeconds(0.2f);
  EXPECT_EQ(Shown(page), (std::vector<bool>{true, true}));
  tw.StepSeconds(0.5f);
  // The third event has passed by now; the index stays at the number of captions instead of
  // running beyond the list.
  EXPECT_EQ(page->m_IndexText, 2);
  EXPECT_EQ(Shown(page), (std::vector<bool>{true, true}));
  // Called without an argument, this hides the captions again.
  page->SeActiveAllObjText();
  EXPECT_EQ(Shown(page), (std::vector<bool>{false, false}));
}

TEST_F(StoryTest, APageIsNotDrawnInTheFrameItIsShown) {
  auto* page = Page("P", {Anim::Zestrels_STB_Apple_Sc1}, 0, nullptr);
  auto* r = page->GetComponent<Renderer>();
  // No frame is stepped between this call and the checks, so they see the page already active
  // while its renderer is still off.
  page->ActiveSTB();
  EXPECT_TRUE(page->gameObject()->activeSelf());
  EXPECT_FALSE(r->visible);
  tw.Step(1);
  EXPECT_TRUE(r->visible) << "on from the next frame, with the first animation applied";
}

TEST_F(StoryTest, TheStoryPlaysItsPagesInOrderAndLeavesByWhereItCameFrom) {
  for (bool fromTV : {false, true}) {
    SCOPED_TRACE(fromTV ? "from the TV" : "from the menu");
    // Both passes share one world, so the trace is cleared; otherwise the scene name from the menu
    // pass would fail the HasTrace check of the TV pass.
    tw.ClearTrace();
    auto* mainGo = GameObject::Create("STBManagerMain");
    mainGo->AddComponent<STBManagerMain>();
    auto* storyGo = GameObject::Create("STBApple");
    // The story stays inactive while its pages, callback and origin flag are set, and starts only
    // when it is activated below with everything in place.
    storyGo->SetActive(false);
    auto* story = storyGo->AddComponent<STBManager>();
    auto* p1 = Page("Page1", {Anim::Zestrels_STB_Apple_Sc4_1}, 0, storyGo);
    auto* p2 = Page("Page2", {Anim::Zestrels_STB_Apple_Sc4_1, Anim::Zestrels_STB_Apple_Sc4_2}, 0, storyGo);
    story->m_ListSTBControll = {p1, p2};
    int finished = 0;
    story->OnFinishCallback = Unowned([&finished] { ++finished; });
    DataCtr::ST_Instance()->IsPlayingTV = fromTV;
    storyGo->SetActive(true);
    tw.Step(2);
    EXPECT_TRUE(p1->gameObject()->activeSelf());
    EXPECT_FALSE(p2->gameObject()->activeSelf());
    // Page1 lasts 0.25 s, so 2 frames and 0.3 s are past its end, while Page2 with its 0.5 s is
    // still running. The 0.6 s further on finish Page2 too.
    tw.StepSeconds(0.3f);
    EXPECT_FALSE(p1->gameObject()->activeSelf()) << "a finished page is hidden";
    EXPECT_TRUE(p2->gameObject()->activeSelf());
    EXPECT_EQ(finished, 0);
    tw.StepSeconds(0.6f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(p2->gameObject()->activeSelf()) << "the last page stays under the fade";
    EXPECT_TRUE(tw.HasTrace(fromTV ? "Zestrels_TV" : "Zestrels_Menu"));
    EXPECT_FALSE(tw.HasTrace(fromTV ? "Zestrels_Menu" : "Zestrels_TV"));
    // The objects go and a frame runs before the next pass creates new ones under the same names.
    Destroy(mainGo);
    Destroy(storyGo);
    tw.Step(1);
  }
  // The last pass leaves the flag true on the shared instance, so it is put back for whatever runs
  // next. The checks above are EXPECTs, which do not leave the function, so a failed one does not
  // skip this.
  DataCtr::ST_Instance()->IsPlayingTV = false;
}

TEST_F(StoryTest, EmptyStoriesAndPagesDoNotStrandTheChild) {
  auto* storyGo = GameObject::Create("Empty");
  storyGo->SetActive(false);
  auto* story = storyGo->AddComponent<STBManager>();
  // An empty chain has no animation whose completion could end the page, so the story has to move
  // on by itself.
  auto* blank = Page("Blank", {}, 0, storyGo);
  story->m_ListSTBControll = {blank};
  int finished = 0;
  story->OnFinishCallback = Unowned([&finished] { ++finished; });
  storyGo->SetActive(true);
  tw.Step(3);
  EXPECT_EQ(finished, 1) << "a page with no animations is passed over";

  // This object is active from the start and its callback is set after AddComponent, so the story
  // must end during a later frame, not while the component is being added.
  auto* none = GameObject::Create("NoPages")->AddComponent<STBManager>();
  int noneFinished = 0;
  none->OnFinishCallback = Unowned([&noneFinished] { ++noneFinished; });
  tw.Step(2);
  EXPECT_EQ(noneFinished, 1) << "a story with no pages ends";
}
