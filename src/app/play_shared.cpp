/*
 * Chains the autoplay waits, the uncovered check feeding the general wait that adds the settling
 * time, and makes a tap from a drag of no length.
 */
#include "app/play_shared.h"

#include "flow/scene_transition.h"
#include "platform/input/input.h"

namespace zs::app {

bool Uncovered() {
  // Without a transition manager, only the input switch decides.
  CSceneTransitionManager* tr = CSceneTransitionManager::m_Instance.get();
  return EventSystem::IsEnabled() && (!tr || !tr->m_IsTransiting);
}

Routine WaitUntil(std::function<bool()> ready, float settle) {
  co_await Until{ready};
  co_await WaitSeconds(settle);
}

Routine WaitUncovered(float settle) {
  std::function<bool()> ready = [] { return Uncovered(); };
  co_await WaitUntil(ready, settle);
}

Routine TapScreen(Vec2 p) { co_await DragScreen(p, p, 0.f); }

}  // namespace zs::app
