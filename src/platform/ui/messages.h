// Methods reachable by name: animation events and the click handlers that content binds to
// buttons name a method, and the method runs on the first component of the target object that
// registered it. Registration is one line beside the component, at start-up:
//
//   static const bool reg = zs::Messages::Register<CSceneTransitionEvent>(
//       "OnCompleteTransition", &CSceneTransitionEvent::OnCompleteTransition);
//
// Handlers take nothing, a string, a float or an int (the argument an event or a click carries).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace zs {

/// The argument a message carries (all three are set; the handler takes the one it wants).
struct MessageArg {
  std::string s;
  float f = 0;
  int i = 0;
};

class Messages {
 public:
  using Handler = std::function<bool(Component*, const MessageArg&)>;  ///< false: wrong type

  template <class T>
  static bool Register(const std::string& name, void (T::*m)()) {
    return Add(name, &IsA<T>, [m](Component* c, const MessageArg&) { return Call<T>(c, [&](T* t) { (t->*m)(); }); });
  }
  template <class T>
  static bool Register(const std::string& name, void (T::*m)(const std::string&)) {
    return Add(name, &IsA<T>,
               [m](Component* c, const MessageArg& a) { return Call<T>(c, [&](T* t) { (t->*m)(a.s); }); });
  }
  template <class T>
  static bool Register(const std::string& name, void (T::*m)(std::string)) {
    return Add(name, &IsA<T>,
               [m](Component* c, const MessageArg& a) { return Call<T>(c, [&](T* t) { (t->*m)(a.s); }); });
  }
  template <class T>
  static bool Register(const std::string& name, void (T::*m)(float)) {
    return Add(name, &IsA<T>,
               [m](Component* c, const MessageArg& a) { return Call<T>(c, [&](T* t) { (t->*m)(a.f); }); });
  }
  template <class T>
  static bool Register(const std::string& name, void (T::*m)(int)) {
    return Add(name, &IsA<T>,
               [m](Component* c, const MessageArg& a) { return Call<T>(c, [&](T* t) { (t->*m)(a.i); }); });
  }

  /// Runs `name` on the first live component (enabled or not) of `target` that has it. False when no
  /// component has it (the caller decides whether that deserves a warning).
  static bool Send(GameObject* target, const std::string& name, const MessageArg& arg = {});
  /// True when some type registered `name`.
  static bool Known(const std::string& name);
  /// True when `c` is of a type that registered `name` (nothing runs; the content check asks).
  static bool Handles(const Component* c, const std::string& name);

 private:
  template <class T, class F>
  static bool Call(Component* c, F&& f) {
    T* t = dynamic_cast<T*>(c);
    if (!t) return false;
    f(t);
    return true;
  }
  using TypeTest = bool (*)(const Component*);
  template <class T>
  static bool IsA(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
  }
  static bool Add(const std::string& name, TypeTest isA, Handler h);
  static std::map<std::string, std::vector<Handler>>& Table();
  static std::map<std::string, std::vector<TypeTest>>& Types();
};

/// The animator's name for the same registry.
using AnimatorEvents = Messages;

}  // namespace zs
