// UI queries: raycasts against every canvas, the "pointer over the UI layer" test and screen
// points of UI objects. The UI raycaster joins the input system with priority 100, so UI is hit
// before world colliders.
//
// Hit rules: an active, enabled Graphic with raycastTarget, under an enabled root canvas, whose
// canvas groups all block raycasts, whose rect holds the point. Order, topmost first: overlay
// canvases above camera canvases, then higher camera depth, sorting layer, sorting order, the
// canvas plane nearer the camera, the canvas drawn later, then later in the hierarchy (later
// siblings and children above their parents).
#pragma once

#include <vector>

#include "platform/input/pointer.h"

namespace zs {

class Graphic;
class GameObject;

class UIRaycaster : public PointerRaycaster {
 public:
  int Priority() const override { return 100; }
  void Raycast(Vec2 screen, std::vector<RaycastHit>& out) override;
};

struct UI {
  /// Every UI hit under `screen` (pixels), topmost first.
  static std::vector<RaycastHit> RaycastAll(Vec2 screen);
  /// The graphics hit under `screen`, topmost first.
  static std::vector<Graphic*> GraphicsAt(Vec2 screen);
  /// True when some UI hit under `screen` is on the layer named "UI".
  static bool IsPointerOverUILayer(Vec2 screen);
  /// Screen pixels of a UI object's pivot; false when it is not under a canvas.
  static bool ScreenPointOf(const GameObject* go, Vec2& out);
};

}  // namespace zs
