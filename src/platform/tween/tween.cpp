// Tween clock, loops, sequences and the handle API. Values are written by the drivers
// (tween_drivers.cpp).
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/tween/tween_internal.h"

namespace zs {
namespace {

// Starts at 1, so generation 0 can mean an empty handle. The counter is shared by all systems, so
// no two records get the same number.
uint64_t NextGen() {
  static uint64_t gen = 0;
  return ++gen;
}

TweenSystem* CurrentSystem() {
  World* w = World::Current();
  return w ? w->FindSys<TweenSystem>() : nullptr;
}

// Negative, NaN and infinite times become 0.
float SafeSeconds(float s) { return s > 0 && std::isfinite(s) ? s : 0.f; }

// Seconds the record takes inside a sequence: delay and loops (endless counts as one).
float SpanOf(const TweenRec& r, float duration) { return r.delay + duration * float(std::max(1, r.loops)); }

// Callbacks are bound to the tween's target as well as to their own owner: a target destroyed
// by an earlier callback of the same step silences the rest.
void Fire(const TweenRec& r, const Action& cb) {
  if (cb && !r.TargetDead()) cb();
}

// Guards against a storm of callbacks when one huge step crosses many short loops.
constexpr int kMaxLoopCallbacksPerStep = 64;
// A sequence replays its items for each loop crossed; past this many in one step the remaining
// loops are skipped.
constexpr int kMaxSequenceLoopsPerStep = 8;

}  // namespace

// ---- system ----

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// A null driver marks the record as a sequence. Freed slots are reused first, and the new
// generation stops old handles to that slot from matching.
Tween TweenSystem::Create(std::unique_ptr<TweenDriver> driver, Object* target, float duration) {
  auto rec = std::make_unique<TweenRec>();
  rec->gen = NextGen();
  rec->duration = SafeSeconds(duration);
  rec->isSequence = !driver;
  rec->ease = driver ? driver->DefaultEase() : Ease::Linear;
  rec->driver = std::move(driver);
  rec->target = target;
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  rec->slot = slot;
  // The raw pointer stays valid when slots_ grows, because only the owning pointers move, not the
  // record.
  TweenRec* raw = rec.get();
  slots_[slot] = std::move(rec);
  active_.push_back(raw);
  return Tween(slot, raw->gen);
}

Sequence TweenSystem::CreateSequence() {
  // The length starts at 0 and is worked out from the items whenever the sequence is driven.
  Tween t = Create(nullptr, nullptr, 0);
  return Sequence(t.slot_, t.gen_);
}

TweenRec* TweenSystem::Find(uint32_t slot, uint64_t gen) const {
  if (!gen || slot >= slots_.size()) return nullptr;
  TweenRec* r = slots_[slot].get();
  // A killed record is hidden from handles at once, although it stays allocated until Compact.
  return (r && r->gen == gen && !r->killed) ? r : nullptr;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  // Paused tweens and finished ones that were not killed count too; nested ones do not.
  for (TweenRec* r : active_)
    if (!r->killed && !r->parent) ++n;
  return n;
}

void TweenSystem::Update() {
  if (!world) return;
  const float dt = world->deltaTime(), udt = world->unscaledDeltaTime();
  stepping_ = true;
  const size_t n = active_.size();  // tweens made by callbacks wait for the next frame
  // Indexing is needed because a callback may create a tween and make active_ reallocate. Records
  // killed during the loop stay allocated, so these pointers remain valid.
  for (size_t i = 0; i < n; ++i) {
    TweenRec* r = active_[i];
    // Nested tweens are driven by their parent. A finished tween kept alive stays in the list but
    // is skipped until it is restarted.
    if (r->killed || r->parent || !r->playing || r->complete) continue;
    if (r->TargetDead()) {
      MarkKilled(*r);  // silently: its callbacks belong to the dead target
      continue;
    }
    Advance(*r, r->unscaled ? udt : dt);
  }
  stepping_ = false;
  // Must wait until the loop is over, as it erases from active_ and frees records.
  Compact();
}

void TweenSystem::Advance(TweenRec& r, float dt) {
  if (!r.delayDone) {
    r.delayElapsed += dt;
    if (r.delayElapsed < r.delay) return;
    // Carries the time beyond the delay into the tween: with a delay of 0.5, 0.4 elapsed and a
    // step of 0.2, the tween moves by 0.1.
    dt = r.delayElapsed - r.delay;
    r.delayDone = true;
  }
  Goto(r, r.pos + dt, true);
}

float TweenSystem::TotalDuration(TweenRec& r) const {
  if (!r.isSequence) return r.duration;
  // Length of one loop, without the record's own delay. Nested items are measured again on each
  // call because their delay and loops can still be changed after they were added.
  float end = r.seqEnd;
  for (const SeqItem& it : r.items)
    if (it.tween) end = std::max(end, it.start + SpanOf(*it.tween, TotalDuration(*it.tween)));
  return end;
}

// Moves a tween to an absolute position counted over all its loops, excluding the delay. The order
// is start, values, onUpdate, onStepComplete, onComplete, so callbacks see values already applied.
// Any callback may kill the tween, hence the repeated killed tests. With `fire` false the tween's
// own callbacks stay silent.
void TweenSystem::Goto(TweenRec& r, double pos, bool fire) {
  if (r.killed || r.TargetDead()) return;
  if (!r.started) {
    r.started = true;
    // Runs once, at the first move rather than at creation, so a delayed tween captures only after
    // its delay.
    if (r.driver) r.driver->Capture(r.relative);
    if (fire) Fire(r, r.onStart);
    if (r.killed) return;
  }
  if (r.isSequence) r.duration = TotalDuration(r);
  const double D = r.duration;
  const bool finite = r.loops >= 0;
  const int L = std::max(1, r.loops);
  pos = std::max(0.0, pos);
  bool done = false;
  int loop = 0;
  float u = 1;
  // Stops at the end of the last loop instead of the start of another: D = 2, L = 3 and pos = 7
  // give pos 6, loop 2 and u = 1.
  if (finite && pos >= D * L) {
    done = true;
    pos = D * L;
    loop = L - 1;
  } else if (D > 0) {
    // For D = 2 and pos = 5 this gives loop 2 and u = 0.5. The cap keeps the conversion to int in
    // range, while u still uses the uncapped count.
    double whole = std::floor(pos / D);
    loop = whole > 1e9 ? int(1e9) : int(whole);
    u = float((pos - whole * D) / D);
  }  // an endless tween of no length sits at its end

  if (r.isSequence)
    AdvanceSequence(r, loop, u, fire);
  else
    ApplyTweener(r, loop, u);
  r.pos = pos;
  if (r.killed) return;
  if (fire) Fire(r, r.onUpdate);

  // Going from 1 completed loop to 4 calls onStepComplete three times. Moving backwards lowers the
  // stored count without calling it.
  const int completedNow = done ? L : loop;
  if (fire && completedNow > r.completedLoops && r.onStepComplete) {
    int calls = std::min(completedNow - r.completedLoops, kMaxLoopCallbacksPerStep);
    for (int i = 0; i < calls && !r.killed; ++i) Fire(r, r.onStepComplete);
  }
  r.completedLoops = completedNow;
  if (r.killed) return;
  if (done && !r.complete) {
    // Set before the callback, so a Complete call made from inside it returns at once.
    r.complete = true;
    if (fire) Fire(r, r.onComplete);
    // Nested tweens are kept, since their parent may rewind and play them again.
    if (r.autoKill && !r.parent && !r.killed) MarkKilled(r);
  } else if (!done) {
    r.complete = false;
  }
}

void TweenSystem::ApplyTweener(TweenRec& r, int loop, float u) {
  if (!r.driver) return;
  // Odd yoyo loops run in reverse: u = 0.25 in loop 1 samples 0.75.
  const bool back = r.loopType == LoopType::Yoyo && loop % 2 == 1;
  TweenSample s;
  s.u = back ? 1 - u : u;
  s.eased = Evaluate(r.ease, s.u, r.overshoot, r.period);
  // Only incremental tweens pass the loop number to the driver; the other types send 0.
  s.loop = r.loopType == LoopType::Incremental ? loop : 0;
  s.ease = r.ease;
  s.overshoot = r.overshoot;
  s.period = r.period;
  r.driver->Apply(s);
}

// ---- sequences ----

void TweenSystem::AdvanceSequence(TweenRec& r, int loop, float u, bool fire) {
  // seqLoop and seqLast remember the loop and playhead second reached by the previous step. A
  // playhead of -1 means before the start, so that a callback placed at 0 still counts as crossed.
  const float D = r.duration;
  const bool yoyo = r.loopType == LoopType::Yoyo;
  // Converts a loop fraction to a playhead second. With D = 4, a linear ease and yoyo, fraction
  // 0.25 of loop 1 is second 3.
  auto timeAt = [&](int lp, float uu) {
    float x = (yoyo && lp % 2 == 1) ? 1 - uu : uu;
    return D * Evaluate(r.ease, x, r.overshoot, r.period);
  };
  int guard = 0;
  while (r.seqLoop < loop && !r.killed) {  // finish the loops crossed
    // Plays the rest of the loop first, so that items and callbacks near its end are not missed.
    DriveItems(r, r.seqLast, timeAt(r.seqLoop, 1), fire);
    r.seqLast = timeAt(r.seqLoop, 1);
    // A yoyo turns round where it stands, so only the other types go back to the start.
    if (!yoyo) {
      RewindItems(r);
      r.seqLast = -1;
    }
    ++r.seqLoop;
    if (++guard >= kMaxSequenceLoopsPerStep) r.seqLoop = loop;
  }
  while (r.seqLoop > loop && !r.killed) {  // driven backwards by a yoyo parent
    DriveItems(r, r.seqLast, timeAt(r.seqLoop, 0), fire);
    r.seqLast = timeAt(r.seqLoop, 0);
    if (!yoyo) {
      // Silently puts the items in their end state, from which the previous loop can then be
      // played backwards.
      DriveItems(r, -1, D, false);
      r.seqLast = D;
    }
    --r.seqLoop;
  }
  if (r.killed) return;
  float to = timeAt(loop, u);
  DriveItems(r, r.seqLast, to, fire);
  r.seqLast = to;
}

void TweenSystem::DriveItems(TweenRec& r, float from, float to, bool fire) {
  // Moves the playhead between two seconds and drives the items it touches. Items are sorted by
  // start and visited in reverse when going backwards, so later ones are undone first.
  const int n = int(r.items.size());
  const bool forward = to >= from;
  for (int k = 0; k < n && !r.killed; ++k) {
    SeqItem& it = r.items[size_t(forward ? k : n - 1 - k)];
    if (!it.tween) {
      // The origin is excluded and the destination included, so a callback at 2 fires on the step
      // from 1 to 2 but not again from 2 to 3.
      bool crossed = forward ? (from < it.start && it.start <= to) : (to <= it.start && it.start < from);
      if (fire && crossed) {
        Action cb = it.cb;  // the callback may add items to this sequence
        Fire(r, cb);
      }
      continue;
    }
    TweenRec& c = *it.tween;
    float s = it.start, e = s + SpanOf(c, TotalDuration(c));
    float lo = std::min(from, to), hi = std::max(from, to);
    // Tests the whole range travelled, not just its end. A step from 0 to 5 still reaches an item
    // spanning 1 to 2, and the clamp below leaves it at its end.
    if (hi < s || lo > e) continue;
    SetChildTime(c, std::clamp(to - s, 0.f, e - s), fire);
  }
}

void TweenSystem::SetChildTime(TweenRec& c, float local, bool fire) {
  if (c.killed || c.TargetDead()) return;
  // The item's span includes the child's delay, but Goto positions do not.
  double p = double(local) - c.delay;
  if (p < 0) {
    if (!c.started) return;  // not reached yet
    // Going back into the delay returns a started child to its first position.
    p = 0;
  }
  // An unchanged position would otherwise apply the values and fire onUpdate again.
  if (c.started && p == c.pos && !c.isSequence) return;
  c.delayDone = true;
  Goto(c, p, fire);
}

void TweenSystem::RewindItems(TweenRec& r) {
  // Goes from last to first, so when several items write the same value, the start value of the
  // earliest one is written last and stays.
  for (size_t k = r.items.size(); k-- > 0;) {
    TweenRec* c = r.items[k].tween;
    if (!c || !c->started || c->killed) continue;
    Goto(*c, 0, false);
    c->complete = false;
    // Lets onStepComplete and onComplete fire again in the next loop.
    c->completedLoops = 0;
  }
}

bool TweenSystem::AddToSequence(TweenRec& seq, float at, TweenRec& child) {
  if (&seq == &child || child.parent) {
    Log::Warning("Sequence: a tween can be added to one sequence once");
    return false;
  }
  // Walks up from the sequence through its parents. If the child were among them, TotalDuration
  // would recurse without end.
  for (TweenRec* p = &seq; p; p = p->parent)
    if (p == &child) {
      Log::Warning("Sequence: a sequence cannot contain itself");
      return false;
    }
  // Only a warning: the child is still added, and SpanOf gives it the length of one loop.
  if (child.loops < 0) Log::Warning("Sequence: an endless nested tween plays one loop");
  child.parent = &seq;
  at = SafeSeconds(at);
  SeqItem item;
  item.start = at;
  item.tween = &child;
  // upper_bound places a new item after those with the same start, so equal starts run in the
  // order they were added.
  auto pos =
      std::upper_bound(seq.items.begin(), seq.items.end(), at, [](float a, const SeqItem& b) { return a < b.start; });
  seq.items.insert(pos, item);
  // Join reads lastStart and Append reads seqEnd.
  seq.lastStart = at;
  seq.seqEnd = std::max(seq.seqEnd, at + SpanOf(child, TotalDuration(child)));
  return true;
}

// ---- kill, complete, restart ----

void TweenSystem::MarkKilled(TweenRec& r) {
  // Only flags the record and its nested tweens, leaving the memory to Compact because callers
  // further up may still hold the reference. This test also keeps a record from being queued, and
  // its slot freed, twice.
  if (r.killed) return;
  r.killed = true;
  toFree_.push_back(&r);
  for (SeqItem& it : r.items)
    if (it.tween) MarkKilled(*it.tween);
}

void TweenSystem::Kill(TweenRec& r, bool complete) {
  if (r.killed) return;
  // Completing may already kill the tween through autoKill; MarkKilled then returns at once.
  if (complete && !r.complete) Complete(r);
  MarkKilled(r);
}

void TweenSystem::Complete(TweenRec& r) {
  if (r.killed || r.complete) return;
  if (r.TargetDead()) {
    MarkKilled(r);
    return;
  }
  // With 2 loops completed, the count becomes 3.
  if (r.loops < 0) r.loops = r.completedLoops + 1;  // ends the loop it is in
  r.delayDone = true;
  if (r.isSequence) r.duration = TotalDuration(r);
  // The position after all loops takes the finishing branch of Goto, with callbacks.
  Goto(r, double(r.duration) * std::max(1, r.loops), true);
}

void TweenSystem::Restart(TweenRec& r, bool includeDelay) {
  if (r.killed) return;
  // Start values are written back at once, but only if the tween has started, as nothing was
  // captured before that. `started` stays set, so neither Capture nor onStart runs again.
  if (r.started) {
    if (r.isSequence) {
      RewindItems(r);
      r.seqLast = -1;
      r.seqLoop = 0;
    } else if (!r.TargetDead()) {
      ApplyTweener(r, 0, 0);
    }
  }
  r.pos = 0;
  r.completedLoops = 0;
  r.complete = false;
  r.playing = true;
  r.delayElapsed = 0;
  r.delayDone = !includeDelay;
}

void TweenSystem::Compact() {
  if (toFree_.empty()) return;
  // Must come before the slots are reset, because the test reads the records. Nested tweens leave
  // this list too but keep their slots, as their parent still points to them.
  std::erase_if(active_, [](TweenRec* r) { return r->killed || r->parent; });
  for (TweenRec* r : toFree_) {
    uint32_t slot = r->slot;
    slots_[slot].reset();
    free_.push_back(slot);
  }
  toFree_.clear();
}

// ---- handle ----

TweenRec* Tween::Rec() const {
  // Looked up afresh on each call. For an empty or outdated handle, or without a current system,
  // this is null and the setters do nothing but still chain.
  TweenSystem* sys = gen_ ? CurrentSystem() : nullptr;
  return sys ? sys->Find(slot_, gen_) : nullptr;
}
// Null for a nested tween, so pausing, restarting, killing or completing through its own handle
// has no effect; the parent controls it.
TweenRec* Tween::TopRec() const {
  TweenRec* r = Rec();
  return r && !r->parent ? r : nullptr;
}

Tween& Tween::SetEase(Ease e, float overshoot, float period) {
  if (auto* r = Rec()) {
    r->ease = e;
    r->overshoot = overshoot;
    r->period = period;
  }
  return *this;
}
Tween& Tween::SetDelay(float s) {
  if (auto* r = Rec()) r->delay = SafeSeconds(s);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* r = Rec()) {
    // Zero counts as one loop, and every negative count becomes -1, meaning endless.
    r->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    r->loopType = type;
  }
  return *this;
}
Tween& Tween::OnComplete(Action cb) {
  if (auto* r = Rec()) r->onComplete = std::move(cb);
  return *this;
}
Tween& Tween::OnStart(Action cb) {
  if (auto* r = Rec()) r->onStart = std::move(cb);
  return *this;
}
Tween& Tween::OnUpdate(Action cb) {
  if (auto* r = Rec()) r->onUpdate = std::move(cb);
  return *this;
}
Tween& Tween::OnStepComplete(Action cb) {
  if (auto* r = Rec()) r->onStepComplete = std::move(cb);
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (auto* r = Rec()) r->id = std::move(id);
  return *this;
}
Tween& Tween::SetTarget(Object* target) {
  if (auto* r = Rec()) r->target = target;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  // Ignored once started, because Capture has already used the flag.
  if (auto* r = Rec(); r && !r->started) r->relative = relative;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
  if (auto* r = Rec()) r->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* r = Rec()) r->autoKill = autoKill;
  return *this;
}

void Tween::Pause() {
  if (auto* r = TopRec()) r->playing = false;
}
void Tween::Play() {
  if (auto* r = TopRec()) r->playing = true;
}
void Tween::Restart(bool includeDelay) {
  if (auto* r = TopRec()) CurrentSystem()->Restart(*r, includeDelay);
}
void Tween::Kill(bool complete) {
  if (auto* r = TopRec()) CurrentSystem()->Kill(*r, complete);
}
void Tween::Complete() {
  if (auto* r = TopRec()) CurrentSystem()->Complete(*r);
}

bool Tween::IsActive() const { return Rec() != nullptr; }
bool Tween::IsPlaying() const {
  const TweenRec* r = Rec();
  // A nested tween plays only while its outermost sequence does.
  if (!r || r->complete) return false;
  while (r->parent) r = r->parent;
  return r->playing && !r->complete;
}
bool Tween::IsComplete() const {
  const TweenRec* r = Rec();
  return r && r->complete;
}
bool Tween::IsNested() const {
  const TweenRec* r = Rec();
  return r && r->parent;
}
float Tween::Elapsed(bool includeLoops) const {
  TweenRec* r = Rec();
  if (!r) return 0;
  if (includeLoops) return float(r->pos);
  // Subtracting the completed loops would give 0 here, so a finished tween reports its full
  // length.
  if (r->complete) return CurrentSystem()->TotalDuration(*r);
  double d = CurrentSystem()->TotalDuration(*r);
  // With loops of 2 seconds, position 5 and 2 loops completed, 1 second has elapsed.
  return d > 0 ? float(r->pos - d * r->completedLoops) : 0.f;
}
float Tween::Duration(bool includeLoops) const {
  TweenRec* r = Rec();
  if (!r) return 0;
  float d = CurrentSystem()->TotalDuration(*r);
  if (!includeLoops) return d;
  // Three loops of 2 seconds give 6; the delay is not included.
  return r->loops < 0 ? std::numeric_limits<float>::infinity() : d * float(r->loops);
}
int Tween::CompletedLoops() const {
  const TweenRec* r = Rec();
  return r ? r->completedLoops : 0;
}
Until Tween::WaitForCompletion() const {
  // The wait holds a copy of the handle, not the record, so it also ends when the tween is killed.
  Tween self = *this;
  return Until{[self] { return !self.IsActive() || self.IsComplete(); }};
}

// ---- sequence handle ----

Sequence& Sequence::Add(float at, Tween t) {
  // Does nothing if this sequence is itself nested, or if either handle is no longer active.
  TweenRec* seq = TopRec();
  TweenRec* child = t.Rec();
  if (!seq || !seq->isSequence || !child) return *this;
  CurrentSystem()->AddToSequence(*seq, at, *child);
  return *this;
}
// After a 2-second tween is appended to an empty sequence, another Append starts at 2, while Join
// starts at 0.
Sequence& Sequence::Append(Tween t) {
  TweenRec* seq = Rec();
  return seq ? Add(seq->seqEnd, t) : *this;
}
Sequence& Sequence::Join(Tween t) {
  TweenRec* seq = Rec();
  return seq ? Add(seq->lastStart, t) : *this;
}
Sequence& Sequence::Insert(float at, Tween t) { return Add(at, t); }
Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenRec* seq = Rec(); seq && seq->isSequence) {
    // No item is stored; only the end moves. With the end at 2, an interval of 1 makes the next
    // Append start at 3 and a Join start at 2.
    seq->lastStart = seq->seqEnd;
    seq->seqEnd += SafeSeconds(seconds);
  }
  return *this;
}
Sequence& Sequence::AppendCallback(Action cb) {
  TweenRec* seq = Rec();
  return seq ? InsertCallback(seq->seqEnd, std::move(cb)) : *this;
}
Sequence& Sequence::InsertCallback(float at, Action cb) {
  TweenRec* seq = Rec();
  if (!seq || !seq->isSequence) return *this;
  SeqItem item;
  item.start = SafeSeconds(at);
  item.cb = std::move(cb);
  // Same ordering rule as in AddToSequence, so tweens and callbacks share one sorted list.
  auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), item.start,
                              [](float a, const SeqItem& b) { return a < b.start; });
  seq->items.insert(pos, std::move(item));
  seq->lastStart = SafeSeconds(at);
  // A callback takes no time and extends the sequence only when placed beyond its end.
  seq->seqEnd = std::max(seq->seqEnd, seq->lastStart);
  return *this;
}

// ---- target-wide controls ----

namespace {
TweenSystem& Sys() { return *World::Get().Sys<TweenSystem>(); }

template <class Pred, class Op>
int ForMatching(Pred pred, Op op) {
  TweenSystem* sys = CurrentSystem();
  if (!sys) return 0;
  // Ops may call back into game code that makes tweens: work on a copy of the list.
  std::vector<TweenRec*> list = sys->topLevel();
  int n = 0;
  // Tested again for each record, since an earlier op's callbacks may have killed or nested it.
  // The result counts the records op was applied to.
  for (TweenRec* r : list)
    if (!r->killed && !r->parent && pred(*r)) {
      op(*sys, *r);
      ++n;
    }
  return n;
}
// A null target matches nothing, so tweens without a target are not affected.
bool SameTarget(const TweenRec& r, Object* target) { return target && r.target.get() == target; }
}  // namespace

Sequence Tweens::NewSequence() { return Sys().CreateSequence(); }

int Tweens::Kill(Object* target, bool complete) {
  return ForMatching([&](TweenRec& r) { return SameTarget(r, target); },
                     [&](TweenSystem& s, TweenRec& r) { s.Kill(r, complete); });
}
int Tweens::Kill(const std::string& id, bool complete) {
  // An empty id matches nothing.
  return ForMatching([&](TweenRec& r) { return !id.empty() && r.id == id; },
                     [&](TweenSystem& s, TweenRec& r) { s.Kill(r, complete); });
}
int Tweens::KillAll(bool complete) {
  return ForMatching([](TweenRec&) { return true; }, [&](TweenSystem& s, TweenRec& r) { s.Kill(r, complete); });
}
int Tweens::Complete(Object* target) {
  return ForMatching([&](TweenRec& r) { return SameTarget(r, target) && !r.complete; },
                     [](TweenSystem& s, TweenRec& r) { s.Complete(r); });
}
int Tweens::Pause(Object* target) {
  // Already paused tweens are left out, so the result counts actual changes; Play does the same.
  return ForMatching([&](TweenRec& r) { return SameTarget(r, target) && r.playing; },
                     [](TweenSystem&, TweenRec& r) { r.playing = false; });
}
int Tweens::Play(Object* target) {
  return ForMatching([&](TweenRec& r) { return SameTarget(r, target) && !r.playing; },
                     [](TweenSystem&, TweenRec& r) { r.playing = true; });
}
bool Tweens::IsTweening(Object* target, bool alsoPlaying) {
  TweenSystem* sys = CurrentSystem();
  if (!sys || !target) return false;
  for (TweenRec* r : sys->topLevel())
    if (!r->killed && !r->parent && SameTarget(*r, target) && (!alsoPlaying || (r->playing && !r->complete)))
      return true;
  return false;
}
int Tweens::ActiveCount() {
  TweenSystem* sys = CurrentSystem();
  return sys ? sys->ActiveCount() : 0;
}

}  // namespace zs
