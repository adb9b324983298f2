#include "platform/content/loader.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/content/fields.h"
#include "platform/log/log.h"

namespace zs {
namespace fs = std::filesystem;

std::optional<Value> ReadJsonFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& m) -> std::optional<Value> {
    if (error) *error = m;
    return std::nullopt;
  };
  ParseLimits limits;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return fail("no such file");
  // Checked before reading, so a huge file is never pulled into memory.
  auto size = fs::file_size(path, ec);
  if (ec) return fail("cannot read the file");
  if (size > limits.maxBytes) return fail("file is larger than " + std::to_string(limits.maxBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the file");
  // Straight into one string of the known size (a stream buffer would copy it twice more).
  std::string text(size_t(size), '\0');
  in.read(text.data(), std::streamsize(size));
  text.resize(size_t(in.gcount()));
  if (in.bad()) return fail("cannot read the file");
  if (in && in.peek() != std::char_traits<char>::eof()) {
    // Grown since it was measured: read the rest; the parser's own cap still applies.
    std::ostringstream rest;
    rest << in.rdbuf();
    text += rest.str();
  }
  return ParseJson(text, error, limits);
}

bool IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  if (path.find('\0') != std::string::npos) return false;
  // Every name between slashes must be a real name: "..", "." and empty names ("a//b", "a/")
  // are refused ("." because some loaders take "./x" as relative to the working folder).
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view name(path.data() + start, end - start);
    if (name.empty() || name == "." || name == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string ScenePath(const World& w, const std::string& name) {
  return w.config().assetsDir + "/scenes/" + name + ".json";
}

namespace {

struct PendingFields {
  Component* component;
  const TypeInfo* type;
  const Value* json;
  std::string where;  // "Object/Path:Type"
  std::string file;   // the file the entry was written in (a template's, inside one)
};

class Builder {
 public:
  Builder(World& w, ReadContext& ctx) : w_(w), ctx_(ctx) {}

  /// Creates the object, its transform and components (fields come later). Roots are made
  /// inactive so nothing awakes while the tree is incomplete; `wantActive` gets the file's flag.
  GameObject* Make(const Value& v, Transform* parent, const std::string& parentPath, bool* wantActive) {
    if (!v.isObject()) {
      ctx_.where = parentPath;
      ctx_.Error("an object entry is not a JSON object");
      return nullptr;
    }
    if (v.has("template")) return MakeFromTemplate(v, parent, parentPath, wantActive);
    std::string name = "GameObject";
    if (const Value* n = v.find("name")) {
      if (n->isString())
        name = n->asString();
      else
        Err(parentPath, "\"name\" is not a string");
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    bool rect = v.has("rect");
    if (rect && v.has("transform")) Err(path, "has both \"transform\" and \"rect\"; \"rect\" is used");

    GameObject* go = w_.CreateObject(name, nullptr, rect);
    bool active = true;
    if (const Value* a = v.find("active")) {
      if (a->isBool())
        active = a->asBool();
      else
        Err(path, "\"active\" is not true or false");
    }
    if (wantActive) {
      go->SetActive(false);
      *wantActive = active;
    }
    if (parent) go->transform()->SetParent(parent, false);
    if (!wantActive) go->SetActive(active);  // under an inactive root: sets the flag only

    for (auto& [key, val] : v.members()) {
      if (key == "name" || key == "active" || key == "components" || key == "children" || key == "transform" ||
          key == "rect" || key == "template" || (!key.empty() && key[0] == '_'))
        continue;
      if (key == "tag") {
        if (val.isString())
          go->tag(val.asString());
        else
          Err(path, "\"tag\" is not a string");
      } else if (key == "layer") {
        ReadLayer(go, val, path);
      } else {
        Err(path, "unknown key \"" + key + "\"");
      }
    }
    if (rect)
      ReadRect(go, v["rect"], path);
    else if (const Value* t = v.find("transform"))
      ReadTransform(go->transform(), *t, path);

    if (const Value* comps = v.find("components")) {
      if (!comps->isArray()) Err(path, "\"components\" is not a list");
      for (const Value& c : comps->items()) AddComponent(go, c, path);
    }
    if (const Value* kids = v.find("children")) {
      if (!kids->isArray()) Err(path, "\"children\" is not a list");
      for (const Value& k : kids->items()) Make(k, go->transform(), path, nullptr);
    }
    return go;
  }

  /// An entry {"template": "UI_Controll", ...overrides} stands for that resource's object tree,
  /// read as if written here, with the entry's own keys (name, active, transform...) on top.
  /// References inside the template are paths from its root, so they hold when the copy keeps
  /// the root's name.
  GameObject* MakeFromTemplate(const Value& v, Transform* parent, const std::string& parentPath, bool* wantActive) {
    const Value& t = v["template"];
    std::string where = parentPath.empty() ? "(root)" : parentPath;
    if (!t.isString() || !IsSafeRelativePath(t.asString())) {
      Err(where, "\"template\" is not a resource path inside the assets folder");
      return nullptr;
    }
    if (templateDepth_ >= 8) {
      Err(where, "templates nest deeper than 8 (a template that includes itself?)");
      return nullptr;
    }
    std::string file = w_.config().assetsDir + "/Resources/" + t.asString() + ".json";
    std::string err;
    auto tree = ReadJsonFile(file, &err);
    if (!tree || !tree->isObject()) {
      Err(where, "template \"" + t.asString() + "\": " + (tree ? std::string("not an object tree") : err));
      return nullptr;
    }
    // The Value tree must outlive Finish (pending fields point into it).
    templates_.push_back(std::make_unique<Value>(std::move(*tree)));
    Value& merged = *templates_.back();
    for (auto& [key, val] : v.members())
      if (key != "template") merged.set(key, val);
    // Mistakes inside the template name its file as well as the one that placed it.
    const std::string outer = ctx_.file;
    ctx_.file = outer + " > Resources/" + t.asString() + ".json";
    ++templateDepth_;
    GameObject* go = Make(merged, parent, parentPath, wantActive);
    --templateDepth_;
    ctx_.file = outer;
    return go;
  }

  /// Reads every component's fields, then resolves references (all objects exist by now).
  void Finish() {
    const std::string file = ctx_.file;
    for (auto& p : pending_) {
      ctx_.file = p.file;
      for (auto& [key, val] : p.json->members()) {
        if (key == "type" || key == "enabled" || (!key.empty() && key[0] == '_')) continue;
        ctx_.where = p.where + "." + key;
        const FieldDesc* f = p.type->Field(key);
        if (!f) {
          ctx_.Error("unknown field \"" + key + "\"");
          continue;
        }
        if (!f->read(*p.component, val, ctx_)) ctx_.Error("the value has the wrong kind for this field");
      }
    }
    ctx_.file = file;
    // Every object exists now: one index makes each reference a lookup, not a walk of the tree.
    ctx_.IndexPaths();
    // Fixups may not add more fixups, but index in case one does.
    for (size_t i = 0; i < ctx_.deferred.size(); ++i) ctx_.deferred[i]();
    ctx_.deferred.clear();
    ctx_.where.clear();
  }

 private:
  std::vector<std::unique_ptr<Value>> templates_;
  int templateDepth_ = 0;

  void Err(const std::string& where, const std::string& msg) {
    ctx_.where = where;
    ctx_.Error(msg);
  }

  void AddComponent(GameObject* go, const Value& c, const std::string& path) {
    if (!c.isObject() || !c["type"].isString()) {
      Err(path, "a component entry has no \"type\"");
      return;
    }
    const std::string& type = c["type"].asString();
    const TypeInfo* ti = ComponentRegistry::Get().Find(type);
    if (!ti || !ti->create) {
      Err(path, "unknown component type \"" + type + "\"");
      return;
    }
    Component* comp = go->AddComponentByName(type);
    if (!comp) return;
    if (const Value* e = c.find("enabled")) {
      if (e->isBool())
        comp->enabled(e->asBool());
      else
        Err(path + ":" + type, "\"enabled\" is not true or false");
    }
    pending_.push_back({comp, ti, &c, path + ":" + type, ctx_.file});
  }

  void ReadLayer(GameObject* go, const Value& v, const std::string& path) {
    if (v.isString()) {
      int l = Layers::NameToLayer(v.asString());
      if (l < 0)
        Err(path, "unknown layer \"" + v.asString() + "\"");
      else
        go->layer(l);
    } else if (v.isNumber() && v.asNumber() >= 0 && v.asNumber() < 32 && v.asNumber() == int(v.asNumber())) {
      go->layer(int(v.asNumber()));
    } else {
      Err(path, "\"layer\" is neither a layer name nor a number 0-31");
    }
  }

  /// Rotation: a z angle in degrees, or [x, y, z]. Scale: one uniform number, or [x, y(, z)].
  /// Like the field codecs, a number outside the float range is reported and nothing is set:
  /// these answer false for a value of the wrong kind and leave `*set` false after a report.
  bool ReadRot(const Value& v, Vec3& out, bool* set) {
    *set = false;
    if (v.isNumber()) {
      if (detail::CheckRealNumber(v.asNumber(), true, ctx_)) {
        out = {0, 0, float(v.asNumber())};
        *set = true;
      }
      return true;
    }
    return ReadVec(v, out, set);
  }
  bool ReadScale(const Value& v, Vec3& out, bool* set) {
    *set = false;
    if (v.isNumber()) {
      if (!detail::CheckRealNumber(v.asNumber(), true, ctx_)) return true;
      float s = float(v.asNumber());
      out = {s, s, s};
      *set = true;
      return true;
    }
    Vec3 s{1, 1, 1};
    if (!ReadVec(v, s, set)) return false;
    if (v.isArray() && v.size() == 2) s.z = 1;
    if (*set) out = s;
    return true;
  }
  template <class V>
  bool ReadVec(const Value& v, V& out, bool* set) {
    const int before = ctx_.errors;
    V tmp = out;
    *set = false;
    if (!FieldCodec<V>::Read(v, tmp, ctx_)) return false;
    if (ctx_.errors == before) {
      out = tmp;
      *set = true;
    }
    return true;
  }

  void ReadTransform(Transform* t, const Value& v, const std::string& path) {
    if (!v.isObject()) return Err(path, "\"transform\" is not an object");
    for (auto& [key, val] : v.members()) {
      Vec3 x = key == "scale" ? Vec3::One() : Vec3{};
      bool ok = true, set = false;
      ctx_.where = path + ":transform." + key;  // names the key in a refused number's error
      if (key == "pos") {
        ok = ReadVec(val, x, &set);
        if (set) t->localPosition(x);
      } else if (key == "rot") {
        ok = ReadRot(val, x, &set);
        if (set) t->localEulerAngles(x);
      } else if (key == "scale") {
        ok = ReadScale(val, x, &set);
        if (set) t->localScale(x);
      } else {
        Err(path, "unknown transform key \"" + key + "\"");
        continue;
      }
      if (!ok) Err(path, "transform \"" + key + "\" has the wrong kind");
    }
  }

  void ReadRect(GameObject* go, const Value& v, const std::string& path) {
    RectTransform* rt = go->rectTransform();
    if (!v.isObject()) return Err(path, "\"rect\" is not an object");
    Vec2 pos = rt->anchoredPosition();
    for (auto& [key, val] : v.members()) {
      Vec2 a;
      Vec3 x;
      bool ok = true, set = false;
      ctx_.where = path + ":rect." + key;
      if (key == "anchorMin") {
        ok = ReadVec(val, a, &set);
        if (set) rt->anchorMin(a);
      } else if (key == "anchorMax") {
        ok = ReadVec(val, a, &set);
        if (set) rt->anchorMax(a);
      } else if (key == "pivot") {
        ok = ReadVec(val, a, &set);
        if (set) rt->pivot(a);
      } else if (key == "size") {
        ok = ReadVec(val, a, &set);
        if (set) rt->sizeDelta(a);
      } else if (key == "pos") {
        x = Vec3(pos);
        ok = ReadVec(val, x, &set);
        if (set) pos = x.xy();
      } else if (key == "rot") {
        ok = ReadRot(val, x, &set);
        if (set) rt->localEulerAngles(x);
      } else if (key == "scale") {
        ok = ReadScale(val, x, &set);
        if (set) rt->localScale(x);
      } else {
        Err(path, "unknown rect key \"" + key + "\"");
        continue;
      }
      if (!ok) Err(path, "rect \"" + key + "\" has the wrong kind");
    }
    rt->anchoredPosition(pos);  // last, so it is placed against the final anchors and pivot
  }

  World& w_;
  ReadContext& ctx_;
  std::vector<PendingFields> pending_;
};

}  // namespace

BuildResult BuildTree(World& w, const Value& tree, const std::string& file, Transform* parent, bool activate) {
  BuildResult r;
  ReadContext ctx(&w, file);
  Builder b(w, ctx);
  bool wantActive = true;
  GameObject* root = b.Make(tree, parent, "", &wantActive);
  if (!root) {
    r.errors = ctx.errors;
    r.messages = std::move(ctx.messages);
    return r;
  }
  ctx.root = root;
  b.Finish();
  if (activate && wantActive) GameObject::ActivateTogether({root});
  r.ok = true;
  r.errors = ctx.errors;
  r.messages = std::move(ctx.messages);
  r.roots.push_back(root);
  return r;
}

std::optional<Value> ReadSceneFile(const std::string& file, std::string* error) {
  auto fail = [&](const std::string& msg) -> std::optional<Value> {
    if (error) *error = file + ": " + msg;
    return std::nullopt;
  };
  std::string err;
  auto doc = ReadJsonFile(file, &err);
  if (!doc) return fail(err);
  const Value* objects = doc->isObject() ? doc->find("objects") : nullptr;
  if (!objects || !objects->isArray()) return fail("not a scene file (expected {\"scene\": name, \"objects\": [...]})");
  for (const Value& o : objects->items())
    if (!o.isObject()) return fail("not a scene file (an entry of \"objects\" is not an object)");
  return doc;
}

BuildResult BuildScene(World& w, const Value& doc, const std::string& file, bool activate) {
  BuildResult r;
  const Value* objects = doc.isObject() ? doc.find("objects") : nullptr;
  if (!objects || !objects->isArray()) {
    r.messages.push_back(file + ": not a scene file (expected {\"scene\": name, \"objects\": [...]})");
    Log::Error(r.messages.back());
    r.errors = 1;
    return r;
  }
  ReadContext ctx(&w, file);
  Builder b(w, ctx);
  std::vector<char> wantActive;
  for (const Value& o : objects->items()) {
    bool on = true;
    if (GameObject* go = b.Make(o, nullptr, "", &on)) {
      ctx.roots.push_back(go);
      wantActive.push_back(on);
    }
  }
  b.Finish();
  if (activate) {
    std::vector<GameObject*> turnOn;
    for (size_t i = 0; i < ctx.roots.size(); ++i)
      if (wantActive[i]) turnOn.push_back(ctx.roots[i]);
    GameObject::ActivateTogether(turnOn);
  }
  r.ok = true;
  r.errors = ctx.errors;
  r.messages = std::move(ctx.messages);
  r.roots = ctx.roots;
  return r;
}

BuildResult BuildSceneFile(World& w, const std::string& file, bool activate) {
  std::string err;
  auto doc = ReadSceneFile(file, &err);
  if (!doc) {
    BuildResult r;
    r.messages.push_back(err);
    Log::Error(err);
    r.errors = 1;
    return r;
  }
  return BuildScene(w, *doc, file, activate);
}

namespace {

// ---- copying live objects ----
struct CloneJob {
  GameObject* src;
  GameObject* copy;
};

GameObject* CopyObject(World& w, GameObject* src, Transform* parent, ReadContext& ctx, std::vector<CloneJob>& jobs) {
  bool rect = src->rectTransform() != nullptr;
  GameObject* go = w.CreateObject(src->name(), nullptr, rect);
  if (!parent)
    go->SetActive(false);  // the copy's root stays inactive until the tree is complete
  else
    go->transform()->SetParent(parent, false);
  if (parent) go->SetActive(src->activeSelf());
  go->tag(src->tag());
  go->layer(src->layer());
  Transform* st = src->transform();
  Transform* t = go->transform();
  if (rect) {
    RectTransform* sr = src->rectTransform();
    RectTransform* r = go->rectTransform();
    r->anchorMin(sr->anchorMin());
    r->anchorMax(sr->anchorMax());
    r->pivot(sr->pivot());
    r->sizeDelta(sr->sizeDelta());
    r->anchoredPosition(sr->anchoredPosition());
    Vec3 lp = sr->localPosition();
    if (lp.z != r->localPosition().z) r->localPosition({r->localPosition().x, r->localPosition().y, lp.z});
  } else {
    t->localPosition(st->localPosition());
  }
  t->localEulerAngles(st->localEulerAngles());
  t->localScale(st->localScale());
  ctx.remap[src] = go;
  ctx.remap[st] = t;
  jobs.push_back({src, go});
  for (auto& c : src->components()) {
    if (!c->IsAlive() || c.get() == st) continue;
    // typeid of a named reference: nothing in its operand runs (a call there would).
    const Component& comp = *c;
    const TypeInfo* ti = ComponentRegistry::Get().Find(std::type_index(typeid(comp)));
    if (!ti || !ti->create) {
      ctx.where = src->Path();
      ctx.Error("component type " + std::string(typeid(comp).name()) + " is not registered; it is not copied");
      continue;
    }
    Component* copy = go->AddComponentByName(ti->name);
    if (!copy) continue;
    copy->enabled(c->enabled());
    ctx.remap[c.get()] = copy;
  }
  for (Transform* ch : st->children())
    if (ch->gameObject()->IsAlive()) CopyObject(w, ch->gameObject(), t, ctx, jobs);
  return go;
}

}  // namespace

GameObject* CloneTree(World& w, GameObject* src, Transform* parent) {
  if (!src || !src->IsAlive()) return nullptr;
  ReadContext ctx(&w, "instantiate");
  std::vector<CloneJob> jobs;
  GameObject* root = CopyObject(w, src, nullptr, ctx, jobs);
  ctx.root = root;
  WriteContext wc;
  wc.root = src;
  wc.exact = true;
  for (auto& job : jobs) {
    for (auto& c : job.src->components()) {
      auto it = ctx.remap.find(c.get());
      if (it == ctx.remap.end() || c.get() == job.src->transform()) continue;
      Component* copy = static_cast<Component*>(it->second);
      const Component& comp = *c;
      const TypeInfo* ti = ComponentRegistry::Get().Find(std::type_index(typeid(comp)));
      for (const FieldDesc& f : ti->fields) {
        ctx.where = job.src->Path() + ":" + ti->name + "." + f.name;
        if (!f.read(*copy, f.write(*c, wc), ctx)) ctx.Error("the field could not be copied");
      }
    }
  }
  for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
  ctx.deferred.clear();
  if (parent) {
    root->transform()->SetParent(parent, false);
  } else if (src->transform()->parent()) {
    // At the top of the scene the copy stands where the source stands in the world.
    root->transform()->position(src->transform()->position());
    root->transform()->eulerAngles(src->transform()->eulerAngles());
  }
  if (src->activeSelf()) GameObject::ActivateTogether({root});
  return root;
}

void InstallContentHooks(World& w) {
  w.sceneExists = [](const World& world, const std::string& name) {
    std::error_code ec;
    return IsSafeRelativePath(name) && fs::is_regular_file(ScenePath(world, name), ec);
  };
  // The file is read and checked here, before the world unloads its current scene; the
  // builder then makes the objects from the document already parsed.
  w.sceneReader = [](World& world, const std::string& name, std::string& why) -> World::SceneBuild {
    if (!IsSafeRelativePath(name)) {
      why = "not a valid scene name";
      return {};
    }
    std::string file = ScenePath(world, name);
    auto doc = ReadSceneFile(file, &why);
    if (!doc) return {};
    auto parsed = std::make_shared<const Value>(std::move(*doc));
    return [parsed, file](World& into) { return BuildScene(into, *parsed, file).ok; };
  };
  w.cloner = [](World& world, GameObject* src, Transform* parent) { return CloneTree(world, src, parent); };
}

}  // namespace zs
