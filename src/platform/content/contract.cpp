/*
 * Gathers the names that code asks of the content into one registry and matches names against '*'
 * patterns. Static initialisers call Register, which only stores a function pointer; the first
 * call of Game() runs the stored sources over a single Names and keeps the result as a constant.
 * Each adding method appends an entry stamped with the current origin and returns the registry, so
 * calls can be chained. The registration at the end describes the engine's own component fields.
 */
#include "platform/content/contract.h"

#include <utility>

namespace zs::contract {

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Scene:
      return "scene";
    case Kind::Template:
      return "template";
    case Kind::Text:
      return "text";
    case Kind::Object:
      return "object";
    case Kind::Field:
      return "reference";
    case Kind::Animation:
      return "animation";
    case Kind::Skin:
      return "skin";
    case Kind::Slot:
      return "slot";
    case Kind::Bone:
      return "bone";
    case Kind::State:
      return "state";
    case Kind::Clip:
      return "clip";
  }
  return "?";
}

// An asset path wins over everything else; with owner, field and child all set the result reads
// "Owner.field > child".
std::string At::Describe() const {
  if (!asset.empty()) return asset;
  std::string s = owner;
  if (!field.empty()) s += "." + field;
  if (!child.empty()) s += " > " + child;
  return s;
}

// The reference points into a vector and is good only until the next Add, so callers fill the
// entry at once.
Name& Names::Add(Kind k) {
  Name& n = names_.emplace_back();
  n.kind = k;
  n.origin = origin_;
  return n;
}

Names& Names::Scene(std::string name, std::string by) {
  Name& n = Add(Kind::Scene);
  n.name = std::move(name);
  n.by = std::move(by);
  return *this;
}
Names& Names::Template(std::string path, std::string by, std::string rootComponent) {
  Name& n = Add(Kind::Template);
  n.name = std::move(path);
  n.by = std::move(by);
  n.extra = std::move(rootComponent);
  return *this;
}
Names& Names::Text(std::string path, std::string by) {
  Name& n = Add(Kind::Text);
  n.name = std::move(path);
  n.by = std::move(by);
  return *this;
}
// Shares Kind::Template with Template(); a non-empty `file` tells the two apart, and `name` then
// holds a key instead of a path.
Names& Names::ConfigTemplate(std::string textPath, std::string key, std::string by, std::string rootComponent) {
  Name& n = Add(Kind::Template);
  n.file = std::move(textPath);
  n.name = std::move(key);
  n.by = std::move(by);
  n.extra = std::move(rootComponent);
  return *this;
}
Names& Names::Object(std::string file, std::string path, std::string by, std::string component) {
  Name& n = Add(Kind::Object);
  n.file = std::move(file);
  n.name = std::move(path);
  n.by = std::move(by);
  n.extra = std::move(component);
  return *this;
}
// Shares Kind::Object with Object(), but sets `at` and leaves `file` empty. The owner is copied
// into `by` before it is moved into `at`.
Names& Names::Child(std::string owner, std::string path, std::string component) {
  Name& n = Add(Kind::Object);
  n.by = owner;
  n.at = At::Self(std::move(owner));
  n.name = std::move(path);
  n.extra = std::move(component);
  return *this;
}
Names& Names::Required(std::string owner, std::string field, std::string component) {
  Name& n = Add(Kind::Field);
  n.by = owner;
  n.at = At::Self(std::move(owner));
  n.name = std::move(field);
  n.extra = std::move(component);
  return *this;
}

namespace {
// Copies the owner before `at` is moved from, and copies the name, so the caller's view need not
// outlive the call.
Names& Part(Names& self, Name& n, At at, std::string_view name) {
  n.by = at.owner;
  n.at = std::move(at);
  n.name = std::string(name);
  return self;
}
}  // namespace

Names& Names::Animation(At at, std::string_view name) { return Part(*this, Add(Kind::Animation), std::move(at), name); }
Names& Names::Skin(At at, std::string_view name) { return Part(*this, Add(Kind::Skin), std::move(at), name); }
Names& Names::Slot(At at, std::string_view name) { return Part(*this, Add(Kind::Slot), std::move(at), name); }
Names& Names::Bone(At at, std::string_view name) { return Part(*this, Add(Kind::Bone), std::move(at), name); }
Names& Names::State(At at, std::string_view name) { return Part(*this, Add(Kind::State), std::move(at), name); }

Names& Names::StateEvent(At at, std::string_view state, std::string method) {
  Part(*this, Add(Kind::State), std::move(at), state);
  // Part has just filled the last entry, so back() is the state this method belongs to.
  names_.back().extra = std::move(method);
  return *this;
}

Names& Names::Clip(std::string owner, std::string bank, std::string_view name) {
  Name& n = Add(Kind::Clip);
  n.by = owner;
  n.at = At::Self(std::move(owner));
  n.extra = std::move(bank);
  n.name = std::string(name);
  return *this;
}

Names& Names::Assets(std::string type, std::string field, Asset asset) {
  assets_.push_back({std::move(type), std::move(field), asset, origin_});
  return *this;
}
Names& Names::FieldNames(std::string type, std::string field, Kind kind, At at) {
  parts_.push_back({std::move(type), std::move(field), kind, std::move(at), "", origin_});
  return *this;
}
Names& Names::ClipNames(std::string type, std::string field, std::string listField) {
  // Built while `type` is still intact, because the next statement moves from it.
  At at = At::Self(type);
  parts_.push_back({std::move(type), std::move(field), Kind::Clip, std::move(at), std::move(listField), origin_});
  return *this;
}
Names& Names::Clips(std::string bank, std::string type, std::string field) {
  clipLists_.push_back({std::move(bank), std::move(type), std::move(field), origin_});
  return *this;
}
Names& Names::NotYet(Kind kind, std::string pattern, std::string reason) {
  pending_.push_back({kind, std::move(pattern), std::move(reason), origin_});
  return *this;
}

size_t Names::size() const {
  return names_.size() + assets_.size() + parts_.size() + clipLists_.size() + pending_.size();
}

bool Matches(std::string_view p, std::string_view s) {
  // Greedy match with backtracking to the last '*': linear enough for short names.
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  // On a mismatch the last '*' swallows one more character and matching resumes after it. For
  // "a*c" and "abcc", the star first takes "b" and 'c' matches, but one character is left over; it
  // then takes "bc" and the final 'c' matches.
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (pi < p.size() && p[pi] == s[si]) {
      ++pi;
      ++si;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

namespace {
struct Entry {
  std::string file;
  Source source;
};
// A function-local static is built on first use, so Register works from any file's static
// initialiser, whatever order they run in.
std::vector<Entry>& Sources() {
  static std::vector<Entry> s;
  return s;
}

// "…/src/menus/content_names.cpp" -> "src/menus/content_names.cpp": messages name the file
// the way the project does, whatever folder it was built from.
std::string ProjectRelative(const char* file) {
  std::string f = file;
  // The marks are tried in this order, so "/w/tests/src/a.cpp" gives "src/a.cpp". A path with none
  // of them is returned unchanged.
  for (const char* mark : {"/src/", "/tests/", "/tools/"}) {
    size_t at = f.rfind(mark);
    if (at != std::string::npos) return f.substr(at + 1);
  }
  return f;
}
}  // namespace

bool Register(const char* file, Source source) {
  Sources().push_back({ProjectRelative(file), source});
  return true;
}

// Sources registered after the first call are not picked up, and a source must not call Game()
// itself, since that would re-enter the initialisation of `all`.
const Names& Game() {
  static const Names all = [] {
    Names n;
    for (const Entry& e : Sources()) {
      n.origin(e.file);
      e.source(n);
    }
    n.origin("");
    return n;
  }();
  return all;
}

}  // namespace zs::contract

// ---- what the engine's own component fields mean ----

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  using zs::contract::Asset;
  using zs::contract::At;
  using zs::contract::Kind;
  // At::Self ties both names to the skeleton on the component's own object. Owners match by exact
  // type name, so each type needs its own entries.
  for (const char* skel : {"SkeletonAnimation", "SkeletonGraphic"}) {
    n.Assets(skel, "skeletonDataAsset", Asset::Skeleton);
    n.FieldNames(skel, "animationName", Kind::Animation, At::Self(skel));
    n.FieldNames(skel, "initialSkinName", Kind::Skin, At::Self(skel));
  }
  n.Assets("SpriteRenderer", "sprite", Asset::Image);
  n.Assets("Image", "sprite", Asset::Image);
  n.Assets("RawImage", "texture", Asset::Image);
  n.Assets("MeshRenderer", "texture", Asset::Image);
  n.Assets("AudioSource", "clip", Asset::Clip);
});
