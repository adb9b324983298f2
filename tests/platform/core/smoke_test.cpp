/*
 * Creates one object, steps the world once and finds it by name.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

TEST(Smoke, WorldSteps) {
  zs::World w;
  auto* go = zs::GameObject::Create("A");
  w.Step(1.f / 60);
  EXPECT_EQ(w.Find("A"), go);
}
