/*
 * Wraps the engine's scene, routine, object and asset calls in short static helpers. Each delay is
 * a coroutine that waits and then invokes its callback; the global variants build one of these and
 * hand it to the shared runner under a tag, which is how it can be stopped later. The list helpers
 * read every entry through its reference, so dead objects are passed over. Lookups report failure
 * by value, such as -1 or nullopt, instead of throwing.
 */
#include "frame/game_utils.h"

#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

using namespace zs;

bool GameUtils::LoadScene(const std::string& sceneName) { return World::Get().LoadScene(sceneName); }

// ---- routines ----

Routine GameUtils::DelayCallBack(float delay, Action callback) {
  co_await WaitForSeconds{delay};
  callback();  // skipped when unset or when its owner is gone
}

Routine GameUtils::AtEndOfFrame(Action callback) {
  co_await EndOfFrame{};
  callback();
}

Routine GameUtils::DelayCallBackV1(float delay, Action callback) {
  co_await WaitForSecondsRealtime{delay};
  callback();
}

Routine GameUtils::DelayCallBackV2(float delay, Action callback) {
  // Time is subtracted after each awaited frame, so the callback lands on the first frame that
  // uses up the delay: 0.05 s at 0.02 s a frame takes three frames. A delay of 0 or less skips the
  // loop and calls back without waiting.
  float left = delay;
  while (left > 0) {
    co_await NextFrame{};
    left -= Time::deltaTime();
  }
  callback();
}

Routine GameUtils::Delay(float delay) { co_await WaitForSeconds{delay}; }

Routine GameUtils::DelayOneFrameCallback(Action callback) {
  co_await NextFrame{};
  callback();
}

Routine GameUtils::WaitEndFram(Action callback) { return AtEndOfFrame(std::move(callback)); }

RoutineHandle GameUtils::DelayCallBackGlobal(float delay, Action callback) {
  // Shares the default tag, so StopWaitCallAction() without an argument cancels this delay too.
  return Routines::StartGlobal(DelayCallBack(delay, std::move(callback)), CANBEKILLED);
}

RoutineHandle GameUtils::WaitCallAction(float _Timer, Action _Action, const std::string& _Tag) {
  return Routines::StartGlobal(DelayCallBack(_Timer, std::move(_Action)), _Tag);
}

void GameUtils::StopWaitCallAction(const std::string& _Tag) { Routines::StopTag(_Tag); }

RoutineHandle GameUtils::WaitForOneFrameCallback(Action callback, const std::string& tag) {
  return Routines::StartGlobal(DelayOneFrameCallback(std::move(callback)), tag);
}

RoutineHandle GameUtils::WaitEndFrameCallback(Action callback, const std::string& tag) {
  return Routines::StartGlobal(AtEndOfFrame(std::move(callback)), tag);
}

void GameUtils::StopGlobalRoutine(RoutineHandle handle) { Routines::Stop(handle); }

// ---- lists ----

void GameUtils::ActiveAll(const std::vector<Ref<GameObject>>& objects) {
  for (const auto& o : objects)
    if (GameObject* go = o.get()) go->SetActive(true);
}

void GameUtils::DeactiveAll(const std::vector<Ref<GameObject>>& objects) {
  for (const auto& o : objects)
    if (GameObject* go = o.get()) go->SetActive(false);
}

// Each call changes at most one object: on, off, off becomes on, on, off. When all are active
// nothing happens.
void GameUtils::ShowNext(const std::vector<Ref<GameObject>>& objects) {
  for (const auto& o : objects)
    if (GameObject* go = o.get(); go && !go->activeSelf()) {
      go->SetActive(true);
      return;
    }
}

// Searches from the front as ShowNext does, so it doesn't undo it: on, on, off becomes off, on,
// off.
void GameUtils::HideNext(const std::vector<Ref<GameObject>>& objects) {
  for (const auto& o : objects)
    if (GameObject* go = o.get(); go && go->activeSelf()) {
      go->SetActive(false);
      return;
    }
}

// ---- misc ----

void GameUtils::SetOutofCamera(Transform* target, Vec3& oldPos) {
  if (!target) return;
  // Stored before the camera check, so `oldPos` is valid for moving the target back even when
  // there is no main camera and it stays in place.
  oldPos = target->position();
  Camera* cam = Camera::main();
  if (!cam) return;
  Vec3 p = oldPos;
  // An orthographic size of 5 lowers the target by 20 units.
  p.y -= 4 * cam->orthographicSize();
  target->position(p);
}

std::vector<int> GameUtils::GetListRandom(int _Count, int _CountRd) {
  std::vector<int> out;
  if (_Count <= 0 || _CountRd <= 0) return out;
  // Asking for more distinct numbers than exist would never end.
  if (_CountRd > _Count) {
    Log::Warning("GetListRandom: " + std::to_string(_CountRd) + " distinct numbers asked of " + std::to_string(_Count));
    _CountRd = _Count;
  }
  (void)zs::Random::Range(0, _Count);  // the extra first draw, discarded
  // Repeats are drawn again, which ends only because the count was capped above. Results stay in
  // draw order, so asking for all `_Count` numbers gives a shuffled 0 to `_Count` - 1.
  while (int(out.size()) < _CountRd) {
    int r = zs::Random::Range(0, _Count);
    if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  }
  return out;
}

Vec2 GameUtils::PivotToVecter(PIVOT pivot) {
  switch (pivot) {
    case PIVOT::TOP_LEFT:
      return {0, 1};
    case PIVOT::TOP_CENTER:
      return {0.5f, 1};
    case PIVOT::TOP_RIGHT:
      return {1, 1};
    case PIVOT::MID_LEFT:
      return {0, 0.5f};
    case PIVOT::MID_CENTER:
      return {0.5f, 0.5f};
    case PIVOT::MID_RIGHT:
      return {1, 0.5f};
    case PIVOT::BOT_LEFT:
      return {0, 0};
    case PIVOT::BOT_CENTER:
      return {0.5f, 0};
    case PIVOT::BOT_RIGHT:
      return {1, 0};
  }
  // Reached only by a value cast from outside the enumeration, since each enumerator returns
  // above.
  return {-1, -1};
}

std::optional<std::map<std::string, Value>> GameUtils::ToDictionary(const Value& value) {
  if (!value.isObject()) return std::nullopt;
  std::map<std::string, Value> out;
  for (const auto& [k, v] : value.members()) out[k] = v;
  return out;
}

float GameUtils::GetAnimDuration(const SkeletonData* skeleton, const std::string& animName) {
  if (!skeleton) return -1;
  const Animation* a = skeleton->FindAnimation(animName);
  return a ? a->duration : -1;
}

float GameUtils::GetAnimDuration(const SkeletonPlayer* skeleton, const std::string& animName) {
  // A player whose skeleton data is null also gives -1, through the check in the other overload.
  return skeleton ? GetAnimDuration(skeleton->skeletonData().get(), animName) : -1;
}

void GameUtils::CleanMemory() { Resources::UnloadUnusedAssets(); }
