// Animator: a small state machine of timelines for UI objects (and any other object).
//
// Each state is a timeline of `duration` seconds with keyed tracks and events, declared in
// content on the component:
//   "states": [{"name": "Expand", "duration": 1.0, "loop": false, "next": "Loop",
//               "speed": 1, "layer": 0, "default": false,
//               "tracks": [{"path": "Circle", "property": "anchoredPosition",
//                           "keys": [{"t": 0, "v": [0, -800]}, {"t": 1, "v": [0, 0]}]}],
//               "events": [{"time": 1.0, "function": "OnCompleteTransition"}]}]
// Track properties: anchoredPosition [x,y], localPosition [x,y(,z)], scale s | [x,y(,z)],
// rotation z-degrees, alpha a (the target's CanvasGroup, else its Graphic or SpriteRenderer),
// color [r,g,b(,a)] (Graphic or SpriteRenderer), active bool (stepped). "path" is relative to
// the animator's object ("" is the object itself). Keys interpolate linearly; before the
// first key the first value holds, after the last the last. A key may also be written
// [t, v...].
//
// Events call a method by name on the first component of the animator's object that
// registered it (AnimatorEvents::Register, see messages.h), with an optional "string",
// "float" or "int" argument. Every event fires exactly once per pass through its time, in
// time order, however large the frame step: a looping state fires each pass it completes; a
// non-looping state stops at its end and then moves on to "next" when set, carrying the rest
// of the step into it. An event that plays another state ends the step.
//
// Each layer plays one state at a time. When the component is enabled, each layer starts its
// default state (the one marked "default", else the first declared on that layer).
// Playing a state is traced: {"ev":"animator","obj":NAME,"state":STATE}.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum.h"

namespace zs {

namespace ui_enums {
#define ZS_ANIM_PROPERTY(X) X(anchoredPosition) X(localPosition) X(scale) X(rotation) X(alpha) X(color) X(active)
ZS_ENUM_NESTED(AnimProperty, ZS_ANIM_PROPERTY)
}  // namespace ui_enums
using AnimProperty = ui_enums::AnimProperty;

struct AnimKey {
  float t = 0;  ///< seconds from the state's start
  float v[4] = {};
};

struct AnimTrack {
  std::string path;  ///< object path from the animator's object; "" the object itself
  AnimProperty property = AnimProperty::anchoredPosition;
  int dims = 1;               ///< values per key
  std::vector<AnimKey> keys;  ///< sorted by time
  /// Value at `t` (linear between keys; stepped for "active").
  void Sample(float t, float out[4]) const;
};

struct AnimEvent {
  float time = 0;  ///< seconds from the state's start
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

struct AnimatorState {
  std::string name;
  float duration = 1;  ///< seconds at speed 1
  bool loop = false;
  float speed = 1;
  std::string next;  ///< played when a non-looping pass ends; "" stays at the end
  int layer = 0;
  bool isDefault = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  ///< sorted by time
};

struct AnimatorStateInfo {
  std::string name;          ///< "" when nothing plays
  float normalizedTime = 0;  ///< passes done + position in the current pass (0..1 each)
  float length = 0;          ///< seconds of one pass at speed 1
  bool loop = false;
  bool IsName(const std::string& n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
 public:
  void OnEnable() override;
  void Update() override;

  std::vector<AnimatorState> states;
  /// Multiplies every state's speed.
  float speed = 1;
  /// Runs on real time (unaffected by the time scale and pause).
  bool unscaledTime = false;
  /// Keep the playing state when the object is deactivated and activated again.
  bool keepStateOnDisable = false;

  /// Plays `state` from `normalizedTime` (0..1 of its duration). layer -1: the first layer
  /// that has a state of that name. An unknown name logs one warning and changes nothing.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  bool HasState(const std::string& state, int layer = -1) const;
  /// Name of the state playing on `layer` ("" when none).
  std::string currentStateName(int layer = 0) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  int layerCount() const;

  /// Advances every layer by `dt` seconds (Update does this with the frame delta).
  void Advance(float dt);

  static void Fields(FieldList<Animator>& f);

 private:
  struct LayerRun {
    int state = -1;
    float time = 0;      // seconds into the current pass
    int passes = 0;      // completed passes of a looping state
    bool fresh = false;  // events at exactly `time` are still due
    uint32_t gen = 0;    // bumps on every Play, so an event that plays something ends a step
    std::vector<Ref<GameObject>> targets;
  };
  int FindState(const std::string& name, int layer) const;
  void Begin(int layerIndex, int stateIndex, float time);
  void AdvanceLayer(int layerIndex, float dt);
  /// Fires events with from < time <= to (from <= time when `inclusive`). False when the
  /// step must end (object destroyed or another state started).
  bool Fire(int layerIndex, float from, float to, bool inclusive);
  void Apply(int layerIndex);
  LayerRun& Layer(int i);
  std::vector<LayerRun> layers_;
  std::vector<std::string> warned_;
};

}  // namespace zs

ZS_ENUM_TRAITS(zs::ui_enums::AnimProperty, ZS_ANIM_PROPERTY)
