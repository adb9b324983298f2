// Lifetime-bound callbacks.
//
// Anything that calls back later (tweens, routines, sound ends, skeleton listeners, HTTP
// completions, button listeners) stores a Callback. A Callback made with an owner is skipped
// silently once that owner is destroyed, so no deferred step ever runs on a dead object.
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
  /// Unowned: runs as long as it is set (use for process-wide services only).
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, Callback>>>
  Callback(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT
  /// Owned: skipped once `owner` is destroyed.
  template <class F>
  Callback(Object* owner, F&& f) : fn_(std::forward<F>(f)), owner_(owner), owned_(owner != nullptr) {}

  /// True when set and its owner (if any) is alive.
  bool IsLive() const { return fn_ && (!owned_ || owner_.get()); }
  explicit operator bool() const { return IsLive(); }
  void operator()(Args... args) const {
    if (IsLive()) fn_(std::forward<Args>(args)...);
  }
  void reset() { fn_ = nullptr; owner_.reset(); owned_ = false; }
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

/// Shorthand for a callback without arguments (the game's `Action`).
using Action = Callback<>;

}  // namespace zs
