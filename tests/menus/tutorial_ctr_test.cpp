// The tutorial hand stepped frame by frame: drag demonstrations about 0.5 s after InitHand and
// then every 3 s; taps repeating every 0.7 s or pressing once; hiding at once.
#include <gtest/gtest.h>

#include <vector>

#include "menus/tutorial_ctr.h"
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
  template <class F> std::vector<float> Edges(float seconds, F rising) {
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
