// Pointer events as delivered to components, and the raycaster seam through which the input
// dispatcher finds the object under the pointer (UI first, then world colliders).
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {

class GameObject;

struct PointerEventData {
  int pointerId = 0;   ///< 0 the mouse / first finger
  Vec2 position;       ///< screen pixels, origin bottom-left, y up
  Vec2 pressPosition;  ///< screen pixels where the press began
  Vec2 delta;          ///< movement since the previous event, pixels
  bool dragging = false;
  Ref<GameObject> pressTarget;  ///< object that received the press
};

struct RaycastHit {
  Ref<GameObject> object;
  int sortKey = 0;     ///< higher is nearer the viewer within one raycaster
  float distance = 0;  ///< along the view direction (world raycasters)
};

/// Finds objects under a screen point. Raycasters with a higher priority answer first
/// (UI uses 100, world colliders 0); the first raycaster with a hit wins.
class PointerRaycaster {
 public:
  virtual ~PointerRaycaster() = default;
  virtual int Priority() const = 0;
  /// Appends hits under `screen` (pixels), nearest first.
  virtual void Raycast(Vec2 screen, std::vector<RaycastHit>& out) = 0;
};

}  // namespace zs
