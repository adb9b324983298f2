/*
 * Loads animator states from content, checking their numbers, and plays them on the object tree,
 * one state per layer. OnEnable, Play and a finished state's next all start a state through Begin,
 * which writes its first pose. Each frame Update hands the delta to Advance, and AdvanceLayer cuts
 * the step at pass ends: Fire sends the events crossed, then Apply writes the sampled tracks.
 * Layers advance in index order, so where two drive one property the higher layer's value stays.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/trace/trace.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/messages.h"

namespace zs {

// ---- content codec of a state ----

namespace {
// An upper limit, not an exact demand: ReadTrack refuses more values but lets fewer pass, so a
// localPosition of two values keeps the target's z.
int ExpectedDims(AnimProperty p) {
  switch (p) {
    case AnimProperty::anchoredPosition:
      return 2;
    case AnimProperty::localPosition:
      return 3;
    case AnimProperty::scale:
      return 3;
    case AnimProperty::color:
      return 4;
    default:
      return 1;
  }
}

// Longest state, in seconds at speed 1: far above any real timeline, and small enough that
// times, normalised times and event times stay finite floats.
constexpr double kMaxDuration = 3600;
constexpr double kMaxSpeed = 1000;
// Layer() grows its vector up to the index asked for, so content is held to layers 0 to 31.
constexpr int kMaxLayers = 32;

bool FitsFloat(double x) { return std::isfinite(x) && std::fabs(x) <= double(FLT_MAX); }

std::string Num(double x) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x);  // shortest exact text: "1e+39", "3600"
  return std::string(buf, r.ptr);
}

// Reads obj[key] into `out` when present: a number within [lo, hi] (a whole one when `whole`).
// Anything else is reported as one error naming the state and the key, and `out` keeps its
// default.
template <class T>
void ReadNumber(const Value& obj, const char* key, double lo, double hi, bool whole, T& out, ReadContext& ctx,
                const std::string& where) {
  const Value* v = obj.find(key);
  if (!v || v->isNull()) return;
  if (!v->isNumber()) {
    ctx.Error(where + ": \"" + key + "\" is not a number");
    return;
  }
  const double x = v->asNumber();
  // The double is tested before the cast, because casting a value T cannot hold is undefined. For
  // "layer", 2.5 fails as not whole and 32 as too large.
  if (!std::isfinite(x) || x < lo || x > hi || (whole && x != std::floor(x))) {
    ctx.Error(where + ": \"" + key + "\" " + Num(x) + " is not " + (whole ? "a whole number " : "a number ") + "from " +
              Num(lo) + " to " + Num(hi));
    return;
  }
  out = T(x);
}

// A key value: number, bool or array of numbers; returns the count read (0: bad, -1: a number
// outside the float range).
int ReadValues(const Value& v, float out[4]) {
  if (v.isNumber()) {
    if (!FitsFloat(v.asNumber())) return -1;
    out[0] = float(v.asNumber());
    return 1;
  }
  if (v.isBool()) {
    out[0] = v.asBool() ? 1.f : 0.f;
    return 1;
  }
  // One to four numbers, the size of AnimKey::v. After a failure part-way `out` may already hold
  // the first values, so the caller must drop the key.
  if (!v.isArray() || v.size() == 0 || v.size() > 4) return 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].isNumber()) return 0;
    if (!FitsFloat(v[i].asNumber())) return -1;
    out[i] = float(v[i].asNumber());
  }
  return int(v.size());
}

// A bad key is reported and skipped while the others stay. False drops the whole track: not an
// object, unknown property, no key left, or too many values per key.
bool ReadTrack(const Value& v, AnimTrack& t, ReadContext& ctx, const std::string& where) {
  if (!v.isObject()) {
    ctx.Error(where + ": a track must be an object");
    return false;
  }
  t.path = v["path"].asString();
  auto prop = EnumParse<AnimProperty>(v["property"].asString());
  if (!prop) {
    ctx.Error(where + ": unknown property \"" + v["property"].asString() + "\"");
    return false;
  }
  t.property = *prop;
  t.dims = 0;
  for (size_t i = 0; i < v["keys"].size(); ++i) {
    const Value& k = v["keys"][i];
    AnimKey key;
    int n = 0;
    double kt = 0;
    if (k.isObject()) {
      kt = k["t"].asNumber();
      n = ReadValues(k["v"], key.v);
    } else if (k.isArray() && k.size() >= 2 && k[size_t(0)].isNumber()) {
      kt = k[size_t(0)].asNumber();
      // Values after the time are gathered so that ReadValues serves both key forms. A single one
      // is unwrapped, so it may be a bool or an array itself: [1, true] gives 1, and [1, [2, 3]]
      // gives two values.
      Value rest = Value::Array();
      for (size_t j = 1; j < k.size(); ++j) rest.push(k[j]);
      n = ReadValues(rest.size() == 1 ? rest[size_t(0)] : rest, key.v);
    }
    // Negative times are allowed and shape the opening: with 0 at t -1 and 10 at t 1, the state
    // starts at 5.
    if (!std::isfinite(kt) || std::fabs(kt) > kMaxDuration) {
      ctx.Error(where + ": key " + std::to_string(i) + " time " + Num(kt) + " is not a number from -" +
                Num(kMaxDuration) + " to " + Num(kMaxDuration));
      continue;
    }
    key.t = float(kt);
    if (n < 0) {
      ctx.Error(where + ": key " + std::to_string(i) + " has a value out of range");
      continue;
    }
    if (n == 0) {
      ctx.Error(where + ": key " + std::to_string(i) + " has no usable value");
      continue;
    }
    // The first key accepted sets the width of the track, since Sample blends keys value by value.
    if (t.dims == 0) t.dims = n;
    if (n != t.dims) {
      ctx.Error(where + ": key " + std::to_string(i) + " has " + std::to_string(n) + " values, the first had " +
                std::to_string(t.dims));
      continue;
    }
    t.keys.push_back(key);
  }
  if (t.keys.empty()) {
    ctx.Error(where + ": track without keys");
    return false;
  }
  if (t.dims > ExpectedDims(t.property) && !(t.property == AnimProperty::color && t.dims >= 3)) {
    ctx.Error(where + ": too many values for " + EnumName(t.property));
    return false;
  }
  // Stable, so two keys at one time keep their content order, which is how a sudden jump in value
  // is written.
  std::stable_sort(t.keys.begin(), t.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; });
  return true;
}
}  // namespace

template <>
struct FieldCodec<AnimatorState> {
  // Faults inside a state are reported through ctx and the rest of the state is kept; only a value
  // that is not an object fails the read.
  static bool Read(const Value& v, AnimatorState& s, ReadContext& ctx) {
    if (!v.isObject()) return false;
    // ReadNumber leaves a field alone when its key is missing or refused, so a reused object would
    // otherwise keep old values.
    s = AnimatorState{};
    s.name = v["name"].asString();
    if (s.name.empty()) ctx.Error("animator state without a name");
    std::string where = "state \"" + s.name + "\"";
    // Numbers are checked here, once: a duration of 1e39 would be infinity as a float and turn
    // every time into NaN. A refused number keeps its default.
    ReadNumber(v, "duration", 0, kMaxDuration, false, s.duration, ctx, where);
    s.loop = v["loop"].asBool(false);
    ReadNumber(v, "speed", -kMaxSpeed, kMaxSpeed, false, s.speed, ctx, where);
    s.next = v["next"].asString();
    ReadNumber(v, "layer", 0, kMaxLayers - 1, true, s.layer, ctx, where);
    s.isDefault = v["default"].asBool(false);
    for (size_t i = 0; i < v["tracks"].size(); ++i) {
      AnimTrack t;
      if (ReadTrack(v["tracks"][i], t, ctx, where + " track " + std::to_string(i))) s.tracks.push_back(std::move(t));
    }
    for (size_t i = 0; i < v["events"].size(); ++i) {
      const Value& e = v["events"][i];
      AnimEvent ev;
      ev.functionName = e["function"].asString();
      if (ev.functionName.empty()) {
        ctx.Error(where + ": event " + std::to_string(i) + " without \"function\"");
        continue;
      }
      const std::string ew = where + " event " + std::to_string(i);
      const int before = ctx.errors;
      ReadNumber(e, "time", -kMaxDuration, kMaxDuration, false, ev.time, ctx, ew);
      ReadNumber(e, "float", -double(FLT_MAX), double(FLT_MAX), false, ev.floatParameter, ctx, ew);
      ReadNumber(e, "int", double(INT32_MIN), double(INT32_MAX), true, ev.intParameter, ctx, ew);
      if (ctx.errors != before) continue;  // an event with a refused number is dropped whole
      // Needs the duration read above. No pass fires events beyond its end, so an event at 5 in a
      // 1 second state moves to 1 and fires there.
      ev.time = mathf::Clamp(ev.time, 0, s.duration);
      ev.stringParameter = e["string"].asString();
      s.events.push_back(std::move(ev));
    }
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    return true;
  }
  static Value Write(const AnimatorState& s, const WriteContext&) {
    Value v = Value::Object();
    v.set("name", s.name);
    v.set("duration", s.duration);
    v.set("loop", s.loop);
    v.set("speed", s.speed);
    if (!s.next.empty()) v.set("next", s.next);
    v.set("layer", s.layer);
    v.set("default", s.isDefault);
    Value tracks = Value::Array();
    for (auto& t : s.tracks) {
      Value tv = Value::Object();
      tv.set("path", t.path);
      tv.set("property", EnumName(t.property));
      Value keys = Value::Array();
      for (auto& k : t.keys) {
        Value kv = Value::Object();
        kv.set("t", k.t);
        Value vals = Value::Array();
        // Only the track's width is written, so a two-value position does not come back as one
        // that sets z.
        for (int i = 0; i < t.dims; ++i) vals.push(k.v[i]);
        kv.set("v", vals);
        keys.push(kv);
      }
      tv.set("keys", keys);
      tracks.push(tv);
    }
    v.set("tracks", tracks);
    Value events = Value::Array();
    for (auto& e : s.events) {
      Value ev = Value::Object();
      ev.set("time", e.time);
      ev.set("function", e.functionName);
      if (!e.stringParameter.empty()) ev.set("string", e.stringParameter);
      if (e.floatParameter != 0) ev.set("float", e.floatParameter);
      if (e.intParameter != 0) ev.set("int", e.intParameter);
      events.push(ev);
    }
    v.set("events", events);
    return v;
  }
};

// ---- tracks ----

void AnimTrack::Sample(float t, float out[4]) const {
  if (keys.empty()) return;
  auto copy = [&](const AnimKey& k) {
    for (int i = 0; i < 4; ++i) out[i] = k.v[i];
  };
  // Negated tests, so a NaN time takes the first key: past these two lines t lies strictly
  // between the first and last key times, and the search cannot leave the keys.
  if (!(t > keys.front().t)) return copy(keys.front());
  if (!(t < keys.back().t)) return copy(keys.back());
  // Finds the first key later than t; the key before it opens the segment. With 0 at t 0 and 10 at
  // t 2, t 0.5 gives u 0.25 and the value 2.5. Of two keys at the same inner time, the second
  // counts from that time on.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.t; });
  if (it == keys.begin() || it == keys.end()) return copy(keys.back());  // keys out of order (made in code)
  const AnimKey& b = *it;
  const AnimKey& a = *(it - 1);
  if (property == AnimProperty::active || b.t <= a.t) return copy(a);
  float u = (t - a.t) / (b.t - a.t);
  for (int i = 0; i < 4; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
}

// ---- Animator ----

Animator::LayerRun& Animator::Layer(int i) {
  if (int(layers_.size()) <= i) layers_.resize(size_t(i) + 1);
  return layers_[size_t(i)];
}

int Animator::layerCount() const {
  int n = int(layers_.size());
  for (auto& s : states) n = std::max(n, s.layer + 1);
  return n;
}

// A negative layer matches any layer, and the first match in declaration order wins.
int Animator::FindState(const std::string& name, int layer) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name && (layer < 0 || states[i].layer == layer)) return int(i);
  return -1;
}

bool Animator::HasState(const std::string& state, int layer) const { return FindState(state, layer) >= 0; }

// Without keepStateOnDisable, each enabling restarts a layer at time 0, whatever it was playing
// before.
void Animator::OnEnable() {
  int n = layerCount();
  for (int l = 0; l < n; ++l) {
    if (keepStateOnDisable && Layer(l).state >= 0) continue;
    int pick = -1;
    for (size_t i = 0; i < states.size(); ++i) {
      if (states[i].layer != l) continue;
      if (pick < 0) pick = int(i);
      if (states[i].isDefault) {
        pick = int(i);
        break;
      }
    }
    if (pick >= 0) Begin(l, pick, 0);
    // The pose Begin writes can include an active track that switches off this very object; the
    // layers after it are then not started.
    if (!IsAlive() || !isActiveAndEnabled()) return;
  }
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  int idx = FindState(state, layer);
  if (idx < 0) {
    // The prefix keeps state names apart from event names in the shared list, so each gets its own
    // single warning.
    std::string key = "play:" + state;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
      warned_.push_back(key);
      Log::Warning("Animator on " + gameObject()->name() + " has no state \"" + state + "\"");
    }
    return;
  }
  const AnimatorState& s = states[size_t(idx)];
  // A share of the duration: 0.25 of a 2 second state starts at 0.5. Earlier events are skipped,
  // but one exactly there still fires.
  float t = mathf::Clamp01(normalizedTime) * s.duration;
  Begin(s.layer, idx, std::isfinite(t) ? t : 0.f);  // NaN from a state made in code with an endless duration
}

// Fresh makes events at exactly the start time due in the next advance, not here. Raising gen
// tells a Fire loop still running on this layer that its state was replaced. The targets belong to
// the old state's tracks and must go.
void Animator::Begin(int layerIndex, int stateIndex, float time) {
  LayerRun& L = Layer(layerIndex);
  L.state = stateIndex;
  L.time = time;
  L.passes = 0;
  L.fresh = true;
  ++L.gen;
  L.targets.clear();
  TraceEvent("animator").Str("obj", gameObject()->name()).Str("state", states[size_t(stateIndex)].name).Emit();
  Apply(layerIndex);
}

std::string Animator::currentStateName(int layer) const {
  if (layer < 0 || layer >= int(layers_.size()) || layers_[size_t(layer)].state < 0) return {};
  return states[size_t(layers_[size_t(layer)].state)].name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= int(layers_.size())) return info;
  const LayerRun& L = layers_[size_t(layer)];
  if (L.state < 0) return info;
  const AnimatorState& s = states[size_t(L.state)];
  info.name = s.name;
  info.length = s.duration;
  info.loop = s.loop;
  // Two passes and 0.5 seconds into a 2 second state give 2.25. A zero-length state reports 1,
  // which also avoids dividing by zero.
  info.normalizedTime = s.duration > 0 ? float(L.passes) + L.time / s.duration : 1.f;
  return info;
}

void Animator::Update() {
  float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(dt);
}

void Animator::Advance(float dt) {
  for (int l = 0; l < int(layers_.size()); ++l) {
    AdvanceLayer(l, dt);
    if (!IsAlive()) return;
  }
}

// The window is open at its start, so steps that meet share no event: going 0 to 0.5, then 0.5 to
// 1, an event at 0.5 fires in the first only. The inclusive form is for a fresh start, whose own
// time has not fired yet.
bool Animator::Fire(int layerIndex, float from, float to, bool inclusive) {
  uint32_t gen = layers_[size_t(layerIndex)].gen;
  int stateIndex = layers_[size_t(layerIndex)].state;
  // Index loop: a handler cannot change `states` of a playing animator without replacing the
  // vector, so re-check the bounds each time.
  for (size_t i = 0; stateIndex < int(states.size()) && i < states[size_t(stateIndex)].events.size(); ++i) {
    const AnimEvent e = states[size_t(stateIndex)].events[i];
    bool due = (inclusive ? e.time >= from : e.time > from) && e.time <= to;
    if (!due) continue;
    MessageArg arg{e.stringParameter, e.floatParameter, e.intParameter};
    if (!Messages::Send(gameObject(), e.functionName, arg)) {
      std::string key = "event:" + e.functionName;
      if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        Log::Warning("Animation event \"" + e.functionName + "\" has no receiver on " + gameObject()->name());
      }
    }
    // A changed gen means the handler started a state on this layer, so the events left over from
    // the old one are dropped.
    if (!IsAlive() || layers_[size_t(layerIndex)].gen != gen) return false;
  }
  return true;
}

// Takes one round per pass end crossed. A 1 second loop at speed 1, stepped 2.5 from 0, adds 2 to
// passes and stops at 0.5.
void Animator::AdvanceLayer(int layerIndex, float dt) {
  float d = dt * speed;
  if (!std::isfinite(d)) return;  // a step that is no number plays nothing
  // Bounded: a chain of zero-length states, or a tiny looping state under a huge step, cannot
  // spin forever; the rest of such a step is dropped.
  for (int guard = 0; guard < 1000; ++guard) {
    LayerRun& L = layers_[size_t(layerIndex)];
    if (L.state < 0) return;
    const AnimatorState& s = states[size_t(L.state)];
    float step = d * std::max(0.f, s.speed);
    float dur = s.duration;
    float end = L.time + step;
    bool loops = s.loop && dur > 0;
    // The step stops inside the pass, or is zero with the start events already fired. A fresh
    // state that starts at its end falls through even on a zero step, so that its events there
    // fire.
    if (end < dur || (step <= 0 && !L.fresh)) {
      // On false the layer may already hold a state the handler started, so its time and fresh
      // must not be overwritten.
      if (!Fire(layerIndex, L.time, end, L.fresh)) return;
      L.fresh = false;
      L.time = end;
      Apply(layerIndex);
      return;
    }
    // The pass completes within this step.
    if (!Fire(layerIndex, L.time, dur, L.fresh)) return;
    L.fresh = false;
    // Undoes the state's speed, as the next state may have another. At speed 2, duration 1, time
    // 0.75 and d 0.5, end is 1.75 and rest 0.375: the 0.5 less the 0.125 used up.
    float rest = (end - dur) / std::max(1e-6f, std::max(0.f, s.speed));  // back to animator time
    if (loops) {
      L.time = 0;
      L.passes += 1;
      // Makes events at time 0 due in the new pass; those at the duration fired with the old one.
      L.fresh = true;
      d = rest;
      if (d <= 0) {
        Apply(layerIndex);
        return;
      }
      continue;
    }
    // Read before time is overwritten. On a zero step, a state that was already at its end waits
    // there and moves to next only on a later step above zero.
    bool atEnd = L.time >= dur;
    L.time = dur;
    // The end pose is written before next begins, so parts that next does not drive stay at their
    // final values.
    Apply(layerIndex);
    if (!IsAlive()) return;
    if (s.next.empty()) return;
    if (atEnd && step <= 0) return;
    int next = FindState(s.next, s.layer);
    if (next < 0) {
      Play(s.next, s.layer);  // logs the unknown name once
      return;
    }
    Begin(layerIndex, next, 0);
    if (!IsAlive()) return;
    d = rest;
    // A zero-length next gets another round even with no time left, so its events fire within this
    // step.
    if (d <= 0 && states[size_t(next)].duration > 0) return;
  }
}

// Writes the pose at the layer's current time without moving time or firing events. Tracks run in
// list order, so the later of two on one property wins.
void Animator::Apply(int layerIndex) {
  LayerRun& L = layers_[size_t(layerIndex)];
  if (L.state < 0) return;
  const AnimatorState& s = states[size_t(L.state)];
  if (L.targets.size() != s.tracks.size()) L.targets.assign(s.tracks.size(), {});
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    const AnimTrack& t = s.tracks[i];
    // Found by path once, then remembered until the next Begin. A target missing so far or
    // destroyed since is looked up again on each Apply, so a part added later is picked up.
    GameObject* go = L.targets[i].get();
    if (!go) {
      if (t.path.empty())
        go = gameObject();
      else if (Transform* f = transform()->Find(t.path))
        go = f->gameObject();
      if (!go) continue;  // missing targets are skipped, as content may omit parts
      L.targets[i] = go;
    }
    float v[4];
    t.Sample(L.time, v);
    Transform* tr = go->transform();
    switch (t.property) {
      case AnimProperty::anchoredPosition:
        if (auto* rt = go->rectTransform())
          rt->anchoredPosition({v[0], v[1]});
        else
          tr->localPosition({v[0], v[1], tr->localPosition().z});
        break;
      case AnimProperty::localPosition:
        tr->localPosition({v[0], v[1], t.dims >= 3 ? v[2] : tr->localPosition().z});
        break;
      case AnimProperty::scale:
        if (t.dims == 1)
          tr->localScale({v[0], v[0], v[0]});
        else
          tr->localScale({v[0], v[1], t.dims >= 3 ? v[2] : tr->localScale().z});
        break;
      case AnimProperty::rotation: {
        Vec3 e = tr->localEulerAngles();
        tr->localEulerAngles({e.x, e.y, v[0]});
        break;
      }
      case AnimProperty::alpha:
        if (auto* g = go->GetComponent<CanvasGroup>())
          g->alpha = v[0];
        else if (auto* gr = go->GetComponent<Graphic>()) {
          Color c = gr->color();
          c.a = v[0];
          gr->color(c);
        } else if (auto* sr = go->GetComponent<SpriteRenderer>()) {
          Color c = sr->color();
          c.a = v[0];
          sr->color(c);
        }
        break;
      case AnimProperty::color: {
        // Three values leave the target's own alpha alone, so they do not undo a separate alpha
        // track.
        auto mix = [&](Color c) { return Color{v[0], v[1], v[2], t.dims >= 4 ? v[3] : c.a}; };
        if (auto* gr = go->GetComponent<Graphic>())
          gr->color(mix(gr->color()));
        else if (auto* sr = go->GetComponent<SpriteRenderer>())
          sr->color(mix(sr->color()));
        break;
      }
      case AnimProperty::active: {
        // Bool keys were read as 1 and 0, and the halfway mark tells them apart.
        bool on = v[0] >= 0.5f;
        if (go->activeSelf() != on) go->SetActive(on);
        if (!IsAlive()) return;
        break;
      }
    }
  }
}

// Only settings are listed; the state playing and its time are not among them.
void Animator::Fields(FieldList<Animator>& f) {
  f.add("states", &Animator::states)
      .add("speed", &Animator::speed)
      .add("unscaledTime", &Animator::unscaledTime)
      .add("keepStateOnDisable", &Animator::keepStateOnDisable);
}

}  // namespace zs

ZS_COMPONENT_NAMED(zs::Animator, Animator)
