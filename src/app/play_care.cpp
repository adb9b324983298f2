// Autoplay player of tree care. It watches the garden the way a child would (which tool lies
// on the grass, where the rain stops, where the insects and birds are) and only presses, drags
// and taps:
//
//   sprinkler, atomizer  drags the tool from the grass over the tree and holds it there
//   umbrella             each time the rain stops, drags the umbrella under it and holds it
//   insects, birds       taps each one, so the hand flies there and catches it
//
// After the third task it waits for the activity-choice panel and reaches the route there.
// `care:<Fruit>:<Task>` opens with that task: nothing on the screen chooses the first task, so
// its preset stores "IndexTakecare" before the scene loads, as the scene's own test buttons do.
#include <cmath>
#include <functional>
#include <string>

#include "app/play_shared.h"
#include "menus/ui_controll_fruits.h"
#include "platform/core/enum.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/trace/trace.h"
#include "treecare/manager_takecare.h"

namespace zs::app {
namespace {

using Takecare = ManagerTakecare::Takecare;

/// Seconds a task may take before the player gives up on it (the route then runs out).
constexpr float kTaskPatience = 90;

GameObject* Shown(const std::string& name) {
  GameObject* go = World::Get().Find(name);
  return go && go->activeInHierarchy() ? go : nullptr;
}

Vec3 WorldOf(GameObject* go) { return go->transform()->position(); }

/// One press: down at `from`, along to `to` over `moveSeconds`, held there `holdSeconds`, up.
Routine PressMoveHold(Vec2 from, Vec2 to, float moveSeconds, float holdSeconds) {
  auto* in = World::Get().Sys<InputSystem>();
  in->PushPointer(PointerOp::Down, 0, from);
  co_await NextFrame{};
  for (float t = 0; t < moveSeconds;) {
    t += Time::deltaTime();
    in->PushPointer(PointerOp::Move, 0, Vec2::Lerp(from, to, std::min(1.f, t / moveSeconds)));
    co_await NextFrame{};
  }
  in->PushPointer(PointerOp::Move, 0, to);
  co_await WaitSeconds(holdSeconds);
  in->PushPointer(PointerOp::Up, 0, to);
  co_await NextFrame{};
}

bool OnScreen(Vec2 p) {
  const WorldConfig& c = World::Get().config();
  return p.x >= 0 && p.y >= 0 && p.x < float(c.screenWidth) && p.y < float(c.screenHeight);
}

/// The task whose tool lies on the grass; nullopt between tasks.
std::optional<Takecare> OpenTask() {
  if (Shown("Sprinkler")) return Takecare::Sprinkler;
  if (Shown("Umbrella")) return Takecare::Umbrella;
  if (Shown("Atomizer")) return Takecare::Atomizer;
  if (Shown("Hand")) {
    for (int i = 1; i <= 6; ++i)
      if (Shown("Insect" + std::to_string(i))) return Takecare::CatchInsect;
    return Takecare::CatchBird;
  }
  return std::nullopt;
}

Vec2 TreeCentre() {
  GameObject* c = World::Get().Find("PosCenter");
  return WorldToScreen(c ? WorldOf(c) : Vec3{0, 0, 0});
}

/// Sprinkler and atomizer: over the tree, held until the tree is well.
Routine HoldOverTree(std::string tool) {
  while (GameObject* go = Shown(tool)) {
    co_await PressMoveHold(WorldToScreen(WorldOf(go)), TreeCentre(), 1.f, 4.6f);
    co_await WaitSeconds(0.5f);
  }
}

/// The umbrella under the rain at every stop.
Routine CoverRain() {
  Vec3 last{1e9f, 0, 0};
  float still = 0;
  while (GameObject* rain = Shown("Rain")) {
    GameObject* umbrella = Shown("Umbrella");
    if (!umbrella) break;
    Vec3 p = WorldOf(rain);
    still = (std::fabs(p.x - last.x) < 0.5f && std::fabs(p.y - last.y) < 0.5f) ? still + Time::deltaTime() : 0;
    last = p;
    GameObject* hint = World::Get().Find("Rain/HintPoint");
    if (still < 0.3f || !hint) {
      co_await NextFrame{};
      continue;
    }
    co_await PressMoveHold(WorldToScreen(WorldOf(umbrella)), WorldToScreen(WorldOf(hint)), 0.8f, 3.4f);
    still = 0;
  }
}

/// Taps each insect or bird on show, one catch at a time (the hand grabs for 0.6 s).
Routine CatchAll(std::string prefix, int count, Takecare task) {
  while (OpenTask() == task) {
    for (int i = 1; i <= count; ++i) {
      GameObject* go = Shown(prefix + std::to_string(i));
      if (!go || WorldOf(go).y > 700) continue;  // gone, or flying off the top already
      Vec2 at = WorldToScreen(WorldOf(go));
      if (!OnScreen(at)) continue;  // a bird still flying in from beyond the edge
      co_await TapScreen(at);
      co_await WaitSeconds(0.9f);
    }
    co_await WaitSeconds(0.2f);
  }
}

Routine PlayTask(Takecare task) {
  TraceEvent("autoplay_care").Str("task", EnumName(task)).Emit();
  switch (task) {
    case Takecare::Sprinkler:
      co_await HoldOverTree("Sprinkler");
      break;
    case Takecare::Atomizer:
      co_await HoldOverTree("Atomizer");
      break;
    case Takecare::Umbrella:
      co_await CoverRain();
      break;
    case Takecare::CatchInsect:
      co_await CatchAll("Insect", 6, task);
      break;
    case Takecare::CatchBird:
      co_await CatchAll("Bird", 3, task);
      break;
  }
}

bool PanelShown() {
  UIControllFruits* ui = UIControllFruits::m_Instance.get();
  GameObject* group = ui ? ui->m_BtnGroupGL.get() : nullptr;
  return group && group->activeInHierarchy();
}

Routine PlayTakecare(RouteGoal goal) {
  if (goal.kind != "care") co_return;
  std::function<bool()> uncovered = [] { return Uncovered(); };
  co_await Until{uncovered};
  for (int done = 0; done < 3 && !PanelShown();) {
    std::function<bool()> open = [] { return OpenTask().has_value() || PanelShown(); };
    co_await Until{open};
    std::optional<Takecare> task = OpenTask();
    if (!task) break;
    co_await WaitSeconds(0.5f);
    float started = Time::time();
    co_await PlayTask(*task);
    std::function<bool()> ended = [task, started] {
      return OpenTask() != task || Time::time() - started > kTaskPatience;
    };
    co_await Until{ended};
    ++done;
  }
  std::function<bool()> panel = [] { return PanelShown(); };
  co_await Until{panel};
  ReachRoute("Zestrels_Takecare");
}

void PresetFirstTask(const RouteGoal& goal) {
  if (goal.detail.empty()) return;
  std::optional<Takecare> task = EnumParse<Takecare>(goal.detail);
  if (!task) {
    Log::Error("autoplay: '" + goal.detail +
               "' is not a tree-care task (Sprinkler, Umbrella, CatchInsect, CatchBird, Atomizer); the stored first "
               "task is left as it is");
    return;
  }
  Prefs::SetInt(ManagerTakecare::NameTestIndexTakecare, int(*task));
  TraceEvent("autoplay_preset")
      .Str("key", ManagerTakecare::NameTestIndexTakecare)
      .Str("value", std::to_string(int(*task)))
      .Emit();
}

}  // namespace

ZS_SCENE_PLAYER("Zestrels_Takecare", PlayTakecare);
ZS_ROUTE_PRESET("care", PresetFirstTask);

}  // namespace zs::app
