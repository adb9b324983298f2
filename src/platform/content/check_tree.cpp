/*
 * Turns a parsed scene or template document into a tree of named nodes and answers path and
 * component lookups on it. MakeTree passes the root entries to TreeMaker, which fetches templates
 * through TemplateCache, merges overrides into a copy, and records for each node where its content
 * comes from. Component entries are kept as pointers into the document or into merged values owned
 * by the tree's `keep`, so the document has to outlive the tree.
 */
#include "platform/content/check_internal.h"
#include "platform/content/loader.h"

namespace zs::content_check {

// Tries same-named siblings in order and backs out of a dead end: for "A/B" with two children A of
// which only the second holds B, the first recursion returns null and the loop goes on.
Node* Node::Find(const std::string& childPath) const {
  size_t slash = childPath.find('/');
  std::string head = childPath.substr(0, slash);
  for (auto& c : children) {
    if (c->name != head) continue;
    if (slash == std::string::npos) return c.get();
    if (Node* r = c->Find(childPath.substr(slash + 1))) return r;
  }
  return nullptr;
}

const Node::Comp* Node::Component(const std::string& type) const {
  for (auto& c : comps)
    if (c.type == type) return &c;
  return nullptr;
}

// Tests the '|'-separated names as alternatives: "A|B" tests "A" (from 0, bar 1), then "B" (from
// 2, bar 3), and stops at from 4.
bool Node::HasComponent(const std::string& types) const {
  for (size_t from = 0; from <= types.size();) {
    size_t bar = types.find('|', from);
    if (bar == std::string::npos) bar = types.size();
    if (Component(types.substr(from, bar - from))) return true;
    from = bar + 1;
  }
  return false;
}

Node* FileTree::AtPath(const std::string& path) const {
  Node* found = nullptr;
  ForEach([&](Node& n) {
    if (!found && n.path == path) found = &n;
  });
  return found;
}

Node* FileTree::Resolve(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  auto tryRoot = [&](Node* r) -> Node* {
    if (r->name != head) return nullptr;
    return rest.empty() ? r : r->Find(rest);
  };
  if (isTemplate) {
    if (roots.empty()) return nullptr;
    Node* root = roots.front().get();
    if (Node* n = tryRoot(root)) return n;
    if (Node* n = root->Find(path)) return n;
    return (path == "." || path.empty()) ? root : nullptr;
  }
  // All root names are tried before any root's descendants, so a root called "Menu" wins over a
  // "Menu" nested in an earlier root.
  for (auto& r : roots)
    if (Node* n = tryRoot(r.get())) return n;
  for (auto& r : roots)
    if (Node* n = r->Find(path)) return n;
  return nullptr;
}

void FileTree::ForEach(const std::function<void(Node&)>& f) const {
  std::function<void(Node&)> walk = [&](Node& n) {
    f(n);
    for (auto& c : n.children) walk(*c);
  };
  for (auto& r : roots) walk(*r);
}

const Value* TemplateCache::Get(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second.get();
  std::unique_ptr<Value> v;
  if (IsSafeRelativePath(path)) {
    auto tree = ReadJsonFile(dir_ + "/Resources/" + path + ".json", nullptr);
    if (tree && tree->isObject()) v = std::make_unique<Value>(std::move(*tree));
  }
  // Failures are stored as null too, so a bad path is read from disk at most once. The Value lives
  // behind a unique_ptr, which keeps the returned pointer valid while the cache grows.
  return (cache_[path] = std::move(v)).get();
}

namespace {

// Mirrors the loader's Builder::Make: entries it skips (reported by it) are skipped here too,
// so paths name the same objects.
class TreeMaker {
 public:
  TreeMaker(FileTree& t, TemplateCache& c) : tree_(t), templates_(c) {}

  /// `from`: the template file and the path in it where this entry's content is checked on
  /// its own; empty file when it is this file's.
  std::unique_ptr<Node> Make(const Value& v, Node* parent, const Node::Origin& from, int depth) {
    if (!v.isObject()) return nullptr;
    if (const Value* t = v.find("template")) {
      // Depth rises by one per template expansion, not per child level, so a template that
      // contains itself stops after eight expansions and the entry is dropped.
      if (!t->isString() || depth >= 8) return nullptr;
      const Value* tpl = templates_.Get(t->asString());
      if (!tpl) return nullptr;
      auto merged = std::make_unique<Value>(*tpl);
      for (auto& [key, val] : v.members())
        if (key != "template") merged->set(key, val);
      const Value& m = *tree_.keep.emplace_back(std::move(merged));
      // The template file is checked on its own; what the entry replaces is this file's.
      Node::Origin inside = from;
      // Only an empty origin is replaced: a template nested in another keeps the path through the
      // outer one.
      if (inside.file.empty()) inside = {"Resources/" + t->asString() + ".json", NameOf(*tpl)};
      // Components and children are overridden separately: an entry giving only "components" owns
      // its root, while its children still point to the template.
      Node::Origin root = v.has("components") ? from : inside;
      Node::Origin kids = v.has("children") ? from : inside;
      return MakeObject(m, parent, root, kids, depth + 1);
    }
    return MakeObject(v, parent, from, from, depth);
  }

 private:
  static std::string NameOf(const Value& v) { return v["name"].isString() ? v["name"].asString() : "GameObject"; }

  std::unique_ptr<Node> MakeObject(const Value& v, Node* parent, const Node::Origin& self, const Node::Origin& kids,
                                   int depth) {
    auto n = std::make_unique<Node>();
    n->name = NameOf(v);
    n->path = parent ? parent->path + "/" + n->name : n->name;
    n->parent = parent;
    n->origin = self;
    for (const Value& c : v["components"].items())
      if (c.isObject() && c["type"].isString()) n->comps.push_back({c["type"].asString(), &c});
    for (const Value& k : v["children"].items()) {
      Node::Origin below = kids;
      if (!below.file.empty()) below.path += "/" + (k["name"].isString() ? k["name"].asString() : "GameObject");
      if (auto child = Make(k, n.get(), below, depth)) n->children.push_back(std::move(child));
    }
    return n;
  }

  FileTree& tree_;
  TemplateCache& templates_;
};

}  // namespace

FileTree MakeTree(const std::string& rel, const Value& doc, bool isTemplate, TemplateCache& templates) {
  FileTree t;
  t.rel = rel;
  t.isTemplate = isTemplate;
  TreeMaker maker(t, templates);
  if (isTemplate) {
    if (auto r = maker.Make(doc, nullptr, {}, 0)) t.roots.push_back(std::move(r));
  } else {
    for (const Value& o : doc["objects"].items())
      if (auto r = maker.Make(o, nullptr, {}, 0)) t.roots.push_back(std::move(r));
  }
  return t;
}

}  // namespace zs::content_check
