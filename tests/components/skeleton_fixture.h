// A small skeleton for the component tests: root -> arm -> hand; three skins; three animations
// of known lengths (Walk 1 s keys the arm's turn, Jump 0.5 s, Wave 0.25 s).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace comp_test {

inline const char* kHero = R"({
  "skeleton": { "spine": "4.2.40" },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 10 },
    { "name": "hand", "parent": "arm", "x": 20 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "body", "color": "ff0000ff" },
    { "name": "hat", "bone": "hand", "attachment": "hat" }
  ],
  "skins": [
    { "name": "default", "attachments": {
      "body": { "body": { "width": 10, "height": 10 } },
      "hat": { "hat": { "width": 4, "height": 4 } } } },
    { "name": "Red", "attachments": { "hat": { "hat": { "name": "hat-red", "path": "hat", "width": 5, "height": 5 } } } },
    { "name": "Blue", "attachments": { "hat": { "hat": { "name": "hat-blue", "path": "hat", "width": 6, "height": 6 } } } }
  ],
  "animations": {
    "Walk": { "bones": { "arm": { "rotate": [ { "value": 0 }, { "time": 1.0, "value": 90 } ] } } },
    "Jump": { "bones": { "hand": { "translate": [ { "y": 0 }, { "time": 0.5, "y": 40 } ] } } },
    "Wave": { "bones": { "hand": { "rotate": [ { "value": 0 }, { "time": 0.25, "value": 30 } ] } } }
  }
})";

inline zs::SkeletonDataPtr HeroData() {
  std::string err;
  auto d = zs::SkeletonJson::Read(kHero, nullptr, "hero.json", &err);
  EXPECT_TRUE(d) << err;
  if (d) d->name = "hero";
  return d;
}

/// A world skeleton built from kHero on a new object.
inline zs::SkeletonAnimation* MakeHero(const std::string& name = "Hero") {
  auto* go = zs::GameObject::Create(name);
  auto* sa = go->AddComponent<zs::SkeletonAnimation>();
  sa->InitializeWith(HeroData());
  return sa;
}

}  // namespace comp_test
