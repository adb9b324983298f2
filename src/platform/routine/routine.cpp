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
    for (auto& e : gone)
      if (e.h) e.h.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Routine r, Component* owner, const std::string& tag) {
  if (!r.valid()) return {};
  Entry e{nextId_++, r.release(), Ref<Component>(owner), owner != nullptr, tag};
  uint64_t id = e.id;
  entries_.push_back(std::move(e));
  Resume(entries_.size() - 1);  // runs to its first suspension now
  return {id};
}

void RoutineScheduler::Resume(size_t index) {
  Routine::Handle h = entries_[index].h;
  auto& p = h.promise();
  p.wait = WaitKind::None;
  p.pred = nullptr;
  h.resume();
  // `entries_` may have grown during the resume; re-find by handle.
  if (h.done()) {
    uint64_t finished = 0;
    for (auto& e : entries_)
      if (e.h == h) {
        e.done = true;
        finished = e.id;
      }
    // A routine awaiting this one carries on in the same frame, as if the child's code were inline.
    for (size_t i = 0; i < entries_.size(); ++i) {
      Entry& w = entries_[i];
      if (w.done || !w.h || w.h.done()) continue;
      auto& wp = w.h.promise();
      if (wp.wait != WaitKind::Routine || wp.waitOn != finished) continue;
      if (w.owned && (!w.owner || !w.owner->gameObject()->activeInHierarchy())) continue;
      Resume(i);
      break;  // one awaiter per routine
    }
    return;
  }
  if (p.pendingChild) {
    Routine* child = p.pendingChild;
    p.pendingChild = nullptr;
    Ref<Component> owner;
    bool owned = false;
    std::string tag = "DEFAULT";
    for (auto& e : entries_)
      if (e.h == h) {
        owner = e.owner;
        owned = e.owned;
        tag = e.tag;
      }
    Entry ce{nextId_++, child->release(), owner, owned, tag};
    uint64_t cid = ce.id;
    p.wait = WaitKind::Routine;
    p.waitOn = cid;
    entries_.push_back(std::move(ce));
    Resume(entries_.size() - 1);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  if (!h.id) return false;
  for (auto& e : entries_)
    if (e.id == h.id) return !e.done;
  return false;
}

bool RoutineScheduler::Ready(Entry& e, bool endOfFrame) const {
  auto& p = e.h.promise();
  if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
  switch (p.wait) {
    case WaitKind::None: return true;
    case WaitKind::Seconds: return double(world_->time()) + 1e-6 >= p.until;
    case WaitKind::RealSeconds: return double(world_->unscaledTime()) + 1e-6 >= p.until;
    case WaitKind::NextFrame: return world_->frameCount() > p.waitFrame;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Until: return !p.pred || p.pred();
    case WaitKind::Routine: return !IsRunning({p.waitOn});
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
      // Disabled (not inactive) components keep their routines, like the engines we follow.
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
  if (ticking_) return;
  for (auto& e : entries_)
    if (e.done && e.h) {
      e.h.destroy();
      e.h = {};
    }
  std::erase_if(entries_, [](const Entry& e) { return !e.h; });
}

void RoutineScheduler::Stop(RoutineHandle h) {
  for (auto& e : entries_)
    if (e.id == h.id) e.done = true;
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
void RoutineScheduler::StopOwnedBy(const Component* owner) {
  for (auto& e : entries_)
    if (e.owned && (e.owner.get() == owner || !e.owner)) e.done = true;
}
void RoutineScheduler::StopInactive() {
  for (auto& e : entries_) {
    if (!e.owned || e.done) continue;
    Component* c = e.owner.get();
    if (!c || !c->gameObject()->activeInHierarchy()) e.done = true;
  }
}

RoutineHandle Routines::StartGlobal(Routine r, const std::string& tag) { return World::Get().routines().Start(std::move(r), nullptr, tag); }
void Routines::Stop(RoutineHandle h) { World::Get().routines().Stop(h); }
int Routines::StopTag(const std::string& tag) { return World::Get().routines().StopTag(tag); }
bool Routines::IsRunning(RoutineHandle h) { return World::Get().routines().IsRunning(h); }

}  // namespace zs
