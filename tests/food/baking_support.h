// Helpers shared by the baking and cake tests: the activity scene on the game's content with a
// chosen fruit, a finger pressing, dragging and releasing at world points through the real
// input path, and the trace read as timed sound lines.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/data_ctr.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "tests/support/test_world.h"

namespace food1_test {

using Fruit_Name = EnumCollectionFruit::Fruit_Name;

/// The scene with `fruit` chosen, past its opening transition.
struct Activity {
  zs::test::TestWorld tw;
  explicit Activity(const std::string& scene, Fruit_Name fruit) {
    DataCtr::ST_Instance()->SaveNameFruit(fruit);
    loaded = tw->LoadSceneNow(scene);
    tw.StepSeconds(1.2f);
  }
  bool loaded = false;

  zs::Vec2 Screen(zs::Vec3 world) const {
    zs::Camera* cam = zs::Camera::main();
    return cam ? cam->WorldToScreenPoint(world).xy() : zs::Vec2{};
  }
  void Push(zs::PointerOp op, zs::Vec3 world) { tw->Sys<zs::InputSystem>()->PushPointer(op, 0, Screen(world)); }
  /// Press at `from`, move to `to` over a few frames and hold there (no release).
  void PressAndMove(zs::Vec3 from, zs::Vec3 to) {
    Push(zs::PointerOp::Down, from);
    tw.Step(1);
    for (int i = 1; i <= 4; ++i) {
      Push(zs::PointerOp::Move, from + (to - from) * (float(i) / 4));
      tw.Step(1);
    }
  }
  void Release(zs::Vec3 at) {
    Push(zs::PointerOp::Up, at);
    tw.Step(1);
  }
  void Tap(zs::Vec3 at) {
    Push(zs::PointerOp::Down, at);
    tw.Step(1);
    Release(at);
  }
  /// One press through `points` in order, a few frames per leg, then release.
  void Swipe(const std::vector<zs::Vec3>& points) {
    if (points.empty()) return;
    Push(zs::PointerOp::Down, points.front());
    tw.Step(1);
    for (size_t i = 1; i < points.size(); ++i)
      for (int k = 1; k <= 3; ++k) {
        Push(zs::PointerOp::Move, points[i - 1] + (points[i] - points[i - 1]) * (float(k) / 3));
        tw.Step(1);
      }
    Release(points.back());
  }

  int Count(const std::string& needle) const {
    return int(std::count_if(tw.Trace().begin(), tw.Trace().end(),
                             [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
  }
  /// Trace lines holding every one of `needles`.
  int CountAll(const std::vector<std::string>& needles) const {
    return int(std::count_if(tw.Trace().begin(), tw.Trace().end(), [&](const std::string& l) {
      return std::all_of(needles.begin(), needles.end(),
                         [&](const std::string& n) { return l.find(n) != std::string::npos; });
    }));
  }
  /// The sound clips started, in order.
  std::vector<std::string> Sounds(const std::string& prefix = "") const {
    std::vector<std::string> out;
    const std::string key = "\"ev\":\"sound\",\"clip\":\"";
    for (const std::string& l : tw.Trace()) {
      size_t at = l.find(key);
      if (at == std::string::npos) continue;
      at += key.size();
      std::string clip = l.substr(at, l.find('"', at) - at);
      if (clip.rfind(prefix, 0) == 0) out.push_back(clip);
    }
    return out;
  }
  /// Time ("t") of the first trace line containing `needle`; -1 when none.
  float TimeOf(const std::string& needle) const {
    for (const std::string& l : tw.Trace()) {
      if (l.find(needle) == std::string::npos) continue;
      size_t at = l.find("\"t\":");
      return at == std::string::npos ? -1.f : std::stof(l.substr(at + 4));
    }
    return -1.f;
  }
};

inline std::string SoundLine(const std::string& clip) { return "\"ev\":\"sound\",\"clip\":\"" + clip + "\""; }

}  // namespace food1_test
