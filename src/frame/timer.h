// Timer: a count-down driven by its owner. Arm with SetCountDown, call Update with the frame
// time once a frame, act when IsJustDone answers true (it consumes the expiry).
// PointStartEnd: the start and end of a drag path (tutorial drags, cut lines).
#pragma once

#include "platform/content/fields.h"
#include "platform/core/transform.h"

class Timer {
 public:
  /// Arms the timer for `time` seconds.
  void SetCountDown(float time) { m_Time = m_LastTime = m_TotalTime = time; }
  /// Advances by `dt` seconds; once expired the time stays at -1.
  void Update(float dt) {
    m_LastTime = m_Time;
    m_Time = m_Time > 0 ? m_Time - dt : -1;
  }
  bool IsDone() const { return m_Time <= 0; }
  /// True once per expiry (also for a timer armed with 0, and for a timer never armed).
  bool IsJustDone() {
    if ((m_Time <= 0 && m_Time != m_LastTime) || (m_Time == 0 && m_LastTime == 0)) {
      m_Time = m_LastTime = -1;
      return true;
    }
    return false;
  }
  /// Elapsed share of the armed length, 0..1 (1 when armed with 0).
  float GetPercent() const { return m_TotalTime == 0 ? 1.f : 1.f - m_Time / m_TotalTime; }
  float GetExistTime() const { return m_Time; }
  void SetExistTime(float time) { m_Time = time; }
  /// Free flag for the owner.
  bool IsEnabled() const { return m_Enable; }
  void IsEnabled(bool on) { m_Enable = on; }

 private:
  float m_Time = 0;
  float m_LastTime = -1;
  float m_TotalTime = 0;
  bool m_Enable = true;
};

class PointStartEnd {
 public:
  zs::Ref<zs::Transform> p_TransStart;
  zs::Ref<zs::Transform> p_TransEnd;
};

/// Content form: {"p_TransStart": "path/to/start", "p_TransEnd": "path/to/end"}.
template <>
struct zs::FieldCodec<PointStartEnd> {
  static bool Read(const Value& v, PointStartEnd& out, ReadContext& ctx) {
    if (!v.isObject()) return false;
    bool ok = true;
    if (const Value* s = v.find("p_TransStart")) ok &= FieldCodec<Ref<Transform>>::Read(*s, out.p_TransStart, ctx);
    if (const Value* e = v.find("p_TransEnd")) ok &= FieldCodec<Ref<Transform>>::Read(*e, out.p_TransEnd, ctx);
    return ok;
  }
  static Value Write(const PointStartEnd& p, const WriteContext& w) {
    Value o = Value::Object();
    o.set("p_TransStart", FieldCodec<Ref<Transform>>::Write(p.p_TransStart, w));
    o.set("p_TransEnd", FieldCodec<Ref<Transform>>::Write(p.p_TransEnd, w));
    return o;
  }
};
