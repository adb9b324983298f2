/*
 * Delivers named messages to the components of an object. Add stores a handler and a type test
 * under a name; Send offers the message to the handlers, while Handles uses only the type tests,
 * so it can answer without running anything.
 */
#include "platform/ui/messages.h"

namespace zs {

std::map<std::string, std::vector<Messages::Handler>>& Messages::Table() {
  // Built on the first call, so Add also works while other files' statics are still being
  // initialised.
  static std::map<std::string, std::vector<Handler>> t;
  return t;
}

std::map<std::string, std::vector<Messages::TypeTest>>& Messages::Types() {
  static std::map<std::string, std::vector<TypeTest>> t;
  return t;
}

bool Messages::Add(const std::string& name, TypeTest isA, Handler h) {
  Table()[name].push_back(std::move(h));
  Types()[name].push_back(isA);
  return true;
}

bool Messages::Known(const std::string& name) { return Table().count(name) != 0; }

bool Messages::Handles(const Component* c, const std::string& name) {
  auto it = Types().find(name);
  if (!c || it == Types().end()) return false;
  for (TypeTest isA : it->second)
    if (isA(c)) return true;
  return false;
}

bool Messages::Send(GameObject* target, const std::string& name, const MessageArg& arg) {
  if (!target || !target->IsAlive()) return false;
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  // Copy: a handler may destroy components of the target while we look.
  std::vector<Component*> comps;
  for (auto& c : target->components()) comps.push_back(c.get());
  for (Component* c : comps) {
    // An earlier handler may have destroyed this component.
    if (!c->IsAlive()) continue;
    // The first handler to return true ends the delivery, so component order and then registration
    // order decide who gets it.
    for (auto& h : it->second)
      if (h(c, arg)) return true;
  }
  return false;
}

}  // namespace zs
