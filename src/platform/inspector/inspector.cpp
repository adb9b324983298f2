/*
 * Turns the state of a running world into plain rows for display and carries single edits back
 * into it. The listing functions build a fresh result at every call, and scene and component rows
 * hold raw pointers, so they are good only while those objects live. An edit travels as JSON text
 * through a codec or registered field reader, with a ReadContext gathering errors and postponed
 * work. The clock acts solely through the world's time scale and must be applied before each step.
 * Frame times and trace lines sit in bounded buffers that drop the oldest entry.
 */
#include "platform/inspector/inspector.h"

// The browser build leaves the inspector out (its store and process figures differ).
#ifndef __EMSCRIPTEN__

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/audio/audio_system.h"
#include "platform/audio/source.h"
#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/routine/routine.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/trace/trace.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_internal.h"

namespace zs::inspector {
namespace {

// Lists a parent before its children. A dead object ends its branch, so nothing below it is
// listed, and the persistent flag is handed down unchanged from the root.
void Walk(GameObject* go, int depth, bool persistent, std::vector<SceneNode>& out) {
  if (!go || !go->IsAlive()) return;
  out.push_back({go, depth, persistent});
  for (Transform* ch : go->transform()->children()) Walk(ch->gameObject(), depth + 1, persistent, out);
}

// The object's own fields and its transform, each read by the codec content files use for
// that kind of value.
struct OwnField {
  const char* name;
  // When true, get and set use rectTransform() unchecked, so callers must first make sure the
  // object has one.
  bool rectOnly;
  std::function<Value(GameObject&)> get;
  std::function<bool(GameObject&, const Value&, ReadContext&)> set;
};

// Wraps a typed getter and setter as JSON access. The returned set gives false when the codec
// rejects the value, but true with a raised ctx.errors when the codec reported a problem; the
// object stays untouched in both cases.
template <class T>
OwnField Own(const char* name, bool rectOnly, std::function<T(GameObject&)> get,
             std::function<void(GameObject&, const T&)> set) {
  return {name, rectOnly, [get](GameObject& g) { return FieldCodec<T>::Write(get(g), WriteContext{}); },
          [get, set](GameObject& g, const Value& v, ReadContext& ctx) {
            // Starts from the current value, so whatever the codec does not fill in keeps what the
            // object had.
            T tmp = get(g);
            // The context may already carry errors, so only an increase during this read blocks
            // the setter.
            const int before = ctx.errors;
            if (!FieldCodec<T>::Read(v, tmp, ctx)) return false;
            if (ctx.errors == before) set(g, tmp);
            return true;
          }};
}

// Built at the first call and then shared. The entries hold no object, so one table serves them
// all, and its order is the order of the rows shown.
const std::vector<OwnField>& OwnFields() {
  static const std::vector<OwnField> fields = [] {
    std::vector<OwnField> f;
    f.push_back(Own<std::string>(
        "name", false, [](GameObject& g) { return g.name(); }, [](GameObject& g, const std::string& s) { g.name(s); }));
    f.push_back(Own<bool>(
        "active", false, [](GameObject& g) { return g.activeSelf(); },
        [](GameObject& g, const bool& on) { g.SetActive(on); }));
    f.push_back(Own<std::string>(
        "tag", false, [](GameObject& g) { return g.tag(); }, [](GameObject& g, const std::string& s) { g.tag(s); }));
    f.push_back(Own<int>(
        "layer", false, [](GameObject& g) { return g.layer(); }, [](GameObject& g, const int& l) { g.layer(l); }));
    f.push_back(Own<Vec3>(
        "position", false, [](GameObject& g) { return g.transform()->localPosition(); },
        [](GameObject& g, const Vec3& p) { g.transform()->localPosition(p); }));
    f.push_back(Own<Vec3>(
        "rotation", false, [](GameObject& g) { return g.transform()->localEulerAngles(); },
        [](GameObject& g, const Vec3& e) { g.transform()->localEulerAngles(e); }));
    f.push_back(Own<Vec3>(
        "scale", false, [](GameObject& g) { return g.transform()->localScale(); },
        [](GameObject& g, const Vec3& s) { g.transform()->localScale(s); }));
    f.push_back(Own<Vec2>(
        "anchoredPosition", true, [](GameObject& g) { return g.rectTransform()->anchoredPosition(); },
        [](GameObject& g, const Vec2& p) { g.rectTransform()->anchoredPosition(p); }));
    f.push_back(Own<Vec2>(
        "sizeDelta", true, [](GameObject& g) { return g.rectTransform()->sizeDelta(); },
        [](GameObject& g, const Vec2& s) { g.rectTransform()->sizeDelta(s); }));
    return f;
  }();
  return fields;
}

// Looks up the component's own type name first and its C++ dynamic type second. Null when neither
// is registered, which callers have to handle.
const TypeInfo* InfoOf(const Component& c) {
  auto& reg = ComponentRegistry::Get();
  if (!c.TypeName().empty())
    if (auto* t = reg.Find(c.TypeName())) return t;
  return reg.Find(std::type_index(typeid(c)));
}

// The reader's own words, without the "<file>: <where>: " it logs in front.
std::string Reason(const ReadContext& ctx, const std::string& prefix) {
  if (ctx.messages.empty()) return "the value was refused";
  const std::string& m = ctx.messages.back();
  // rfind with position 0 can match only at the start, so this is a prefix test; a message without
  // the prefix is returned whole.
  return m.rfind(prefix, 0) == 0 ? m.substr(prefix.size()) : m;
}

// Runs the work that reads postponed, in queue order. It has to come before the final look at
// ctx.errors, since this work can still add to them.
void RunDeferred(ReadContext& ctx) {
  for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
  ctx.deferred.clear();
}

// "zs::(anonymous namespace)::MoveDriver" -> "Move"; "Driver<zs::WorldPos>" -> "WorldPos".
std::string DriverName(const TweenDriver* d) {
  if (!d) return "sequence";
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(typeid(*d).name(), nullptr, nullptr, &status),
                                             std::free);
  std::string n = status == 0 && dem ? dem.get() : typeid(*d).name();
  while (!n.empty() && (n.back() == '>' || n.back() == ' ')) n.pop_back();
  // Works because closing brackets are already gone: "zs::Driver<zs::WorldPos" is cut after its
  // last "::", leaving "WorldPos".
  if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
  // The length check keeps a type called just "Driver" from ending up with an empty name.
  if (n.size() > 6 && n.ends_with("Driver")) n.resize(n.size() - 6);
  return n;
}

// Objects read as their path and components as path:type, such as "Board/Slot:Transform"; a
// component without an object gets "?" for its path.
std::string NameOf(const Object* o) {
  if (!o) return "(none)";
  if (auto* go = dynamic_cast<const GameObject*>(o)) return go->Path();
  if (auto* c = dynamic_cast<const Component*>(o)) {
    std::string t = c->TypeName().empty() ? "Transform" : c->TypeName();
    return (c->gameObject() ? c->gameObject()->Path() : "?") + ":" + t;
  }
  return o->GetName();
}

std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

}  // namespace

std::vector<SceneNode> SceneTree(const World& w) {
  std::vector<SceneNode> out;
  auto roots = w.Roots();
  // Two passes over the same list put persistent roots first and keep the order of Roots() within
  // each group.
  for (bool pass : {true, false})
    for (GameObject* r : roots)
      if (r->IsAlive() && r->persistent() == pass) Walk(r, 0, pass, out);
  return out;
}

std::vector<ComponentView> Components(const GameObject& obj) {
  std::vector<ComponentView> out;
  // The getters take a non-const object because they share a table with the setters; only get is
  // called here.
  auto& self = const_cast<GameObject&>(obj);
  ComponentView own{nullptr, kObjectFields, obj.activeSelf(), {}};
  for (auto& f : OwnFields())
    if (!f.rectOnly || obj.rectTransform()) own.fields.push_back({f.name, f.get(self).Dump(), false});
  out.push_back(std::move(own));

  WriteContext wc;
  wc.root = obj.transform()->root()->gameObject();  // references inside the object's tree read as paths
  for (auto& c : obj.components()) {
    // The transform's values already appear among the object's own fields.
    if (!c->IsAlive() || dynamic_cast<Transform*>(c.get())) continue;
    const TypeInfo* info = InfoOf(*c);
    // An unregistered component still gets a row, with its type name and no fields.
    ComponentView v{c.get(), info ? info->name : c->TypeName(), c->enabled(), {}};
    if (info)
      for (auto& f : info->fields) v.fields.push_back({f.name, f.write(*c, wc).Dump(), f.isReference});
    out.push_back(std::move(v));
  }
  return out;
}

EditResult EditField(World& w, GameObject& obj, Component* comp, const std::string& field, const std::string& json) {
  std::string parseError;
  auto value = ParseJson(json, &parseError);
  if (!value) return {false, "not a value: " + parseError};

  const std::string type = comp ? (InfoOf(*comp) ? InfoOf(*comp)->name : comp->TypeName()) : kObjectFields;
  ReadContext ctx(&w, "inspector");
  ctx.where = obj.Path() + ":" + type + "." + field;
  ctx.roots = w.Roots();
  const std::string prefix = ctx.file + ": " + ctx.where + ": ";

  bool read = false;
  if (!comp) {
    const OwnField* f = nullptr;
    for (auto& o : OwnFields())
      if (field == o.name && (!o.rectOnly || obj.rectTransform())) f = &o;
    if (!f) return {false, "no field \"" + field + "\" on the object"};
    read = f->set(obj, *value, ctx);  // sets only when the codec accepted the value
  } else {
    const TypeInfo* info = InfoOf(*comp);
    const FieldDesc* d = info ? info->Field(field) : nullptr;
    if (!d) return {false, "no field \"" + field + "\" on " + type};
    // Kept exactly (handles for references), so a refused value can be put back whatever part
    // of it the reader had already taken.
    WriteContext exact;
    exact.exact = true;
    // Must be taken before the read, which may change the component even when it ends in a
    // refusal.
    const Value before = d->write(*comp, exact);
    read = d->read(*comp, *value, ctx);
    RunDeferred(ctx);
    if (!read || ctx.errors) {
      // A separate context keeps anything reported while restoring out of ctx, whose last message
      // becomes the reason given to the user.
      ReadContext back(&w, "inspector");
      back.roots = ctx.roots;
      d->read(*comp, before, back);
      RunDeferred(back);
    }
  }
  if (!read) return {false, "the value has the wrong kind for this field"};
  if (ctx.errors) return {false, Reason(ctx, prefix)};
  // Reached only by accepted edits. The traced text is the parsed value written out again, not the
  // input as typed.
  TraceEvent("inspect").Str("obj", obj.Path()).Str("field", type + "." + field).Str("value", value->Dump()).Emit();
  return {true, {}};
}

// ---- clock ----

void InspectorClock::Pause(bool on) {
  // Even Pause(false) engages the clock, and from then on BeforeFrame writes the time scale every
  // frame.
  engaged_ = true;
  paused_ = on;
}

bool InspectorClock::Scale(float s) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(s >= 0.1f && s <= 1.f)) return false;
  engaged_ = true;
  scale_ = s;
  return true;
}

void InspectorClock::BeforeFrame(World& w) {
  if (!engaged_) return;
  // Saved once, before the first overwrite; saving again later would take the inspector's own
  // scale for the game's.
  if (!saved_) {
    gameScale_ = w.timeScale();
    saved_ = true;
  }
  // Paused at scale 0.5 with a step pending, this frame runs at 0.5 and the next one at 0.
  const bool run = !paused_ || stepPending_;
  // Cleared on running frames too, so a step requested then does not leak into a later pause.
  stepPending_ = false;
  w.timeScale(run ? scale_ : 0.f);
}

void InspectorClock::Release(World& w) {
  // Without a saved scale, gameScale_ is only its default of 1, and writing that would overwrite
  // the game's own setting.
  if (saved_) w.timeScale(gameScale_);
  *this = InspectorClock{};
}

// ---- live services ----

std::vector<TweenRow> Tweens(World& w) {
  std::vector<TweenRow> out;
  auto* sys = w.FindSys<TweenSystem>();
  if (!sys) return out;
  for (TweenRec* r : sys->topLevel()) {
    if (!r || r->killed || r->TargetDead()) continue;
    const float total = sys->TotalDuration(*r);
    float progress = 0;
    // A negative loop count shows progress within the current pass: position 2.5 with duration 1
    // gives 0.5. Otherwise it is the share of the total, so 3 of 4 seconds gives 0.75, and a zero
    // total counts as complete.
    if (r->loops < 0)
      progress = r->duration > 0 ? float(std::fmod(r->pos, double(r->duration)) / r->duration) : 0;
    else
      progress = total > 0 ? float(r->pos / total) : 1;
    out.push_back({NameOf(r->target.get()), r->isSequence ? "sequence" : DriverName(r->driver.get()), EnumName(r->ease),
                   std::clamp(progress, 0.f, 1.f), r->playing});
  }
  return out;
}

std::vector<RoutineRow> Routines(World& w) {
  std::vector<RoutineRow> out;
  for (auto& r : w.routines().WaitingRoutines()) {
    std::string what;
    switch (r.wait) {
      case WaitKind::None:
        what = "starting";
        break;
      case WaitKind::Seconds:
        what = "seconds until " + Num(r.until);
        break;
      case WaitKind::RealSeconds:
        what = "real seconds until " + Num(r.until);
        break;
      case WaitKind::NextFrame:
        what = "next frame";
        break;
      case WaitKind::EndOfFrame:
        what = "end of frame";
        break;
      case WaitKind::Until:
        what = "condition";
        break;
      case WaitKind::Routine:
        what = "routine " + std::to_string(r.waitOn);
        break;
    }
    out.push_back({r.id, r.owner ? NameOf(r.owner) : "(global)", r.tag, what});
  }
  return out;
}

std::vector<SoundRow> Sounds(World& w) {
  std::vector<SoundRow> out;
  auto* audio = w.FindSys<AudioSystem>();
  if (!audio) return out;
  // A source without a clip of its own is listed as "(one-shots)".
  for (AudioSource* s : audio->ActiveSources())
    out.push_back({s->clip() ? s->clip()->name() : "(one-shots)", NameOf(s->gameObject()), s->volume(), s->loop()});
  return out;
}

std::vector<TrackRow> Tracks(World& w) {
  std::vector<TrackRow> out;
  w.ForEachObject([&](GameObject* go) {
    for (auto& c : go->components()) {
      auto* player = dynamic_cast<SkeletonPlayer*>(c.get());
      if (!c->IsAlive() || !player || !player->state()) continue;
      AnimationState& st = *player->state();
      for (int i = 0; i < st.trackCount(); ++i) {
        TrackEntryPtr e = st.GetCurrent(i);
        // Empty tracks are skipped while the others keep their real index, so the numbers shown
        // can have gaps.
        if (!e) continue;
        TrackRow row{go->Path(), i, e->animationName(), e->AnimationTime(), e->loop, {}};
        for (TrackEntry* n = e->next(); n; n = n->next()) row.queue.push_back(n->animationName());
        out.push_back(std::move(row));
      }
    }
  });
  return out;
}

std::vector<std::pair<std::string, std::string>> StoreEntries() { return Prefs::Entries(); }

namespace {
// A function-local static exists from its first use, so sections can be added during static
// initialisation in whatever order that happens.
std::vector<ExtraSection>& SectionList() {
  static std::vector<ExtraSection> list;
  return list;
}
}  // namespace
void AddSection(ExtraSection s) { SectionList().push_back(std::move(s)); }
const std::vector<ExtraSection>& Sections() { return SectionList(); }

// ---- frames and trace ----

void FrameHistory::Push(FrameSample s) {
  // next_ is the slot to write and, once the ring is full, also the oldest sample.
  ring_[size_t(next_)] = s;
  next_ = (next_ + 1) % kFrames;
  if (count_ < kFrames) ++count_;
}

std::vector<FrameSample> FrameHistory::Samples() const {
  std::vector<FrameSample> out;
  out.reserve(size_t(count_));
  // After 302 pushes next_ is 2, so reading starts at slot 2 and ends at slot 1, the newest.
  const int start = count_ < kFrames ? 0 : next_;
  for (int i = 0; i < count_; ++i) out.push_back(ring_[size_t((start + i) % kFrames)]);
  return out;
}

TraceTail::~TraceTail() { Detach(); }

void TraceTail::Attach() {
  if (attached_) return;
  attached_ = true;
  // The tap captures this, so the object must stay at its address until Detach, which the
  // destructor calls.
  Trace::SetTap([this](const std::string& line) { Add(line); });
}

void TraceTail::Detach() {
  // Keeps a tail that was never attached from removing a tap it did not set.
  if (!attached_) return;
  attached_ = false;
  Trace::SetTap(nullptr);
}

void TraceTail::Add(const std::string& line) {
  lines_.push_back(line);
  while (lines_.size() > kLines) lines_.pop_front();
}

// A plain text search, not a JSON parse: it needs "ev":" without spaces and stops at the next
// quote, so {"ev":"inspect"} gives inspect.
std::string TraceTail::KindOf(const std::string& line) {
  static const std::string key = "\"ev\":\"";
  auto p = line.find(key);
  if (p == std::string::npos) return {};
  p += key.size();
  auto e = line.find('"', p);
  return e == std::string::npos ? std::string{} : line.substr(p, e - p);
}

// The filter matches part of a kind, so "ins" finds "inspect"; an empty filter also lets through
// lines that have no kind.
std::vector<std::string> TraceTail::Lines(const std::string& kindFilter) const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (kindFilter.empty() || KindOf(l).find(kindFilter) != std::string::npos) out.push_back(l);
  return out;
}

uint64_t ResidentBytes() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long size = 0, resident = 0;
  const int n = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  // statm counts pages, hence the multiplication: 1000 resident pages of 4096 bytes give 4096000.
  return n == 2 ? resident * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace zs::inspector

#endif  // __EMSCRIPTEN__
