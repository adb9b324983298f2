#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace zs;

static void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ParentChainRotationAndScale) {
  World w;
  auto* p = GameObject::Create("P");
  p->transform()->localPosition({10, 0, 0});
  p->transform()->localEulerAngles({0, 0, 90});
  p->transform()->localScale({2, 2, 1});
  auto* c = GameObject::Create("C", p->transform());
  c->transform()->localPosition({1, 0, 0});
  ExpectNear(c->transform()->position(), {10, 2, 0});
  c->transform()->position({0, 0, 0});
  ExpectNear(c->transform()->localPosition(), {0, 5, 0});
  ExpectNear(p->transform()->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPosition) {
  World w;
  auto* p = GameObject::Create("P");
  p->transform()->localPosition({5, 5, 0});
  auto* c = GameObject::Create("C");
  c->transform()->localPosition({1, 1, 0});
  c->transform()->SetParent(p->transform());
  ExpectNear(c->transform()->position(), {1, 1, 0});
  ExpectNear(c->transform()->localPosition(), {-4, -4, 0});
  c->transform()->SetParent(nullptr, false);
  ExpectNear(c->transform()->position(), {-4, -4, 0});
}

TEST(RectTransform, AnchorsAndPivot) {
  World w;
  auto* root = GameObject::Create("Canvas", nullptr, true);
  root->rectTransform()->sizeDelta({1024, 768});
  auto* corner = GameObject::Create("TopRight", root->transform(), true);
  auto* rt = corner->rectTransform();
  rt->anchorMin({1, 1});
  rt->anchorMax({1, 1});
  rt->pivot({1, 1});
  rt->sizeDelta({100, 50});
  rt->anchoredPosition({-10, -10});
  ExpectNear(rt->localPosition(), {512 - 10, 384 - 10, 0});
  auto* stretch = GameObject::Create("Stretch", root->transform(), true);
  auto* st = stretch->rectTransform();
  st->anchorMin({0, 0});
  st->anchorMax({1, 1});
  st->sizeDelta({-20, -20});
  EXPECT_NEAR(st->size().x, 1004, 1e-3);
  EXPECT_NEAR(st->size().y, 748, 1e-3);
  root->rectTransform()->sizeDelta({2048, 768});
  EXPECT_NEAR(st->size().x, 2028, 1e-3);
  ExpectNear(rt->localPosition(), {1024 - 10, 384 - 10, 0});
}
