#include "platform/routine/routine.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

namespace zs {

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; if it does, end the routine and say so rather than abort.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::Seconds;
  h.promise().until = double(World::Get().time()) + seconds;
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::RealSeconds;
  h.promise().until = double(World::Get().unscaledTime()) + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::NextFrame;
  h.promise().waitFrame = World::Get().frameCount();
}
bool WaitRoutine::await_ready() const noexcept { return !World::Get().routines().IsRunning(target); }

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  // Taken out first: a destructor inside a frame may stop or even start routines.
  while (!entries_.empty()) {
    std::vector<Entry> gone;
    gone.swap(entries_);
    index_.clear();
    byOwner_.clear();
    died_.clear();
    for (auto& e : gone)
      if (e.h) e.h.destroy();
  }
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
  auto it = index_.find(id);
  if (it == index_.end() || it->second >= entries_.size() || entries_[it->second].id != id) return nullptr;
  return &entries_[it->second];
}
const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
  return const_cast<RoutineScheduler*>(this)->Find(id);
}

void RoutineScheduler::Push(Entry e) {
  index_[e.id] = entries_.size();
  if (e.owned) {
    if (!e.mine) e.mine = &byOwner_[e.ownerKey];  // a child comes with its parent's list
    e.mine->ids.push_back(e.id);
    ++e.mine->live;
    if (!e.owner) died_.push_back(e.ownerKey);  // a child awaited by a routine whose owner just died
  }
  entries_.push_back(std::move(e));
}

RoutineHandle RoutineScheduler::Start(Routine r, Component* owner, const std::string& tag) {
  if (!r.valid()) return {};
  uint64_t id = nextId_++;
  const uint64_t key = owner ? owner->InstanceId() : 0;
  Push(Entry{id, r.release(), Ref<Component>(owner), key, owner != nullptr, tag, false, 0, {}});
  Resume(entries_.size() - 1);  // runs to its first suspension now
  return {id};
}

void RoutineScheduler::Resume(size_t index) {
  const uint64_t id = entries_[index].id;
  Routine::Handle h = entries_[index].h;
  auto& p = h.promise();
  p.wait = WaitKind::None;
  p.pred = nullptr;
  h.resume();
  // `entries_` may have grown during the resume (references into it are stale) but entries
  // only move in Compact, which no resume reaches. Gone only if the resumed code cleared the
  // scheduler, which destroyed this frame too.
  Entry* self = index < entries_.size() && entries_[index].id == id ? &entries_[index] : Find(id);
  if (!self) return;
  if (h.done()) {
    self->done = true;
    WakeWaiter(*self);
    return;
  }
  if (p.pendingChild) {
    Routine* child = p.pendingChild;
    p.pendingChild = nullptr;
    const uint64_t cid = nextId_++;
    Entry ce{cid, child->release(), self->owner, self->ownerKey, self->owned, self->tag, false, id, {}, self->mine};
    p.wait = WaitKind::Routine;
    p.waitOn = cid;
    Push(std::move(ce));
    Resume(entries_.size() - 1);
    return;
  }
  if (p.wait == WaitKind::Routine)  // WaitRoutine on a handle
    if (Entry* target = Find(p.waitOn); target && target != self) {
      if (!target->waiter)
        target->waiter = id;
      else
        target->moreWaiters.push_back(id);
    }
}

void RoutineScheduler::WakeWaiter(Entry& ended) {
  // A routine awaiting this one carries on in the same frame, as if the child's code were
  // inline. One awaiter per routine: the earliest started still waiting whose owner is active.
  const uint64_t finished = ended.id;
  std::vector<uint64_t> more = std::move(ended.moreWaiters);
  const uint64_t first = ended.waiter;
  ended.waiter = 0;
  ended.moreWaiters.clear();
  size_t best = entries_.size();
  auto consider = [&](uint64_t wid) {
    auto it = index_.find(wid);
    if (it == index_.end()) return;
    size_t i = it->second;
    if (i >= entries_.size() || i >= best) return;
    Entry& w = entries_[i];
    if (w.id != wid || w.done || !w.h || w.h.done()) return;
    auto& wp = w.h.promise();
    if (wp.wait != WaitKind::Routine || wp.waitOn != finished) return;
    if (w.owned && (!w.owner || !w.owner->gameObject()->activeInHierarchy())) return;
    best = i;
  };
  if (first) consider(first);
  for (uint64_t wid : more) consider(wid);
  if (best < entries_.size()) Resume(best);
}

// Out of line: inlined into Ready, the lookup slows every other kind of wait.
std::vector<RoutineScheduler::Waiting> RoutineScheduler::WaitingRoutines() const {
  std::vector<Waiting> out;
  for (const Entry& e : entries_) {
    if (e.done || !e.h || e.h.done()) continue;
    const auto& p = e.h.promise();
    out.push_back({e.id, e.owned ? e.owner.get() : nullptr, e.tag, p.wait, p.until, p.waitOn});
  }
  return out;
}

[[gnu::noinline]] bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  const Entry* e = h.id ? Find(h.id) : nullptr;
  return e && !e->done;
}

bool RoutineScheduler::Ready(Entry& e, bool endOfFrame) const {
  auto& p = e.h.promise();
  if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
  switch (p.wait) {
    case WaitKind::None:
      return true;
    case WaitKind::Seconds:
      return double(world_->time()) + 1e-6 >= p.until;
    case WaitKind::RealSeconds:
      return double(world_->unscaledTime()) + 1e-6 >= p.until;
    case WaitKind::NextFrame:
      return world_->frameCount() > p.waitFrame;
    case WaitKind::EndOfFrame:
      return false;
    case WaitKind::Until:
      return !p.pred || p.pred();
    case WaitKind::Routine:
      return !IsRunning({p.waitOn});
  }
  return true;
}

void RoutineScheduler::Tick() {
  // Routines started during this pass wait for the next one (they already ran to a suspension).
  size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.done) continue;
    if (e.owned && (!e.owner || !e.owner->isActiveAndEnabled())) {
      // Only deactivating the object stops its routines; switching the component off does not.
      Component* c = e.owner.get();
      if (!c || !c->gameObject()->activeInHierarchy()) {
        e.done = true;
        continue;
      }
    }
    if (Ready(e, false)) Resume(i);
  }
  Compact();
}

void RoutineScheduler::TickEndOfFrame() {
  size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.done) continue;
    if (e.owned && !e.owner) {
      e.done = true;
      continue;
    }
    if (Ready(e, true)) Resume(i);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  auto ended = [](const Entry& e) { return e.done && e.h; };
  auto first = std::find_if(entries_.begin(), entries_.end(), ended);
  if (first == entries_.end()) return;  // most frames: nothing ended
  const size_t from = size_t(first - entries_.begin());
  // Frames first, by index: their destructors may stop routines or start new ones (appended).
  for (size_t i = from; i < entries_.size(); ++i)
    if (ended(entries_[i])) {
      Routine::Handle h = entries_[i].h;
      entries_[i].h = {};
      h.destroy();
    }
  // Then close the gaps, keeping start order and moving each survivor's index with it.
  std::vector<uint64_t> prune;  // owner lists grown to twice their live count
  size_t keep = from;
  for (size_t i = from; i < entries_.size(); ++i) {
    if (!entries_[i].h) {
      const Entry& e = entries_[i];
      index_.erase(e.id);
      if (e.mine && --e.mine->live == 0)
        byOwner_.erase(e.ownerKey);
      else if (e.mine && e.mine->ids.size() > 2 * e.mine->live + 8)
        prune.push_back(e.ownerKey);
      continue;
    }
    if (keep != i) {
      entries_[keep] = std::move(entries_[i]);
      index_[entries_[keep].id] = keep;
    }
    ++keep;
  }
  entries_.resize(keep);
  for (uint64_t key : prune)
    if (auto it = byOwner_.find(key); it != byOwner_.end() && it->second.ids.size() > 2 * it->second.live + 8)
      std::erase_if(it->second.ids, [this](uint64_t id) { return !Find(id); });
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (Entry* e = h.id ? Find(h.id) : nullptr) e->done = true;
}
int RoutineScheduler::StopTag(const std::string& tag) {
  int n = 0;
  for (auto& e : entries_)
    if (!e.done && !e.owned && e.tag == tag) {
      e.done = true;
      ++n;
    }
  return n;
}
void RoutineScheduler::StopKey(uint64_t key) {
  auto it = byOwner_.find(key);
  if (it == byOwner_.end()) return;
  for (uint64_t id : it->second.ids)
    if (Entry* e = Find(id)) e->done = true;
}
void RoutineScheduler::StopDied() {
  std::vector<uint64_t> keys;
  keys.swap(died_);
  for (uint64_t key : keys) StopKey(key);
}
void RoutineScheduler::OwnerDied(const Component* owner) {
  if (owner && byOwner_.count(owner->InstanceId())) died_.push_back(owner->InstanceId());
}
// Both stop calls end the routines of owners destroyed since the last one, as every stop did
// when each swept the whole list for ownerless routines.
void RoutineScheduler::StopOwnedBy(const Component* owner) {
  if (owner) StopKey(owner->InstanceId());
  StopDied();
}
void RoutineScheduler::StopInactive(const GameObject* root) {
  StopDied();
  if (!root) return;
  std::vector<const GameObject*> stack{root};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy())
      for (const auto& c : go->components()) StopKey(c->InstanceId());
    for (const Transform* ch : go->transform()->children()) stack.push_back(ch->gameObject());
  }
}

RoutineHandle Routines::StartGlobal(Routine r, const std::string& tag) {
  return World::Get().routines().Start(std::move(r), nullptr, tag);
}
void Routines::Stop(RoutineHandle h) { World::Get().routines().Stop(h); }
int Routines::StopTag(const std::string& tag) { return World::Get().routines().StopTag(tag); }
bool Routines::IsRunning(RoutineHandle h) { return World::Get().routines().IsRunning(h); }

}  // namespace zs
