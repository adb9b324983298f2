// The follower, the two spinners and the sprite fader.
#include "components/small_behaviours.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace zs;

namespace {
// Adding 0.5 before the cut to int rounds to the nearest frame: 0.25 s gives int(15.5) = 15 steps,
// and a product just under a whole number loses none.
void StepSeconds(World& w, float s) {
  for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) w.Step(1.f / 60);
}
}  // namespace

TEST(FollowTargetTest, FollowsTheChosenAxesWithOffsets) {
  World w;
  auto* target = GameObject::Create("Target");
  auto* go = GameObject::Create("Follower");
  go->transform()->position({5, 6, 7});
  auto* f = go->AddComponent<FollowTarget>();
  f->m_Target = target->transform();
  f->m_IsUpdateX = true;
  f->m_DisX = 10;
  f->m_DisY = 99;  // y is not followed
  w.Step(1.f / 60);
  target->transform()->position({100, 200, 300});
  w.Step(1.f / 60);
  // x is 100 + 10; y and z keep the follower's own 6 and 7, so m_DisY has no effect while its axis
  // is off.
  EXPECT_EQ(go->transform()->position(), Vec3(110, 6, 7));
  f->m_IsUpdateY = true;
  w.Step(1.f / 60);
  EXPECT_EQ(go->transform()->position(), Vec3(110, 299, 7));
  Destroy(target);
  w.Step(1.f / 60);
  target = nullptr;
  // A place far from the last followed one, so any further write by the follower would show.
  go->transform()->position({1, 2, 3});
  w.Step(1.f / 60);
  EXPECT_EQ(go->transform()->position(), Vec3(1, 2, 3));  // no target: left alone
}

TEST(SelfRotationTest, StopShowsItUnturnedAndResumeContinuesTheSpin) {
  World w;
  auto* go = GameObject::Create("Dish");
  auto* r = go->AddComponent<SelfRotation>();
  r->m_RotSpeed = 60;
  StepSeconds(w, 0.5f);
  // 30 steps of 1 degree each; the angle reads as -30, not 330, and the tolerance is smaller than
  // one step.
  EXPECT_NEAR(go->transform()->eulerAngles().z, -30, 0.6f);  // clockwise
  const float reached = r->m_RotX;
  r->Stop();
  // Checked without a step in between: Stop itself must reset the shown angle, while m_RotX keeps
  // the reached one for Resume.
  EXPECT_EQ(go->transform()->eulerAngles().z, 0.f);
  StepSeconds(w, 1);
  EXPECT_EQ(go->transform()->eulerAngles().z, 0.f);
  EXPECT_EQ(r->m_RotX, reached);
  r->Resume();
  StepSeconds(w, 0.5f);
  EXPECT_NEAR(r->m_RotX, reached - 30, 0.6f);
  EXPECT_NEAR(go->transform()->eulerAngles().z, r->m_RotX, 1e-3f);
}

TEST(AutoRotationTest, TurnsAboutZWhileAuto) {
  World w;
  auto* go = GameObject::Create("Sun");
  go->transform()->localEulerAngles({0, 0, 10});
  auto* r = go->AddComponent<AutoRotation>();
  StepSeconds(w, 1);
  // The speed is left at its default, which has to be 90 degrees a second; the turn adds to the
  // starting 10, giving -80.
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 10 - 90, 2.f);
  r->p_isAuto = false;
  float z = go->transform()->localEulerAngles().z;
  StepSeconds(w, 1);
  EXPECT_EQ(go->transform()->localEulerAngles().z, z);
}

TEST(SetColorAlphaSpriteRDTest, FadesTheGroupAndSkipsMissingSprites) {
  World w;
  auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
  auto* gone = GameObject::Create("C")->AddComponent<SpriteRenderer>();
  b->color({1, 0, 0, 1});
  auto* holder = GameObject::Create("Group");
  // Inactive before the fader is added, so the enabling happens only at SetActive(true) below; the
  // fades started until then must run on an inactive holder.
  holder->SetActive(false);
  auto* fader = holder->AddComponent<SetColorAlphaSpriteRD>();
  fader->m_ListRd = {a, nullptr, b, gone};
  fader->m_Speed = 0.5f;
  // The list still refers to this sprite when Hide runs, so both a null entry and a destroyed one
  // are covered.
  Destroy(gone->gameObject());
  w.Step(1.f / 60);

  fader->Hide();
  StepSeconds(w, 0.25f);
  EXPECT_GT(a->color().a, 0.f);
  EXPECT_LT(a->color().a, 1.f);
  // 15 + 18 = 33 steps outlast the 30 of a 0.5 s fade: m_Speed acts as a duration, since at a rate
  // of 0.5 a second alpha would still be above 0.7.
  StepSeconds(w, 0.3f);
  EXPECT_EQ(a->color(), Color(1, 1, 1, 0));
  // b began red, so Hide fades towards transparent white and does not keep the sprite's own
  // colour.
  EXPECT_EQ(b->color(), Color(1, 1, 1, 0));

  fader->SetColor(a, {0, 1, 0, 1});
  fader->SetColor(nullptr, {0, 1, 0, 1});
  StepSeconds(w, 0.6f);
  EXPECT_EQ(a->color(), Color(0, 1, 0, 1));

  // Enabled with m_IsStartEnable: shows at once.
  fader->m_IsStartEnable = true;
  // a starts green and b transparent here, so reaching white proves that enabling alone fades the
  // group.
  holder->SetActive(true);
  StepSeconds(w, 0.6f);
  EXPECT_EQ(a->color(), Color::White());
  EXPECT_EQ(b->color(), Color::White());
}
