#include "platform/ui/messages.h"

namespace zs {

std::map<std::string, std::vector<Messages::Handler>>& Messages::Table() {
  static std::map<std::string, std::vector<Handler>> t;
  return t;
}

bool Messages::Add(const std::string& name, Handler h) {
  Table()[name].push_back(std::move(h));
  return true;
}

bool Messages::Known(const std::string& name) { return Table().count(name) != 0; }

bool Messages::Send(GameObject* target, const std::string& name, const MessageArg& arg) {
  if (!target || !target->IsAlive()) return false;
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  // Copy: a handler may destroy components of the target while we look.
  std::vector<Component*> comps;
  for (auto& c : target->components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->IsAlive()) continue;
    for (auto& h : it->second)
      if (h(c, arg)) return true;
  }
  return false;
}

}  // namespace zs
