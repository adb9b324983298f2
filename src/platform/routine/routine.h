// Routines: C++20 coroutines resumed by the world once per frame after Update.
//
//   Routine Blink(Component* self) {
//     co_await WaitForSeconds{0.5f};   // game time (scaled)
//     co_await NextFrame{};
//     co_await Until{[&]{ return ready; }};
//     co_await OtherRoutine();         // runs it, resumes when it ends
//   }
//   StartCoroutine(Blink(this));       // on a component: stops with its object
//   Routines::StartGlobal(Blink(nullptr), "CANBEKILLED");  // outlives scene loads
//
// A routine starts at once and runs until its first suspension, so its first steps happen inside
// the call that starts it. A routine whose owner component is destroyed or whose object is deactivated is
// cancelled: its frame is destroyed without running further.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace zs {

class Component;
class GameObject;
class World;

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Routine };

/// Identifies one running routine; stays valid (reads as not running) after it ends.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;        // seconds deadline (game or real time)
    uint64_t waitFrame = 0;  // frame after which NextFrame resumes
    std::function<bool()> pred;
    uint64_t waitOn = 0;  // routine id awaited
    Routine* pendingChild = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    auto h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return bool(h_); }

  // Awaiting a routine inside another starts it (owned like the parent) and waits for it.
  bool await_ready() const noexcept { return !h_; }
  void await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    parent.promise().pendingChild = this;
    parent.promise().wait = WaitKind::Routine;
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

/// Waits `seconds` of game time (scaled, paused with the game clock).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
/// Waits `seconds` of unscaled time.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
/// Resumes in the routine pass of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
/// Resumes at the end of the current frame (after rendering).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
  void await_resume() const noexcept {}
};
/// Resumes in the first routine pass where `pred()` is true (checked once a frame).
///
/// GCC 12 mishandles objects made inside a co_await expression: an aggregate awaiter copied
/// from a named predicate is destroyed twice, hence the constructor. A lambda with by-value
/// captures written inside the co_await (`co_await Until{[name] {...}}`) is freed wrongly
/// whatever the awaiter does; name the lambda on the line before and pass that.
struct Until {
  Until() = default;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Until>>>
  Until(F&& f) : pred(std::forward<F>(f)) {}  // NOLINT: `Until{[&] { ... }}` reads naturally
  std::function<bool()> pred;
  bool await_ready() const { return pred && pred(); }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::Until;
    h.promise().pred = std::move(pred);
  }
  void await_resume() const noexcept {}
};
/// Resumes once the routine `h` has ended (or at once if it is not running).
struct WaitRoutine {
  RoutineHandle target;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Routine;
    h.promise().waitOn = target.id;
  }
  void await_resume() const noexcept {}
};

/// Runs every routine of one world. Owned by the world; see Routines for the global runner.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(World* w) : world_(w) {}
  ~RoutineScheduler();

  /// Starts `r` owned by `owner` (null: global, never stopped by objects) under `tag`.
  RoutineHandle Start(Routine r, Component* owner, const std::string& tag = "DEFAULT");
  void Stop(RoutineHandle h);
  int StopTag(const std::string& tag);
  void StopOwnedBy(const Component* owner);
  /// Stops routines whose owner is dead, and those owned in `root`'s subtree that are now
  /// inactive (null: only the dead owners'). Called by the world on deactivation.
  void StopInactive(const GameObject* root);
  /// Called when `owner` is destroyed: the next stop call (deactivation or a freed object)
  /// also ends its routines, as the fake-null rule makes them ownerless.
  void OwnerDied(const Component* owner);
  bool IsRunning(RoutineHandle h) const;
  size_t Count() const { return entries_.size(); }
  /// A routine still waiting: for inspection only.
  struct Waiting {
    uint64_t id;
    const Component* owner;  ///< null for global routines
    std::string tag;
    WaitKind wait;
    double until;     ///< deadline in seconds for Seconds / RealSeconds
    uint64_t waitOn;  ///< routine awaited for Routine
  };
  std::vector<Waiting> WaitingRoutines() const;
  /// Destroys every routine frame now (world teardown). Code run by those frames' destructors
  /// may still call the scheduler.
  void Clear();

  /// Resumes routines whose wait is over (the world calls this after Update).
  void Tick();
  /// Resumes routines waiting for the end of the frame.
  void TickEndOfFrame();

 private:
  struct OwnerRoutines {
    std::vector<uint64_t> ids;
    size_t live = 0;  // of the ids, those still in entries_
  };
  struct Entry {
    uint64_t id;
    Routine::Handle h;
    Ref<Component> owner;
    uint64_t ownerKey;  // the owner's InstanceId (0: global), kept after the owner dies
    bool owned;
    std::string tag;
    bool done = false;
    // Routines that suspended awaiting this one (a parent, or WaitRoutine on its handle), so its
    // end wakes one without a search. Entries go stale when a waiter moves on; checked on waking.
    uint64_t waiter = 0;
    std::vector<uint64_t> moreWaiters;
    OwnerRoutines* mine = nullptr;  // its owner's list in byOwner_ (owned routines)
  };
  /// The entry of a routine still held, or null (ended and compacted, or never started).
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  void Push(Entry e);
  bool Ready(Entry& e, bool endOfFrame) const;
  /// Resumes once; handles a child routine started by the resumed code.
  void Resume(size_t index);
  /// After `ended` finished: resumes the first routine (in start order) still waiting for it.
  void WakeWaiter(Entry& ended);
  void Compact();
  /// Ends every routine owned by the component with InstanceId `key`.
  void StopKey(uint64_t key);
  /// Ends the routines of owners that died since the last stop call.
  void StopDied();

  World* world_;
  // In start order, which is id order: routines started earlier resume first in a pass.
  std::vector<Entry> entries_;
  std::unordered_map<uint64_t, size_t> index_;  // id -> position in entries_
  // Owned routine ids by owner key, so stopping one owner's routines (a deactivation, a freed
  // object) touches only its own. Ids of ended routines stay until the list is twice the live
  // count; a list goes with its last routine. Map nodes never move, so entries point at theirs.
  std::unordered_map<uint64_t, OwnerRoutines> byOwner_;
  std::vector<uint64_t> died_;  // keys of owners destroyed since the last stop call
  uint64_t nextId_ = 1;
};

/// The process-wide runner (routines not tied to any object; they survive scene loads).
struct Routines {
  static RoutineHandle StartGlobal(Routine r, const std::string& tag = "DEFAULT");
  static void Stop(RoutineHandle h);
  static int StopTag(const std::string& tag);
  static bool IsRunning(RoutineHandle h);
};

}  // namespace zs
