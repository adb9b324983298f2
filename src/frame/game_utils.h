// GameUtils: scene loading, delayed callbacks and helpers on lists of objects.
//
// Delays come in two kinds:
//   on a component   StartCoroutine(GameUtils::DelayCallBack(1.f, cb)): the routine belongs to
//                    that component and stops, without calling back, when its object is
//                    destroyed or deactivated first.
//   global           GameUtils::DelayCallBackGlobal(1.f, cb): runs on the global runner under
//                    the tag "CANBEKILLED", outlives scene loads, stops by tag or handle.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/value.h"
#include "platform/core/callback.h"
#include "platform/core/enum.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"

namespace zs {
class SkeletonData;
class SkeletonPlayer;
}  // namespace zs

#define ZS_PIVOT_LIST(X) \
  X(TOP_LEFT) X(TOP_CENTER) X(TOP_RIGHT) X(MID_LEFT) X(MID_CENTER) X(MID_RIGHT) X(BOT_LEFT) X(BOT_CENTER) X(BOT_RIGHT)
/// Nine anchor points of a rectangle.
ZS_ENUM(PIVOT, ZS_PIVOT_LIST)

class GameUtils {
 public:
  static inline const std::string CANBEKILLED = "CANBEKILLED";

  /// Single-mode load by name, without a transition. False when there is no such scene.
  static bool LoadScene(const std::string& sceneName);

  // ---- delays on a component (run with StartCoroutine) ----
  /// Waits `delay` seconds of game time, then calls `callback` if it is set.
  static zs::Routine DelayCallBack(float delay, zs::Action callback);
  /// Calls `callback` at the end of the current frame (after every Update and the drawing).
  static zs::Routine AtEndOfFrame(zs::Action callback);
  /// As DelayCallBack, in unscaled (real) time.
  static zs::Routine DelayCallBackV1(float delay, zs::Action callback);
  /// As DelayCallBack, counting frame times one frame at a time.
  static zs::Routine DelayCallBackV2(float delay, zs::Action callback);
  /// Just waits `delay` seconds (to co_await inside another routine).
  static zs::Routine Delay(float delay);
  /// Waits one frame, then calls back.
  static zs::Routine DelayOneFrameCallback(zs::Action callback);
  /// The same routine as AtEndOfFrame.
  static zs::Routine WaitEndFram(zs::Action callback);

  // ---- delays on the global runner ----
  /// Waits `delay` seconds, then calls back; tag "CANBEKILLED". Survives scene loads.
  static zs::RoutineHandle DelayCallBackGlobal(float delay, zs::Action callback);
  /// Waits `_Timer` seconds, then runs `_Action`, under `_Tag`.
  static zs::RoutineHandle WaitCallAction(float _Timer, zs::Action _Action, const std::string& _Tag = CANBEKILLED);
  /// Stops every routine of `_Tag` (their actions never run).
  static void StopWaitCallAction(const std::string& _Tag = CANBEKILLED);
  /// Waits one frame, then calls back.
  static zs::RoutineHandle WaitForOneFrameCallback(zs::Action callback, const std::string& tag = CANBEKILLED);
  /// Waits to the end of the current frame, then calls back.
  static zs::RoutineHandle WaitEndFrameCallback(zs::Action callback, const std::string& tag = CANBEKILLED);
  static void StopGlobalRoutine(zs::RoutineHandle handle);

  // ---- lists of objects (null or dead entries are skipped) ----
  static void ActiveAll(const std::vector<zs::Ref<zs::GameObject>>& objects);
  static void DeactiveAll(const std::vector<zs::Ref<zs::GameObject>>& objects);
  /// The same for the components' objects.
  template <class C>
  static void ActiveAll(const std::vector<zs::Ref<C>>& components) {
    SetAllActive(components, true);
  }
  template <class C>
  static void DeactiveAll(const std::vector<zs::Ref<C>>& components) {
    SetAllActive(components, false);
  }
  /// Sets every component's local scale.
  template <class C>
  static void SetLocalScaleValue(const std::vector<zs::Ref<C>>& components, zs::Vec3 scale) {
    for (const auto& c : components)
      if (C* p = c.get()) p->transform()->localScale(scale);
  }
  /// Shallow copy.
  template <class T>
  static std::vector<T> CloneList(const std::vector<T>& list) {
    return list;
  }
  /// Activates the first inactive object of the list.
  static void ShowNext(const std::vector<zs::Ref<zs::GameObject>>& objects);
  /// Deactivates the first active object of the list.
  static void HideNext(const std::vector<zs::Ref<zs::GameObject>>& objects);

  /// Remembers the target's position in `oldPos`, then moves it down by four times the main
  /// camera's orthographic size (out of view). Does nothing without a target or camera.
  static void SetOutofCamera(zs::Transform* target, zs::Vec3& oldPos);
  /// `_CountRd` distinct random integers from 0 to `_Count` - 1 (at most `_Count` of them).
  static std::vector<int> GetListRandom(int _Count, int _CountRd);
  /// Normalised (x, y) of a pivot; (-1, -1) for a value outside the nine.
  static zs::Vec2 PivotToVecter(PIVOT pivot);
  /// A copy of a JSON object's members; nullopt when the value is not an object.
  static std::optional<std::map<std::string, zs::Value>> ToDictionary(const zs::Value& value);
  /// Duration in seconds of the named animation of the skeleton; -1 when it has none.
  static float GetAnimDuration(const zs::SkeletonData* skeleton, const std::string& animName);
  /// The same for an animated component (SkeletonAnimation or SkeletonGraphic).
  static float GetAnimDuration(const zs::SkeletonPlayer* skeleton, const std::string& animName);
  /// Drops templates and assets that nothing references any more.
  static void CleanMemory();

 private:
  template <class C>
  static void SetAllActive(const std::vector<zs::Ref<C>>& components, bool on) {
    for (const auto& c : components)
      if (C* p = c.get()) p->gameObject()->SetActive(on);
  }
};
