#include "platform/content/fields.h"

#include <cstdio>

#include "platform/core/world.h"
#include "platform/log/log.h"

namespace zs {

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry r;
  return r;
}
bool ComponentRegistry::Add(TypeInfo t) {
  auto p = std::make_unique<TypeInfo>(std::move(t));
  byType_[p->type] = p.get();
  byName_[p->name] = std::move(p);
  return true;
}
const TypeInfo* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}
const TypeInfo* ComponentRegistry::Find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}
std::vector<const TypeInfo*> ComponentRegistry::All() const {
  std::vector<const TypeInfo*> v;
  for (auto& [k, t] : byName_) v.push_back(t.get());
  return v;
}

void ReadContext::Error(const std::string& msg) {
  ++errors;
  messages.push_back(file + ": " + (where.empty() ? "" : where + ": ") + msg);
  Log::Error(messages.back());
}

Object* ReadContext::ResolveHandle(const std::string& path) const {
  if (path.rfind("#id:", 0) != 0) return nullptr;
  unsigned idx = 0, gen = 0;
  if (std::sscanf(path.c_str() + 4, "%u:%u", &idx, &gen) != 2) return nullptr;
  Object* o = detail::HandleTable::Get().Lookup(idx, gen);
  if (!o || !o->IsAlive()) return nullptr;
  auto it = remap.find(o);
  return it != remap.end() ? it->second : o;
}

GameObject* ReadContext::ResolveObject(const std::string& path) const {
  if (path.rfind("#id:", 0) == 0) {
    Object* o = ResolveHandle(path);
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
  }
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  auto tryRoot = [&](GameObject* r) -> GameObject* {
    if (!r || r->name() != head) return nullptr;
    if (rest.empty()) return r;
    Transform* t = r->transform()->Find(rest);
    return t ? t->gameObject() : nullptr;
  };
  if (root) {
    if (GameObject* g = tryRoot(root)) return g;
    // Paths inside a template may omit the root's own name.
    if (Transform* t = root->transform()->Find(path)) return t->gameObject();
    if (path == "." || path.empty()) return root;
    return nullptr;
  }
  for (GameObject* r : roots)
    if (GameObject* g = tryRoot(r)) return g;
  // A template placed in a scene may name its objects from below its root ("Lid" for "Box/Lid").
  for (GameObject* r : roots)
    if (Transform* t = r->transform()->Find(path)) return t->gameObject();
  return nullptr;
}

std::string WriteContext::EncodeRef(const Object* o) const {
  const GameObject* go = dynamic_cast<const GameObject*>(o);
  if (!go)
    if (auto* c = dynamic_cast<const Component*>(o)) go = c->gameObject();
  if (go && root && !exact && go->transform()->IsChildOf(root->transform())) {
    // Path relative to the root, with the root's own name first.
    std::string p = go->name();
    for (const Transform* t = go->transform()->parent(); t && go != root; t = t->parent()) {
      if (t == root->transform()) {
        p = root->name() + "/" + p;
        break;
      }
      p = t->gameObject()->name() + "/" + p;
    }
    if (go == root) p = root->name();
    return p;
  }
  // Components keep their own handle, so the exact one is found again.
  const Object* target = o;
  return "#id:" + std::to_string(target->HandleIndex()) + ":" + std::to_string(target->HandleGen());
}

static bool ReadFloats(const Value& v, float* out, size_t minN, size_t maxN) {
  if (v.isArray()) {
    if (v.size() < minN || v.size() > maxN) return false;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].isNumber()) return false;
      out[i] = float(v[i].asNumber());
    }
    return true;
  }
  if (v.isObject()) {
    const char* keys[] = {"x", "y", "z", "w"};
    for (size_t i = 0; i < maxN; ++i)
      if (const Value* e = v.find(keys[i]); e && e->isNumber()) out[i] = float(e->asNumber());
    return true;
  }
  return false;
}

bool FieldCodec<Vec2>::Read(const Value& v, Vec2& out, ReadContext&) {
  float f[2] = {out.x, out.y};
  if (!ReadFloats(v, f, 2, 2)) return false;
  out = {f[0], f[1]};
  return true;
}
Value FieldCodec<Vec2>::Write(const Vec2& x, const WriteContext&) {
  Value a = Value::Array();
  a.push(x.x);
  a.push(x.y);
  return a;
}
bool FieldCodec<Vec3>::Read(const Value& v, Vec3& out, ReadContext&) {
  float f[3] = {out.x, out.y, 0};
  if (!ReadFloats(v, f, 2, 3)) return false;
  out = {f[0], f[1], v.isArray() && v.size() == 2 ? 0.f : f[2]};
  return true;
}
Value FieldCodec<Vec3>::Write(const Vec3& x, const WriteContext&) {
  Value a = Value::Array();
  a.push(x.x);
  a.push(x.y);
  a.push(x.z);
  return a;
}
bool FieldCodec<Color>::Read(const Value& v, Color& out, ReadContext&) {
  if (v.isString()) {
    const std::string& s = v.asString();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &c[i]) != 1) return false;
    }
    out = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f};
    return true;
  }
  float f[4] = {1, 1, 1, 1};
  if (!v.isArray() || !ReadFloats(v, f, 3, 4)) return false;
  out = {f[0], f[1], f[2], v.size() == 4 ? f[3] : 1.f};
  return true;
}
Value FieldCodec<Color>::Write(const Color& x, const WriteContext&) {
  Value a = Value::Array();
  a.push(x.r);
  a.push(x.g);
  a.push(x.b);
  a.push(x.a);
  return a;
}

}  // namespace zs
