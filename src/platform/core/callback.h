// Lifetime-bound callbacks.
//
// Anything that calls back later (tweens, routines, sound ends, skeleton listeners, HTTP
// completions, button listeners) stores a Callback. A Callback made with an owner is skipped
// silently once that owner is destroyed, so no deferred step ever runs on a dead object.
//
// Two spellings, both explicit, so the risky one is never made by accident:
//   Bind(owner, f)          owned: what a component or object uses for anything touching itself
//   Unowned(f)              runs for as long as it is set: process-wide services, and a test's
//                           own local state; never for a lambda that captures `this` or a pointer
//                           to a component or object
// A bare lambda does not convert to a Callback; nullptr is the empty callback.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/ref.h"

namespace zs {

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT
  /// Unowned: runs as long as it is set (process-wide services and tests only; see Unowned).
  template <class F,
            class = std::enable_if_t<std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Callback>>>
  explicit Callback(F&& f) : fn_(std::forward<F>(f)) {}
  /// Owned: skipped once `owner` is destroyed.
  template <class F>
  Callback(Object* owner, F&& f) : fn_(std::forward<F>(f)), owner_(owner), owned_(owner != nullptr) {}

  /// True when set and its owner (if any) is alive.
  bool IsLive() const { return fn_ && (!owned_ || owner_.get()); }
  explicit operator bool() const { return IsLive(); }
  void operator()(Args... args) const {
    if (IsLive()) fn_(std::forward<Args>(args)...);
  }
  void reset() {
    fn_ = nullptr;
    owner_.reset();
    owned_ = false;
  }
  Object* Owner() const { return owner_.get(); }

 private:
  std::function<void(Args...)> fn_;
  Ref<Object> owner_;
  bool owned_ = false;
};

/// Binds `f` to the lifetime of `owner`: `Bind(this, [this]{ ... })`.
template <class... Args, class F>
Callback<Args...> Bind(Object* owner, F&& f) {
  return Callback<Args...>(owner, std::forward<F>(f));
}

/// Unowned: `f` runs for as long as the callback is set, whatever it captures has become.
/// Only for process-wide services and a test's local state: `Unowned([&] { ++calls; })`,
/// `Unowned<TrackEntry&>([&](TrackEntry&) { ... })`.
template <class... Args, class F>
Callback<Args...> Unowned(F&& f) {
  return Callback<Args...>(std::forward<F>(f));
}

/// Shorthand for a callback without arguments (the game's `Action`).
using Action = Callback<>;

}  // namespace zs
