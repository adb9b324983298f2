// The tutorial hand stepped frame by frame: drag demonstrations about 0.5 s after InitHand and
// then every 3 s; taps repeating every 0.7 s or pressing once; hiding at once.
#include "menus/tutorial_ctr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/sprite.h"
#include "tests/support/test_world.h"

using namespace zs;

namespace {

// Hand root at the origin, hand sprite (rest scale 0.5) below it, hidden; the service apart.
struct HandScene {
  test::TestWorld tw;
  GameObject* root = nullptr;
  GameObject* hand = nullptr;
  MN_Hand* mn = nullptr;
  SpriteRenderer* render = nullptr;
  TutorialCtr* tut = nullptr;

  explicit HandScene(MN_Hand::ClickType type = MN_Hand::ClickType::INFINITE) {
    root = GameObject::Create("HandRoot");
    hand = GameObject::Create("Hand", root->transform());
    hand->transform()->localScale({0.5f, 0.5f, 1});
    render = hand->AddComponent<SpriteRenderer>();
    mn = hand->AddComponent<MN_Hand>();
    mn->p_ClickType = type;
    hand->SetActive(false);
    GameObject* svc = GameObject::Create("Tutorial");
    svc->SetActive(false);
    tut = svc->AddComponent<TutorialCtr>();
    tut->Hand = hand;
    svc->SetActive(true);
  }
  float Now() { return tw->time(); }
  // Times (seconds since `from`) at which `rising` became true, sampled each frame.
  template <class F>
  std::vector<float> Edges(float seconds, F rising) {
    std::vector<float> at;
    float from = Now();
    bool was = rising();
    while (Now() - from < seconds) {
      tw.Step(1);
      bool is = rising();
      if (is && !was) at.push_back(Now() - from);
      was = is;
    }
    return at;
  }
};

// One mark of a motion: the condition that first shows it, and where in that frame the step
// began: at the frame's start when the step starts a tween (the frame that starts it already
// runs it one frame), at its end when the mark is a tween reaching its end (the next step starts
// right then).
struct Mark {
  const char* name;
  std::function<bool()> seen;
  bool atFrameStart = false;
};

// Seconds from `from` at which each mark, in order, is first seen.
std::vector<float> MarkTimes(HandScene& s, float from, float seconds, const std::vector<Mark>& marks) {
  std::vector<float> at;
  while (at.size() < marks.size() && s.Now() - from < seconds) {
    s.tw.Step(1);
    const Mark& m = marks[at.size()];
    if (m.seen()) at.push_back(s.Now() - from - (m.atFrameStart ? s.tw->deltaTime() : 0.f));
  }
  return at;
}

constexpr float kFrame = 1.f / 60;

}  // namespace

TEST(TutorialCtr, RegistersTheFirstServiceAndFindsTheHand) {
  HandScene s;
  EXPECT_EQ(TutorialCtr::ST_Instance(), s.tut);
  EXPECT_EQ(s.tut->m_HandCtr.get(), s.mn);
  EXPECT_EQ(s.tut->m_ParentDefault.get(), s.root->transform());
  EXPECT_FALSE(s.tut->p_IsAcive());
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<TutorialCtr>();
  EXPECT_EQ(TutorialCtr::ST_Instance(), s.tut);
  Destroy(s.tut->gameObject());
  s.tw.Step(1);
  EXPECT_EQ(TutorialCtr::ST_Instance(), nullptr);
}

TEST(TutorialCtr, DragGlidesHalfASecondAfterInitThenEveryThreeSeconds) {
  HandScene s;
  s.tut->InitHand({-100, 0}, {200, 50});
  EXPECT_TRUE(s.hand->activeSelf());
  EXPECT_TRUE(s.tut->p_IsAcive());
  EXPECT_EQ(s.mn->m_SizeHand.x, 0.5f);
  s.render->enabled(false);

  std::vector<float> shown = s.Edges(7.2f, [&] { return s.render->enabled(); });
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NEAR(shown[0], 0.5f, 0.05f);
  EXPECT_NEAR(shown[1] - shown[0], 3.f, 0.05f);
  EXPECT_NEAR(shown[2] - shown[1], 3.f, 0.05f);
  EXPECT_GT(shown[1] - shown[0], 3.f) << "the counter restarts on the frame that triggers";
  EXPECT_TRUE(s.tut->p_IsAcive());
}

TEST(TutorialCtr, OneGlideMovesFromStartToEndThenVanishes) {
  HandScene s;
  s.tut->InitHand({-100, 0}, {200, 50});
  s.render->enabled(false);
  s.Edges(1.f, [&] { return s.render->enabled(); });  // into the first glide (starts at 0.5 s)
  // 0.5 s into the glide: popped and settled at the start, rest scale, renderer on.
  Vec3 p = s.hand->transform()->position();
  EXPECT_NEAR(p.x, -100, 25);
  EXPECT_TRUE(s.render->enabled());
  s.tw.StepSeconds(0.8f);  // the move of 0.7 s is over
  p = s.hand->transform()->position();
  EXPECT_NEAR(p.x, 200, 0.5f);
  EXPECT_NEAR(p.y, 50, 0.5f);
  EXPECT_TRUE(s.render->enabled());
  s.tw.StepSeconds(0.6f);  // pop 0.2 s, hidden 0.3 s later
  EXPECT_FALSE(s.render->enabled());
  EXPECT_NEAR(s.hand->transform()->localScale().x, 0.6f, 0.01f);
  EXPECT_TRUE(s.tut->p_IsAcive()) << "active between demonstrations too";
}

TEST(TutorialCtr, HidingMidGlideAndRestartingFromANewStart) {
  HandScene s;
  s.tut->InitHand({-100, 0}, {200, 50});
  s.tw.StepSeconds(0.9f);  // mid glide
  s.tut->DeActiveHand();
  EXPECT_FALSE(s.hand->activeSelf());
  EXPECT_FALSE(s.tut->p_IsAcive());
  s.tw.StepSeconds(1.f);

  s.tut->InitHand({300, -200}, {0, 0});
  EXPECT_TRUE(s.hand->activeSelf());
  Vec3 p = s.hand->transform()->position();
  EXPECT_NEAR(p.x, 300, 0.01f);
  EXPECT_NEAR(p.y, -200, 0.01f);
  s.tw.StepSeconds(0.4f);
  p = s.hand->transform()->position();
  EXPECT_NEAR(p.x, 300, 0.01f) << "no leftover motion of the interrupted glide";
  s.tw.StepSeconds(1.f);  // glide started at ~0.5 s; moving towards the new end
  EXPECT_LT(s.hand->transform()->position().x, 300);
}

TEST(TutorialCtr, RepeatingTapPressesEveryPointSevenSeconds) {
  HandScene s;
  s.tut->ActiveClick({40, 60, 0});
  EXPECT_TRUE(s.hand->activeSelf());
  EXPECT_TRUE(s.tut->p_IsAcive());
  EXPECT_TRUE(s.mn->IsClick());
  EXPECT_FALSE(s.mn->m_IsActiveHand);
  Vec3 rp = s.root->transform()->position();
  EXPECT_EQ(rp.x, 40);
  EXPECT_EQ(rp.y, 60);

  std::vector<float> pressed = s.Edges(3.6f, [&] { return s.hand->transform()->localPosition().x < -29.5f; });
  ASSERT_GE(pressed.size(), 5u);
  EXPECT_NEAR(pressed[0], 0.2f, 0.05f);
  for (size_t i = 1; i < pressed.size(); ++i) EXPECT_NEAR(pressed[i] - pressed[i - 1], 0.7f, 0.06f) << i;
  s.tut->DeActiveHand();
  EXPECT_FALSE(s.hand->activeSelf());
  EXPECT_FALSE(s.tut->p_IsAcive());
  // The motion under way may finish, but no new press starts while hidden.
  std::vector<float> hidden = s.Edges(2.f, [&] { return s.hand->transform()->localPosition().x < -29.5f; });
  EXPECT_LE(hidden.size(), 1u);
  s.tw.StepSeconds(0.5f);
  EXPECT_TRUE(s.Edges(1.5f, [&] { return s.hand->transform()->localPosition().x < -1.f; }).empty());
}

TEST(TutorialCtr, SingleTapPressesOnceAndStaysPressed) {
  HandScene s(MN_Hand::ClickType::ONE_CLICK);
  s.tut->ActiveClick({0, 0, 0});
  s.tw.StepSeconds(0.45f);
  Transform* t = s.hand->transform();
  auto pressed = [&] {
    EXPECT_NEAR(t->localPosition().x, -30, 0.01f);
    EXPECT_NEAR(t->localPosition().y, 30, 0.01f);
    EXPECT_NEAR(t->localScale().x, 0.4f, 0.001f);
    EXPECT_NEAR(t->localScale().y, 0.35f, 0.001f);
    EXPECT_NEAR(t->localEulerAngles().z, -0.8f, 0.01f);
  };
  pressed();
  s.tw.StepSeconds(2.f);
  pressed();
  s.mn->ReleaseClick();
  s.tw.StepSeconds(0.45f);
  EXPECT_NEAR(t->localPosition().x, 0, 0.01f);
  EXPECT_NEAR(t->localScale().x, 0.5f, 0.001f);
}

TEST(TutorialCtr, MissingHandMakesEveryStepNothing) {
  test::TestWorld tw;
  auto* tut = GameObject::Create("Tutorial")->AddComponent<TutorialCtr>();
  tut->InitHand({0, 0}, {1, 1});
  tut->ActiveClick({1, 1, 0});
  tut->SetPosHand({2, 2, 0});
  tut->ResetParent();
  tut->DeActiveHand();
  tw.Step(5);
  EXPECT_FALSE(tut->p_IsAcive());
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(TutorialCtr, EachStepOfAGlideAndOfATapStartsOnTime) {
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  {
    SCOPED_TRACE("glide");
    HandScene s;
    const float init = s.Now();
    s.tut->InitHand({-100, 0}, {200, 50});
    s.render->enabled(false);
    Transform* t = s.hand->transform();
    auto at = [&](Vec2 p) { return near(t->position().x, p.x) && near(t->position().y, p.y); };
    auto scale = [&](float x) { return near(t->localScale().x, x) && near(t->localScale().y, x); };
    // Rest scale 0.5: popped is 0.6.
    const std::vector<Mark> marks = {
        {"pops in at the start",
         [&] {
           return s.render->enabled() && at({-100, 0});
         },
         true},
        {"settles", [&] { return scale(0.6f); }},
        {"moves",
         [&] {
           return scale(0.5f) && at({-100, 0});
         }},
        {"pops at the end",
         [&] {
           return at({200, 50});
         }},
        {"waits", [&] { return scale(0.6f); }},
        {"vanishes", [&] { return !s.render->enabled(); }},
    };
    std::vector<float> got = MarkTimes(s, init, 3.f, marks);
    ASSERT_EQ(got.size(), marks.size());
    // The counter starts at 2.5 and triggers once it exceeds 3: the first frame after 0.5 s.
    EXPECT_GE(got[0], 0.5f);
    EXPECT_LE(got[0], 0.5f + kFrame + 1e-3f);
    const float offset[] = {0, 0.2f, 0.5f, 1.2f, 1.4f, 1.7f};
    for (size_t i = 1; i < marks.size(); ++i) EXPECT_NEAR(got[i] - got[0], offset[i], kFrame + 1e-3f) << marks[i].name;
  }
  {
    SCOPED_TRACE("repeating tap");
    HandScene s;
    const float start = s.Now();
    s.tut->ActiveClick({40, 60, 0});
    Transform* t = s.hand->transform();
    auto x = [&](float v) { return near(t->localPosition().x, v); };
    const std::vector<Mark> marks = {
        {"presses", [&] { return x(-30); }},
        {"lets go", [&] { return x(0) && near(t->localScale().x, 0.5f); }},
        // The next press starts by turning the hand straight again.
        {"presses again", [&] { return t->localEulerAngles().z > -0.79f; }, true},
        {"presses down again", [&] { return x(-30); }},
    };
    std::vector<float> got = MarkTimes(s, start, 2.f, marks);
    ASSERT_EQ(got.size(), marks.size());
    const float offset[] = {0.2f, 0.5f, 0.7f, 0.9f};
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_NEAR(got[i], offset[i], kFrame + 1e-3f) << marks[i].name;
  }
}

// Asked for a drag while the tap hand presses, lets go or waits to press again: the tap stops
// there and then (no tween of it runs on, no press comes back) and the glides begin on the drag's
// own clock, the hand always on the line from start to end.
TEST(TutorialCtr, ADragAskedForWhileTheTapHandShowsReplacesTheTap) {
  for (float tapFor : {0.1f, 0.35f, 0.6f}) {
    SCOPED_TRACE(tapFor);
    HandScene s;
    s.tut->ActiveClick({40, 60, 0});
    s.tw.StepSeconds(tapFor);
    const Vec2 a{-100, 0}, b{200, 50};
    s.tut->InitHand(a, b);
    EXPECT_TRUE(s.tut->p_IsAcive());
    EXPECT_FALSE(s.mn->IsClick());
    EXPECT_TRUE(s.mn->m_IsActiveHand);

    Transform* t = s.hand->transform();
    const float from = s.Now();
    std::vector<float> arrivals;
    bool atEnd = false;
    while (s.Now() - from < 5.f) {
      Vec3 p = t->position();
      Vec2 ab = b - a, q{p.x, p.y};
      float u = Vec2::Dot(q - a, ab) / ab.SqrLength();
      Vec2 onLine = a + ab * u;
      ASSERT_LT((q - onLine).Length(), 0.01f) << "off the drag line at " << s.Now() - from << " s";
      ASSERT_GE(u, -1e-4f);
      ASSERT_LE(u, 1 + 1e-4f);
      // Before the first glide starts, the hand stays on the start point.
      if (s.Now() - from < 0.5f) {
        ASSERT_LT(u, 1e-4f);
      }
      bool end = u > 1 - 1e-4f;
      if (end && !atEnd) arrivals.push_back(s.Now() - from);
      atEnd = end;
      s.tw.Step(1);
    }
    // Glides begin a frame after 0.5 s and then every 3 s and a frame; each reaches the end 1.2 s in.
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_NEAR(arrivals[0], 0.5f + kFrame + 1.2f, kFrame + 1e-3f);
    EXPECT_NEAR(arrivals[1] - arrivals[0], 3.f + kFrame, kFrame + 1e-3f);
    EXPECT_NEAR(t->localScale().x, 0.6f, 1e-3f);
    EXPECT_NEAR(t->localScale().y, 0.6f, 1e-3f);
  }
}
