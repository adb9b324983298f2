#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/content/fields.h"
#include "platform/content/loader.h"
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
  // from_chars, not sscanf: an index too large for its type is refused instead of undefined.
  unsigned idx = 0, gen = 0;
  const char* end = path.data() + path.size();
  auto a = std::from_chars(path.data() + 4, end, idx);
  if (a.ec != std::errc() || a.ptr == end || *a.ptr != ':') return nullptr;
  auto b = std::from_chars(a.ptr + 1, end, gen);
  if (b.ec != std::errc() || b.ptr != end) return nullptr;
  Object* o = detail::HandleTable::Get().Lookup(idx, gen);
  if (!o || !o->IsAlive()) return nullptr;
  auto it = remap.find(o);
  return it != remap.end() ? it->second : o;
}

namespace {
// A name a path can spell: one non-empty segment.
bool PathName(const std::string& n) { return !n.empty() && n.find('/') == std::string::npos; }
// Every segment between slashes is non-empty (no "", "A/", "/A", "A//B"), and not "." (a
// template's own root).
bool PlainPath(const std::string& p) {
  return !p.empty() && p != "." && p.front() != '/' && p.back() != '/' && p.find("//") == std::string::npos;
}
}  // namespace

void ReadContext::IndexPaths() {
  fromRoot_.clear();
  belowRoot_.clear();
  // Preorder with children in order, skipping the dead as Transform::Find does: the first
  // object stored for a path is the one the walk would find first. emplace keeps the first.
  auto walk = [&](auto& self, Transform* t, const std::string& fromRoot, const std::string& below) -> void {
    for (Transform* c : t->children()) {
      GameObject* go = c->gameObject();
      if (!go->IsAlive() || !PathName(go->name())) continue;
      std::string b = below.empty() ? go->name() : below + "/" + go->name();
      std::string f = fromRoot.empty() ? std::string() : fromRoot + "/" + go->name();
      belowRoot_.emplace(b, go);
      if (!f.empty()) fromRoot_.emplace(f, go);
      self(self, c, f, b);
    }
  };
  auto indexRoot = [&](GameObject* r) {
    if (!r) return;
    std::string name = PathName(r->name()) ? r->name() : std::string();
    if (!name.empty()) fromRoot_.emplace(name, r);
    walk(walk, r->transform(), name, "");
  };
  if (root)
    indexRoot(root);
  else
    for (GameObject* r : roots) indexRoot(r);
  indexed_ = true;
}

GameObject* ReadContext::ResolveObject(const std::string& path) const {
  if (path.rfind("#id:", 0) == 0) {
    Object* o = ResolveHandle(path);
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
  }
  // Odd paths ("", ".", "A/", "A//B") keep the walk's own answers.
  if (!indexed_ || !PlainPath(path)) return WalkToObject(path);
  for (auto* index : {&fromRoot_, &belowRoot_}) {
    auto it = index->find(path);
    if (it == index->end()) continue;
    // Destroyed since indexing: the walk knows the tree as it is now.
    return it->second->IsAlive() ? it->second : WalkToObject(path);
  }
  return nullptr;
}

GameObject* ReadContext::WalkToObject(const std::string& path) const {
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

namespace {

// Shortest text that reads back as the same double: "1e+20", "2.5", "2147483648".
std::string NumberText(double x) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

enum class Floats { Ok, WrongKind, Refused };

// Reads 2 to 4 numbers (an array, or an object with x/y/z/w keys). A number outside the float
// range is reported (once for the value) and nothing is written.
Floats ReadFloats(const Value& v, float* out, size_t minN, size_t maxN, ReadContext& ctx) {
  const char* keys[] = {"x", "y", "z", "w"};
  const Value* items[4] = {};
  if (v.isArray()) {
    if (v.size() < minN || v.size() > maxN) return Floats::WrongKind;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].isNumber()) return Floats::WrongKind;
      items[i] = &v[i];
    }
  } else if (v.isObject()) {
    for (size_t i = 0; i < maxN; ++i)
      if (const Value* e = v.find(keys[i]); e && e->isNumber()) items[i] = e;
  } else {
    return Floats::WrongKind;
  }
  for (size_t i = 0; i < maxN; ++i)
    if (items[i] && !detail::CheckRealNumber(items[i]->asNumber(), true, ctx)) return Floats::Refused;
  for (size_t i = 0; i < maxN; ++i)
    if (items[i]) out[i] = float(items[i]->asNumber());
  return Floats::Ok;
}

}  // namespace

namespace detail {

bool CheckWholeNumber(double x, bool isSigned, int bits, ReadContext& ctx) {
  // Both bounds are powers of two, so they are exact doubles for every width up to 64 bits.
  const double top = std::ldexp(1.0, isSigned ? bits - 1 : bits);  // first value past the range
  const double bottom = isSigned ? -top : 0.0;
  if (std::isfinite(x) && x == std::floor(x) && x >= bottom && x < top) return true;
  std::string range = bits > 32
                          ? (isSigned ? "-2^" + std::to_string(bits - 1) + " to 2^" + std::to_string(bits - 1) + "-1"
                                      : "0 to 2^" + std::to_string(bits) + "-1")
                          : std::to_string((long long)bottom) + " to " + std::to_string((long long)(top - 1));
  ctx.Error("the number " + NumberText(x) + " is not a whole number from " + range);
  return false;
}

bool CheckRealNumber(double x, bool single, ReadContext& ctx) {
  if (std::isfinite(x) && (!single || std::fabs(x) <= double(FLT_MAX))) return true;
  ctx.Error("the number " + NumberText(x) + " is out of range");
  return false;
}

bool CheckEnumNumber(double x, const std::string_view* names, int count, ReadContext& ctx) {
  if (std::isfinite(x) && x == std::floor(x) && x >= 0 && x < count && !names[size_t(x)].empty()) return true;
  std::string list;
  int listed = 0;
  for (int i = 0; i < count && listed < 12; ++i) {
    if (names[i].empty()) continue;
    list += (listed++ ? ", " : "") + std::to_string(i) + " " + std::string(names[i]);
  }
  if (listed < count && listed == 12) list += ", ...";
  ctx.Error("the number " + NumberText(x) + " is not a value of this enumeration (" + list + ")");
  return false;
}

}  // namespace detail

bool CheckAssetPath(const std::string& path, ReadContext& ctx) {
  std::string why;
  if (field_rules::AssetPath(path, why)) return true;
  ctx.Error(why);
  return false;
}

namespace field_rules {

bool Positive(const float& x, std::string& why) {
  if (std::isfinite(x) && x > 0) return true;
  why = "must be above 0 (is " + NumberText(x) + ")";
  return false;
}

bool AssetPath(const std::string& path, std::string& why) {
  if (path.empty() || IsSafeRelativePath(path)) return true;
  why = "\"" + path +
        "\" is not a path inside the assets folder (\"..\", \".\", empty names, \"\\\" and a leading \"/\" are "
        "refused); nothing is read";
  return false;
}

}  // namespace field_rules

bool FieldCodec<Vec2>::Read(const Value& v, Vec2& out, ReadContext& ctx) {
  float f[2] = {out.x, out.y};
  Floats r = ReadFloats(v, f, 2, 2, ctx);
  if (r != Floats::Ok) return r == Floats::Refused;
  out = {f[0], f[1]};
  return true;
}
Value FieldCodec<Vec2>::Write(const Vec2& x, const WriteContext&) {
  Value a = Value::Array();
  a.push(x.x);
  a.push(x.y);
  return a;
}
bool FieldCodec<Vec3>::Read(const Value& v, Vec3& out, ReadContext& ctx) {
  float f[3] = {out.x, out.y, 0};
  Floats r = ReadFloats(v, f, 2, 3, ctx);
  if (r != Floats::Ok) return r == Floats::Refused;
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
bool FieldCodec<Color>::Read(const Value& v, Color& out, ReadContext& ctx) {
  if (v.isString()) {
    const std::string& s = v.asString();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      // Exactly two hex digits each: no sign, no spaces.
      auto r = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, c[i], 16);
      if (r.ec != std::errc() || r.ptr != s.data() + 3 + i * 2) return false;
    }
    out = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f};
    return true;
  }
  float f[4] = {1, 1, 1, 1};
  if (!v.isArray()) return false;
  Floats r = ReadFloats(v, f, 3, 4, ctx);
  if (r != Floats::Ok) return r == Floats::Refused;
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
