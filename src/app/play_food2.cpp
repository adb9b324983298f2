// Autoplay players of the popsicles and the juice. They do what a child does once the step is
// open (the item's touch area switched on, the fridge ready), and only tap and drag.
//
//   Zestrels_MNG_Popsicle  drags the plate and the milk into the blender, taps its start button,
//                          drags the jug to the tray, taps the fridge open, drags the tray in,
//                          taps it closed and, when the cold is done, open again.
//   Zestrels_MNG_Juice     drags the plate into the machine, taps the blender, drags the jug to
//                          the glass.
// Both activities then leave for the storyboard by themselves.
#include <functional>
#include <string>

#include "app/play_shared.h"
#include "food/popsicle_parts.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace zs::app {
namespace {

/// The object's touch area is switched on (its step is open).
bool TouchOn(const std::string& name) {
  GameObject* go = World::Get().Find(name);
  BoxCollider2D* box = go ? go->GetComponent<BoxCollider2D>() : nullptr;
  return go && go->activeInHierarchy() && box && box->enabled();
}

Routine WaitTouch(std::string name, float settle) {
  std::function<bool()> on = [name] { return TouchOn(name); };
  co_await WaitUntil(on, settle);
}

/// The fridge shows it waits for a tap of that kind.
Routine WaitFridge(RefrigeratorCtr::Status status, float settle) {
  std::function<bool()> ready = [status] {
    RefrigeratorCtr* fridge = World::Get().FindObjectOfType<RefrigeratorCtr>();
    return fridge && fridge->p_Status == status;
  };
  co_await WaitUntil(ready, settle);
}

Routine WaitTrayDraggable(float settle) {
  std::function<bool()> ready = [] {
    ShelfPopsicleCtr* tray = World::Get().FindObjectOfType<ShelfPopsicleCtr>();
    return tray && tray->p_Status == ShelfPopsicleCtr::Status::DragAndClick;
  };
  co_await WaitUntil(ready, settle);
}

Routine PlayPopsicle(RouteGoal goal) {
  if (goal.kind != "cook") co_return;
  co_await WaitForObject("PopsicleManager");
  co_await WaitUncovered(0.5f);
  co_await DragObject("Plate", "HintBlender", 1.f);
  co_await WaitTouch("Milk", 0.3f);
  co_await DragObject("Milk", "HintBlender", 1.f);
  // The camera closes in on the blender as its button lights up.
  co_await WaitTouch("BtnStart", 1.2f);
  co_await TapObject("BtnStart");
  co_await WaitTouch("Machine", 0.3f);
  co_await DragObject("Machine", "HintTray", 1.f);
  co_await WaitFridge(RefrigeratorCtr::Status::WaitOpen, 1.2f);
  co_await TapObject("FridgeTouch");
  co_await WaitTrayDraggable(0.3f);
  co_await DragObject("Tray", "TrayInside", 1.f);
  co_await WaitFridge(RefrigeratorCtr::Status::WaitClose, 0.3f);
  co_await TapObject("FridgeTouch");
  co_await WaitFridge(RefrigeratorCtr::Status::WaitOpenEnd, 0.5f);
  co_await TapObject("FridgeTouch");
}

Routine PlayJuice(RouteGoal goal) {
  if (goal.kind != "cook") co_return;
  co_await WaitForObject("JuiceManager");
  co_await WaitUncovered(0.5f);
  co_await DragObject("PlateJuice", "Machine1Mouth", 1.f);
  // The blender shows as the camera closes in on it.
  co_await WaitForObject("Blender", 1.2f);
  co_await TapObject("ClickBlender");
  co_await WaitTouch("CupCtr", 0.3f);
  co_await DragObject("CupCtr", "GlassMouth", 1.f);
}

}  // namespace

ZS_SCENE_PLAYER("Zestrels_MNG_Popsicle", PlayPopsicle);
ZS_SCENE_PLAYER("Zestrels_MNG_Juice", PlayJuice);

}  // namespace zs::app
