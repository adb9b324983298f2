// The cutting moves particular to a fruit (see play_cutting.h). The banana's peel comes off
// with a drag on its stalk end before the banana is carried; every other fruit is played by
// the generic moves (knife lines, finger lines, pickups named "Pick...").
#include "app/play_cutting.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace zs::app {
namespace {

constexpr float kPeelPull = 160;  // world units the peel's stalk end is pulled up

bool PlanBanana(const RouteGoal&, CuttingMove& out) {
  // The banana still in its peel shows its whole picture; the tab is what a child pulls.
  GameObject* inPeel = World::Get().Find("CBanana/CutFruits/PickBanana/Skin");
  GameObject* tab = World::Get().Find("CBanana/CutFruits/PickBanana/PeelTab");
  if (!inPeel || !tab || !inPeel->activeInHierarchy() || !tab->activeInHierarchy()) return false;
  const Vec3 at = tab->transform()->position();
  out.path = {WorldToScreen(at), WorldToScreen(at + Vec3{0, kPeelPull * 0.5f, 0}),
              WorldToScreen(at + Vec3{0, kPeelPull, 0})};
  out.seconds = 0.5f;
  out.what = "peel";
  return true;
}

}  // namespace

ZS_CUTTING_PLAN("Banana", PlanBanana);

}  // namespace zs::app
