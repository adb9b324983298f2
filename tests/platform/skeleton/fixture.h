// Small skeletons shared by the skeleton tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/skeleton/skeleton_data.h"

namespace zs::test {

// A fruit: root -> body (rotated 90) -> eyes; two skins; three animations.
inline const char* kFruit = R"({
  "skeleton": { "spine": "4.2.40" },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 10, "rotation": 90 },
    { "name": "eyes", "parent": "body", "x": 50 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "fruit" },
    { "name": "eyes", "bone": "eyes", "attachment": "eyes-open", "color": "ff000080" },
    { "name": "Loading_Quelo/Effect_Nuoc2", "bone": "root", "attachment": "wave" }
  ],
  "skins": [
    { "name": "default", "attachments": {
      "body": { "fruit": { "width": 120, "height": 120 } },
      "eyes": { "eyes-open": { "width": 60, "height": 24 }, "eyes-closed": { "width": 60, "height": 24 } },
      "Loading_Quelo/Effect_Nuoc2": { "wave": { "width": 10, "height": 10 } }
    } },
    { "name": "Boat_1", "attachments": { "body": { "fruit": { "name": "boat1", "path": "fruit", "width": 100, "height": 100 } } } },
    { "name": "Boat_2", "attachments": { "body": { "fruit": { "name": "boat2", "path": "fruit", "width": 90, "height": 90 } } } }
  ],
  "events": { "Text": { "string": "Yum!" }, "Splash": { "volume": 0.8, "int": 3 } },
  "animations": {
    "Idle": {
      "bones": { "body": { "rotate": [ { "value": 0 }, { "time": 1.0, "value": 40 } ] } },
      "events": [ { "time": 0, "name": "Splash" }, { "time": 0.5, "name": "Text" }, { "time": 1.0, "name": "Splash", "volume": 0.2 } ]
    },
    "Jump": {
      "bones": { "body": { "translate": [ { "y": 0 }, { "time": 0.3, "y": 80 }, { "time": 0.6, "y": 0 } ] } },
      "slots": { "eyes": { "attachment": [ { "time": 0.1, "name": "eyes-closed" }, { "time": 0.5, "name": "eyes-open" } ],
                           "rgba": [ { "time": 0, "color": "00ff00ff" } ] } },
      "events": [ { "time": 0.3, "name": "Text" } ]
    },
    "Blink": {
      "slots": { "eyes": { "attachment": [ { "time": 0, "name": null } ] } },
      "bones": { "eyes": { "scale": [ { "time": 0, "x": 2, "y": 2 }, { "time": 0.4, "x": 2, "y": 2 } ] } }
    }
  }
})";

// Reads skeleton text and hands back the data, or null after recording the reader's reason as a
// test failure. The failure is non-fatal because this function returns a value, so a caller that
// goes on to dereference the result should stop on null with ASSERT_TRUE first. Without an atlas
// the attachments take their sizes from the JSON alone; pass one to have regions looked up in it.
inline std::shared_ptr<SkeletonData> Load(const std::string& text, AtlasPtr atlas = nullptr) {
  std::string err;
  // The atlas pointer is given up here and must not be used again in this function. The file name
  // passed in is the one that error messages quote.
  auto d = SkeletonJson::Read(text, std::move(atlas), "test.json", &err);
  EXPECT_TRUE(d) << err;
  // Every skeleton loaded this way is called "fruit", whatever its text holds. The unknown-skin
  // test searches the log for that name, so changing it here breaks that test.
  if (d) d->name = "fruit";
  return d;
}

}  // namespace zs::test
