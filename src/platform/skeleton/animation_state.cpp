/*
 * Plays animations on numbered tracks and poses a Skeleton with them. Update moves the clocks and
 * swaps entries, Apply writes the pose and queues key events and completions, and Drain hands
 * queued notes to listeners. Each track holds one current entry, a next_ chain waiting behind it
 * and a `from` list of replaced entries. The two passes depend on each other: Update decides
 * hand-overs and track ends from trackLast_, which Apply records, and a replaced entry ends only
 * after Apply has reset what it keyed. Call Update, then Apply, each frame.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/trace/trace.h"

namespace zs {

namespace {
// One shared instance with static lifetime, because entries keep a bare pointer to their
// animation.
const Animation& EmptyAnimation() {
  static const Animation a = [] {
    Animation e;
    e.name = "<empty>";
    return e;
  }();
  return a;
}
// A listener that keeps re-setting animations from its own notifications would never stop.
constexpr size_t kMaxNotesPerDrain = 100000;
}  // namespace

// Turns the track clock into a time inside the animation. A loop over 1..3 at trackTime 5 gives 1
// + fmod(5, 2) = 2, and a zero-length loop stays at its start. Without looping the time is held at
// animationEnd only if that lies before the animation's duration; otherwise it runs on past the
// end.
float TrackEntry::AnimationTime() const {
  const float d = animationEnd - animationStart;
  if (loop) return d > 0 ? animationStart + std::fmod(trackTime, d) : animationStart;
  float t = animationStart + trackTime;
  return animationEnd < animation_->duration ? std::min(t, animationEnd) : t;
}

// Track time at which the current pass ends. With a looped length of 2, trackTime 5 gives (2 + 1)
// * 2 = 6, and exactly 4 also gives 6, the end of the pass just begun. Without looping it is the
// length, whatever the clock says.
float TrackEntry::TrackComplete() const {
  const float d = animationEnd - animationStart;
  if (!loop || d <= 0) return d;
  return (std::floor(trackTime / d) + 1) * d;
}

AnimationState::AnimationState(SkeletonDataPtr data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

const Animation* AnimationState::Find(const std::string& name, const char* what) const {
  const Animation* a = data_->FindAnimation(name);
  if (!a) {
    std::string sk = data_->name.empty() ? data_->file : data_->name;
    std::string obj = traceOwner ? " on " + traceOwner->GetName() : "";
    Log::Error("Skeleton " + sk + obj + ": " + what + " animation \"" + name + "\" not found");
  }
  return a;
}

// Callers check this before TrackAt, which grows the vector to fit whatever index it is given.
bool AnimationState::CheckTrack(int track) const {
  if (track >= 0 && track < kMaxTracks) return true;
  Log::Error("Skeleton " + data_->name + ": track " + std::to_string(track) + " out of range");
  return false;
}

// May resize tracks_, so a Track reference taken earlier is stale if this call grows the vector.
AnimationState::Track& AnimationState::TrackAt(int track) {
  if (int(tracks_.size()) <= track) tracks_.resize(size_t(track) + 1);
  return tracks_[size_t(track)];
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= int(tracks_.size())) return nullptr;
  return tracks_[size_t(track)].current;
}

TrackEntryPtr AnimationState::NewEntry(int track, const Animation* a, bool loop) {
  auto e = std::make_shared<TrackEntry>();
  e->animation_ = a;
  e->track_ = track;
  e->loop = loop;
  e->animationEnd = a->duration;
  return e;
}

// The note shares ownership of the entry and copies the event, so both last until delivery even if
// the track has dropped the entry by then.
void AnimationState::Queue(Note n, const TrackEntryPtr& e, const Event* ev) {
  Pending p{n, e, ev ? *ev : Event{}};
  queue_.push_back(std::move(p));
}

// Delivers notes in the order queued. Notes added by listeners join the end of the same queue and
// go out in this loop; a nested call returns at once.
void AnimationState::Drain() {
  if (draining_) return;
  draining_ = true;
  ++depth_;  // calls made by listeners queue behind us instead of draining recursively
  size_t i = 0;
  for (; i < queue_.size() && i < kMaxNotesPerDrain; ++i) {
    Pending p = queue_[i];  // copy: listeners may grow the queue
    TrackEntry& e = *p.entry;
    auto call = [&](const AnimationListeners& l) {
      switch (p.note) {
        case Note::Start:
          l.start(e);
          break;
        case Note::Interrupt:
          l.interrupt(e);
          break;
        case Note::End:
          l.end(e);
          break;
        case Note::Complete:
          l.complete(e);
          break;
        case Note::Event:
          l.event(e, p.event);
          break;
        case Note::Dispose:
          l.dispose(e);
          break;
      }
    };
    // The entry's own listener hears each note before those added with AddListener.
    call(e.listener);
    // Copy the list: a listener may add or remove listeners.
    std::vector<Listener> ls = listeners_;
    for (auto& l : ls) {
      // A listener removed by an earlier one during this note is skipped; one added now first
      // hears the next note.
      bool still = std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; });
      if (still) call(l.l);
    }
    // Frees the callbacks after the last note; one that captured its own entry's pointer would
    // otherwise keep that entry alive.
    if (p.note == Note::Dispose) e.listener = {};
  }
  if (i < queue_.size())
    Log::Error("Skeleton " + data_->name + ": listeners keep changing animations; notifications dropped");
  queue_.clear();
  --depth_;
  draining_ = false;
}

// Ids count upwards and are not reused, so removing with an old id does nothing.
int AnimationState::AddListener(AnimationListeners l) {
  listeners_.push_back({nextListenerId_, std::move(l)});
  return nextListenerId_++;
}

void AnimationState::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

void AnimationState::Trace(const TrackEntry& e, const char* op) const {
  TraceEvent("anim")
      .Str("obj", traceOwner ? traceOwner->GetName() : std::string())
      .Str("name", e.animationName())
      .Bool("loop", e.loop)
      .Str("op", op)
      .Emit();
}

// Drops the entries waiting behind `e`, but not `e` itself. They never became current, so they get
// Dispose without Start or End.
void AnimationState::DisposeQueue(TrackEntry& e) {
  TrackEntryPtr n = std::move(e.next_);
  e.next_ = nullptr;
  while (n) {
    n->disposed_ = true;
    Queue(Note::Dispose, n);
    TrackEntryPtr after = std::move(n->next_);
    n->next_ = nullptr;
    n = std::move(after);
  }
}

void AnimationState::SetCurrent(int track, const TrackEntryPtr& e) {
  Track& t = TrackAt(track);
  if (TrackEntryPtr old = t.current) {
    Queue(Note::Interrupt, old);
    // An applied entry has left its mark on the skeleton, so it waits in `from` for Apply to reset
    // that. One that was not applied ends here, and its End and Dispose go out before the new
    // entry's Start.
    if (old->applied_) {
      t.from.push_back(old);
    } else {
      old->ended_ = old->disposed_ = true;
      Queue(Note::End, old);
      Queue(Note::Dispose, old);
    }
  }
  t.current = e;
  e->started_ = true;
  Queue(Note::Start, e);
}

TrackEntryPtr AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const Animation* a = Find(name, "set");
  return a ? SetAnimation(track, a, loop) : nullptr;
}

TrackEntryPtr AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
  if (!animation || !CheckTrack(track)) return nullptr;
  Guard g(*this);
  Track& t = TrackAt(track);
  // Must come before SetCurrent, while the old entry is still at hand; its followers would
  // otherwise go without a Dispose.
  if (t.current) DisposeQueue(*t.current);
  TrackEntryPtr e = NewEntry(track, animation, loop);
  SetCurrent(track, e);
  Trace(*e, "set");
  return e;
}

TrackEntryPtr AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  const Animation* a = Find(name, "add");
  return a ? AddAnimation(track, a, loop, delay) : nullptr;
}

// Appends to the end of the track's chain. On an empty track the entry becomes current at once and
// `delay` counts down in Update; otherwise `delay` is a time on the preceding entry's clock.
TrackEntryPtr AnimationState::AddAnimation(int track, const Animation* animation, bool loop, float delay) {
  if (!animation || !CheckTrack(track)) return nullptr;
  // A NaN would fail every comparison in Update, so the entry would never take over.
  if (!std::isfinite(delay)) delay = 0;
  Guard g(*this);
  Track& t = TrackAt(track);
  TrackEntry* last = t.current.get();
  while (last && last->next_) last = last->next_.get();
  TrackEntryPtr e = NewEntry(track, animation, loop);
  if (!last) {
    SetCurrent(track, e);
    e->delay = std::max(0.f, delay);
  } else {
    // Zero or less counts back from the end of the previous entry's pass: complete at 2, mix 0.25
    // and delay -0.25 give 1.5. Changing mixDuration on the returned entry later does not move
    // this.
    if (delay <= 0) delay = std::max(0.f, last->TrackComplete() - e->mixDuration + delay);
    e->delay = delay;
    last->next_ = e;
  }
  Trace(*e, "add");
  return e;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  TrackEntryPtr e = SetAnimation(track, &EmptyAnimation(), false);
  // Update frees the track once trackLast_ reaches trackEnd, so the duration is how long the empty
  // entry holds it if nothing is queued behind.
  if (e) e->mixDuration = e->trackEnd = std::max(0.f, mixDuration);
  return e;
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
  TrackEntryPtr e = AddAnimation(track, &EmptyAnimation(), false, delay);
  if (e) {
    mixDuration = std::max(0.f, mixDuration);
    // AddAnimation worked out the delay before this mixDuration was known, so it is taken off
    // here: 2 with a mix of 0.5 becomes 1.5. A positive `delay` from the caller is kept as given.
    if (delay <= 0 && e->delay > 0) e->delay = std::max(0.f, e->delay - mixDuration);
    e->mixDuration = e->trackEnd = mixDuration;
  }
  return e;
}

// Ends the replaced, current and queued entries now. Nothing is added to pendingReset_, so the
// skeleton keeps its last pose, unlike when a track runs out in Update.
void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= int(tracks_.size())) return;
  Guard g(*this);
  Track& t = tracks_[size_t(track)];
  for (auto& f : t.from) {
    if (!f->ended_) Queue(Note::End, f);
    f->ended_ = f->disposed_ = true;
    Queue(Note::Dispose, f);
  }
  t.from.clear();
  if (TrackEntryPtr cur = std::move(t.current)) {
    t.current = nullptr;
    DisposeQueue(*cur);
    cur->ended_ = cur->disposed_ = true;
    Queue(Note::End, cur);
    Queue(Note::Dispose, cur);
  }
}

void AnimationState::ClearTracks() {
  Guard g(*this);
  for (int i = 0; i < int(tracks_.size()); ++i) ClearTrack(i);
}

void AnimationState::Update(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  Guard g(*this);
  dt *= timeScale;
  for (size_t ti = 0; ti < tracks_.size(); ++ti) {
    Track& t = tracks_[ti];
    // Replaced entries that had their reset pass are done.
    for (auto it = t.from.begin(); it != t.from.end();) {
      // Set by Apply, so further Updates without an Apply leave the entry waiting.
      if ((*it)->resetApplied_) {
        (*it)->ended_ = (*it)->disposed_ = true;
        Queue(Note::End, *it);
        Queue(Note::Dispose, *it);
        it = t.from.erase(it);
      } else {
        ++it;
      }
    }
    TrackEntryPtr cur = t.current;
    if (!cur) continue;
    float delta = dt * cur->timeScale;
    if (cur->delay > 0) {
      cur->delay -= delta;
      if (cur->delay > 0) continue;
      // Time left over after the delay goes to the clock: delay 0.1 with a step of 0.25 starts the
      // entry at 0.15.
      delta = -cur->delay;
      cur->delay = 0;
    }
    // Tests the last applied time rather than trackTime, so the old entry has been posed, and its
    // events fired, up to the hand-over point first.
    if (TrackEntryPtr next = cur->next_; next && cur->trackLast_ >= next->delay) {
      // The queued entry takes over; the old clock's overshoot carries to the new clock.
      float over = cur->trackLast_ - next->delay;
      // Overshoot is converted between time scales: 0.05 at scale 1 becomes 0.1 at scale 2. A
      // stopped clock carries nothing, which avoids dividing by zero.
      float carry = cur->timeScale == 0 ? 0 : over / cur->timeScale * next->timeScale;
      // The wait is over; a delay left here would be counted down again and keep Apply from posing
      // the entry.
      next->delay = 0;
      next->trackTime = carry + dt * next->timeScale;
      cur->next_ = nullptr;
      cur->trackTime += delta;
      SetCurrent(int(ti), next);
      continue;
    }
    // Waits until replaced entries have ended and nothing is queued.
    if (!cur->next_ && t.from.empty() && cur->trackLast_ >= cur->trackEnd) {
      // The entry leaves the track now, so its animation is noted here for the next Apply to undo.
      pendingReset_.push_back(cur->animation_);
      t.current = nullptr;
      cur->ended_ = cur->disposed_ = true;
      Queue(Note::End, cur);
      Queue(Note::Dispose, cur);
      continue;
    }
    cur->trackTime += delta;
  }
}

// Returns what `a` keys to the setup pose, leaving other bones and slots alone. Indices beyond
// this skeleton's lists are skipped.
void AnimationState::ResetKeyed(const Animation& a, Skeleton& skeleton) {
  auto& bones = skeleton.bones();
  for (int b : a.keyedBones)
    if (b < int(bones.size())) bones[size_t(b)].SetToSetupPose();
  auto& slots = skeleton.slots();
  for (int s : a.keyedSlots) {
    if (s >= int(slots.size())) continue;
    Slot& slot = slots[size_t(s)];
    slot.color = slot.data().color;
    slot.dark = slot.data().dark;
    slot.attachmentKey = slot.data().attachmentKey;
    slot.attachment = skeleton.GetAttachment(s, slot.attachmentKey);
  }
  if (!a.drawOrder.times.empty()) {
    auto& order = skeleton.drawOrder();
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  }
}

namespace {
float SetupOf(const BoneData& d, Prop p) {
  switch (p) {
    case Prop::Rotate:
      return d.rotation;
    case Prop::X:
      return d.x;
    case Prop::Y:
      return d.y;
    case Prop::ScaleX:
      return d.scaleX;
    case Prop::ScaleY:
      return d.scaleY;
    case Prop::ShearX:
      return d.shearX;
    case Prop::ShearY:
      return d.shearY;
    default:
      return 0;
  }
}
// Null for a property that is not a bone's. ApplyEntry writes through the result unchecked, so
// bone timelines must hold bone properties only; ChannelOf sets the same rule for slots.
float* FieldOf(Bone& b, Prop p) {
  switch (p) {
    case Prop::Rotate:
      return &b.rotation;
    case Prop::X:
      return &b.x;
    case Prop::Y:
      return &b.y;
    case Prop::ScaleX:
      return &b.scaleX;
    case Prop::ScaleY:
      return &b.scaleY;
    case Prop::ShearX:
      return &b.shearX;
    case Prop::ShearY:
      return &b.shearY;
    default:
      return nullptr;
  }
}
float* ChannelOf(Slot& s, Prop p) {
  switch (p) {
    case Prop::R:
      return &s.color.r;
    case Prop::G:
      return &s.color.g;
    case Prop::B:
      return &s.color.b;
    case Prop::A:
      return &s.color.a;
    case Prop::DR:
      return &s.dark.r;
    case Prop::DG:
      return &s.dark.g;
    case Prop::DB:
      return &s.dark.b;
    default:
      return nullptr;
  }
}
float SetupChannel(const SlotData& d, Prop p) {
  switch (p) {
    case Prop::R:
      return d.color.r;
    case Prop::G:
      return d.color.g;
    case Prop::B:
      return d.color.b;
    case Prop::A:
      return d.color.a;
    case Prop::DR:
      return d.dark.r;
    case Prop::DG:
      return d.dark.g;
    case Prop::DB:
      return d.dark.b;
    default:
      return 0;
  }
}
// Needs ascending times; gives -1 before the first key. With equal times the last wins: keys 0, 1,
// 1, 2 at t = 1 give index 2.
template <class Times>
int LastKeyAtOrBefore(const Times& times, float t) {
  if (times.empty() || t < times[0]) return -1;
  auto it = std::upper_bound(times.begin(), times.end(), t);
  return int(it - times.begin()) - 1;
}
}  // namespace

// Poses the skeleton at `time`. Alpha below 1 moves each value from what the skeleton holds now,
// so lower tracks show through: 10 towards 30 at 0.25 gives 15. Attachments and draw order cannot
// be blended and switch whole at any alpha. Bone and slot curves need at least one key, since
// times[0] is read.
void AnimationState::ApplyEntry(TrackEntry& e, Skeleton& skeleton, float time, float alpha) {
  const Animation& a = *e.animation_;
  auto& bones = skeleton.bones();
  for (const PropTimeline& tl : a.bones) {
    Bone& bone = bones[size_t(tl.target)];
    const bool before = time < tl.curve.times[0];
    for (size_t v = 0; v < tl.props.size(); ++v) {
      Prop p = tl.props[v];
      float setup = SetupOf(bone.data(), p);
      float target = setup;
      if (!before) {
        float k = tl.curve.Evaluate(time, int(v));
        // Bone keys are relative to setup: scale 2 with key 1.5 gives 3, rotation 30 with key 15
        // gives 45. Slot colours below are absolute.
        target = (p == Prop::ScaleX || p == Prop::ScaleY) ? setup * k : setup + k;
      }
      float* f = FieldOf(bone, p);
      *f = alpha >= 1 ? target : *f + (target - *f) * alpha;
    }
  }
  auto& slots = skeleton.slots();
  for (const PropTimeline& tl : a.slots) {
    Slot& slot = slots[size_t(tl.target)];
    const bool before = time < tl.curve.times[0];
    for (size_t v = 0; v < tl.props.size(); ++v) {
      float target = before ? SetupChannel(slot.data(), tl.props[v]) : tl.curve.Evaluate(time, int(v));
      float* f = ChannelOf(slot, tl.props[v]);
      *f = alpha >= 1 ? target : *f + (target - *f) * alpha;
    }
  }
  for (const AttachmentTimeline& tl : a.attachments) {
    Slot& slot = slots[size_t(tl.slot)];
    int i = LastKeyAtOrBefore(tl.times, time);
    int key = i < 0 ? slot.data().attachmentKey : tl.keys[size_t(i)];
    slot.attachmentKey = key;
    slot.attachment = skeleton.GetAttachment(tl.slot, key);
  }
  if (!a.drawOrder.times.empty()) {
    int i = LastKeyAtOrBefore(a.drawOrder.times, time);
    auto& order = skeleton.drawOrder();
    // An empty order list stands for the setup order, as does a time before the first key.
    if (i < 0 || a.drawOrder.orders[size_t(i)].empty()) {
      for (size_t s = 0; s < order.size(); ++s) order[s] = int(s);
    } else {
      order = a.drawOrder.orders[size_t(i)];
    }
  }
}

// The window leaves out `after` and includes `upTo`, so a key exactly on a frame's time is not
// fired again by the next. inclusiveStart lets a key at the very start of a new pass fire.
void AnimationState::FireKeys(const TrackEntryPtr& e, float after, float upTo, bool inclusiveStart) {
  const EventTimeline& ev = e->animation_->events;
  for (size_t i = 0; i < ev.times.size(); ++i) {
    float t = ev.times[i];
    bool in = inclusiveStart ? t >= after : t > after;
    if (in && t <= upTo) Queue(Note::Event, e, &ev.events[i]);
  }
}

void AnimationState::Apply(Skeleton& skeleton, bool fireEvents) {
  Guard g(*this);
  // Done before the track loop, so these resets cannot wipe a pose written in this call.
  for (const Animation* a : pendingReset_) ResetKeyed(*a, skeleton);
  pendingReset_.clear();
  for (size_t ti = 0; ti < tracks_.size(); ++ti) {
    Track& t = tracks_[ti];
    for (auto& f : t.from) {
      // Reset once, before the track's current entry is written, so whatever the new animation
      // does not key falls back to setup.
      if (!f->resetApplied_) ResetKeyed(*f->animation_, skeleton);
      f->resetApplied_ = true;
    }
    TrackEntryPtr cur = t.current;
    if (!cur || cur->delay > 0) continue;
    const float time = cur->AnimationTime();
    // Track 0 is the base and ignores its entry's alpha.
    ApplyEntry(*cur, skeleton, time, ti == 0 ? 1.f : std::clamp(cur->alpha, 0.f, 1.f));
    cur->applied_ = true;
    // Leaves trackLast_ and animationLast as they were, so the next Apply with events covers the
    // skipped span. Update's hand-overs and track ends hold off until then too.
    if (!fireEvents) continue;

    const float d = cur->animationEnd - cur->animationStart;
    if (cur->loop) {
      bool wrapped;
      if (d > 0) {
        // A negative trackLast_ counts as the first pass. With length 2, going from 1.9 to 2.1
        // moves from pass 0 to 1 and wraps; a step over several passes still queues one Complete.
        double lastCycle = cur->trackLast_ < 0 ? 0 : std::floor(cur->trackLast_ / d);
        wrapped = std::floor(cur->trackTime / d) > lastCycle;
      } else {
        wrapped = true;  // zero-length loops complete on every apply
      }
      if (wrapped) {
        // Keeps play order across the seam: the rest of the old pass, Complete, then the new pass
        // from its start up to `time`.
        FireKeys(cur, cur->animationLast, cur->animationEnd, false);
        Queue(Note::Complete, cur);
        FireKeys(cur, cur->animationStart, time, true);
      } else {
        FireKeys(cur, cur->animationLast, time, false);
      }
    } else if (!cur->completed_) {
      // `time` may run past animationEnd, so the window is cut there. After completion this branch
      // is skipped, so neither events nor Complete repeat.
      FireKeys(cur, cur->animationLast, std::min(time, cur->animationEnd), false);
      if (cur->trackTime >= d) {
        cur->completed_ = true;
        Queue(Note::Complete, cur);
      }
    }
    cur->trackLast_ = cur->trackTime;
    cur->animationLast = time;
  }
}

}  // namespace zs
