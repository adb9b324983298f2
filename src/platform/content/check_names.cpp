// The per-object checks of the content check: asset paths, names written in fields, animators,
// and the names the code of each placed component asks for.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/audio/clip.h"
#include "platform/content/check_internal.h"
#include "platform/content/fields.h"
#include "platform/content/loader.h"
#include "platform/skeleton/atlas.h"
#include "platform/ui/messages.h"

namespace zs::content_check {
namespace fs = std::filesystem;
using contract::Asset;
using contract::At;
using contract::Kind;

namespace {

// The error_code overload makes a failed query, such as a missing folder, come back as false
// instead of throwing.
bool IsFile(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The size test has to come first: without it s.size() - n would wrap around for a string shorter
// than the ending.
bool EndsWith(const std::string& s, const char* e) {
  size_t n = std::char_traits<char>::length(e);
  return s.size() >= n && s.compare(s.size() - n, n, e) == 0;
}

/// A clip's name: its file name without folder and extension (as the audio loader names it).
std::string Stem(const std::string& path) {
  // With no slash find_last_of gives npos, and npos + 1 is 0, so the whole string is kept.
  // "Audio/click.wav" becomes "click.wav" here and "click" below.
  std::string s = path.substr(path.find_last_of('/') + 1);
  // Both endings are four characters long, so one resize serves either; another extension stays
  // part of the name.
  if (EndsWith(s, ".wav") || EndsWith(s, ".ogg")) s.resize(s.size() - 4);
  return s;
}

/// "A, B, C" (the first eight), for telling what a skeleton or list does have.
template <class Range, class Get>
std::string Listing(const Range& r, Get get) {
  std::string s;
  int n = 0;
  for (const auto& x : r) {
    // Reached only when a ninth element exists, so a list of exactly eight ends without the dots.
    if (n == 8) return s + ", ...";
    s += (n++ ? ", " : "") + get(x);
  }
  return s.empty() ? "none" : s;
}

// The word serves both as the kind of a reported problem and as the prefix of the cache key in
// AssetProblem.
const char* AssetKind(Asset a) {
  switch (a) {
    case Asset::Skeleton:
      return "skeleton";
    case Asset::Image:
      return "image";
    case Asset::Clip:
      return "clip";
  }
  return "asset";
}

/// The first missing prefix of `path` below `from` ("A/B" when A exists but has no B); empty
/// when the whole path is there.
std::string MissingStep(const Node& from, const std::string& path) {
  // Tries ever longer prefixes. For "A/B" the first slash is at 1, so "A" is tried; ++at steps
  // past the slash, the next find gives npos, and substr(0, npos) is the full "A/B". The return on
  // npos must come before ++at, which would wrap to 0.
  for (size_t at = 0;; ++at) {
    at = path.find('/', at);
    std::string prefix = path.substr(0, at);
    if (!from.Find(prefix)) return prefix;
    if (at == std::string::npos) return "";
  }
}

// Expects `n` to be `below` itself or an object under it. The + 1 skips the slash between the two
// paths; for the object itself the result is empty.
std::string Relative(const Node& below, const Node& n) {
  return n.path.size() > below.path.size() ? n.path.substr(below.path.size() + 1) : "";
}

}  // namespace

// The result starts with a space, so callers append it to a message directly and nothing shows
// when it is empty.
std::string AskedBy(const contract::Name& n) {
  std::string s = n.by.empty() ? "" : "asked for by " + n.by;
  if (!n.origin.empty()) s += (s.empty() ? "registered in " : ", ") + n.origin;
  return s.empty() ? "" : " (" + s + ")";
}

// ---- assets ----

const SkeletonInfo& Checker::Skeleton(const std::string& path) {
  // The entry is made before loading, and a failed load stays in it with its error, so each path
  // is read from disk at most once. Inserting into a std::map does not move other entries, so the
  // reference handed out stays valid while more skeletons are added.
  auto [it, fresh] = skeletons_.try_emplace(path);
  SkeletonInfo& s = it->second;
  if (!fresh) return s;
  const std::string base = dir_ + "/" + path;
  // These tests run from cheap to costly and the first one that fails gives the message. The path
  // test precedes all file access, so a path it rejects is not looked up on disk.
  if (!IsSafeRelativePath(path)) {
    s.error = "\"" + path + "\" is not a path inside the assets folder";
  } else if (!IsFile(base + ".json")) {
    s.error = "no skeleton \"" + path + "\" (no " + path + ".json)";
  } else if (!IsFile(base + ".atlas")) {
    s.error = "skeleton \"" + path + "\" has no atlas " + path + ".atlas";
  } else if (std::error_code ec; fs::file_size(base + ".json", ec) > ParseLimits{}.maxBytes || ec) {
    // The size is tested before the file is read into a string, so one over the parser's limit
    // does not get into memory.
    s.error = "skeleton " + path + ".json is larger than " + std::to_string(ParseLimits{}.maxBytes) + " bytes";
  } else {
    // The atlas is loaded first because reading the skeleton takes it as an argument. A failure
    // returns with `data` null and `error` set, the state callers test for.
    std::string err;
    auto atlas = Atlas::Load(base + ".atlas", &err);
    if (!atlas) {
      s.error = "atlas " + path + ".atlas: " + err;
      return s;
    }
    std::ifstream in(base + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    s.data = SkeletonJson::Read(text.str(), atlas, path + ".json", &err);
    if (!s.data) s.error = "skeleton " + path + ".json does not load: " + err;
  }
  return s;
}

std::string Checker::AssetProblem(Asset kind, const std::string& path) {
  // The kind is part of the key, since one path can be asked for as an image and as a clip with
  // different answers: "image:UI/Logo" and "clip:UI/Logo" are separate entries.
  std::string key = std::string(AssetKind(kind)) + ":" + path;
  auto it = assets_.find(key);
  // An empty string is a valid cached answer meaning no fault, so the test is for the entry, not
  // for its text.
  if (it != assets_.end()) return it->second;
  std::string why;
  if (kind == Asset::Skeleton) {
    // Skeleton tests the path itself, so this branch stands before the shared path test.
    why = Skeleton(path).error;
  } else if (!IsSafeRelativePath(path)) {
    why = "\"" + path + "\" is not a path inside the assets folder";
  } else if (kind == Asset::Image) {
    std::string file = path;
    // A dot counts as an extension only after the last slash: "UI/Logo.jpg" is kept, while
    // "UI.v2/Logo" becomes "UI.v2/Logo.png".
    size_t slash = file.find_last_of('/'), dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += ".png";
    if (!IsFile(dir_ + "/" + file)) why = "no image \"" + path + "\" (no " + file + ")";
  } else {
    // A path written with an extension must match that very file; one without may be either a .wav
    // or an .ogg.
    bool given = EndsWith(path, ".wav") || EndsWith(path, ".ogg");
    bool there =
        given ? IsFile(dir_ + "/" + path) : IsFile(dir_ + "/" + path + ".wav") || IsFile(dir_ + "/" + path + ".ogg");
    // Decoding is tried only once the file is known to be there, so a missing clip and a broken
    // one get different messages.
    if (!there)
      why = "no clip \"" + path + "\" (no " + (given ? path : path + ".wav or .ogg") + ")";
    else if (!AudioClips::Load(path))
      why = "clip \"" + path + "\" does not decode";  // cached by the build
  }
  return assets_[key] = why;
}

std::vector<Checker::Leaf> Checker::Values(const Node& n, const Comp& c, const std::string& fieldPath) const {
  std::vector<std::string> steps;
  // Setting `dot` to the size for the last step makes `at` size + 1, which ends the loop.
  // "p_ListDataBone[].p_NameBone" gives the steps "p_ListDataBone" and "p_NameBone".
  for (size_t at = 0; at <= fieldPath.size();) {
    size_t dot = fieldPath.find('.', at);
    if (dot == std::string::npos) dot = fieldPath.size();
    std::string s = fieldPath.substr(at, dot - at);
    if (EndsWith(s, "[]")) s.resize(s.size() - 2);
    steps.push_back(s);
    at = dot + 1;
  }
  std::vector<Leaf> out;
  // Lists are walked wherever they are; "[]" in the path only documents them.
  auto walk = [&](auto& self, const Value& v, size_t i, const std::string& where) -> void {
    // An array passes the same step index on to its elements, so it uses up no step and only adds
    // to the place: "Obj:Type.p_ListDataBone[2].p_NameBone".
    if (v.isArray()) {
      for (size_t k = 0; k < v.size(); ++k) self(self, v[k], i, where + "[" + std::to_string(k) + "]");
      return;
    }
    if (i == steps.size()) {
      // Other kinds of value and empty strings are dropped without a report, so callers see only
      // names that were really written.
      if (v.isString() && !v.asString().empty()) out.push_back({where, v.asString()});
      return;
    }
    // A missing field ends this branch quietly. The first step gets no dot because the starting
    // place already ends in one.
    if (const Value* x = v.find(steps[i])) self(self, *x, i + 1, where + (i ? "." : "") + steps[i]);
  };
  walk(walk, *c.json, 0, n.path + ":" + c.type + ".");
  return out;
}

// ---- per object ----

void Checker::CheckNode(const FileTree& t, Node& n) {
  if (n.fromTemplate()) return;
  for (const Comp& c : n.comps) {
    if (c.type == "Animator") CheckAnimator(t, n, c);
    if (c.type == "Button") CheckButton(t, n, c);
    // Without a registry only animators and buttons are checked. The three calls below, and
    // SkeletonOn further down, use names_ without testing it, so this line must stay ahead of
    // them.
    if (!names_) continue;
    CheckAssets(t, n, c);
    CheckFieldNames(t, n, c);
    CheckOwnerNames(t, n, c);
  }
}

void Checker::CheckAssets(const FileTree& t, Node& n, const Comp& c) {
  for (const contract::AssetField& a : names_->assetFields()) {
    if (a.type != c.type) continue;
    for (const Leaf& l : Values(n, c, a.field)) {
      std::string why = AssetProblem(a.asset, l.value);
      if (!why.empty()) Problem(t.rel, l.where, why, AssetKind(a.asset));
    }
  }
}

void Checker::CheckFieldNames(const FileTree& t, Node& n, const Comp& c) {
  for (const contract::NameField& f : names_->nameFields()) {
    if (f.type != c.type) continue;
    std::vector<Leaf> leaves = Values(n, c, f.field);
    // With no name written there is nothing to look up, and stopping here also keeps Follow from
    // reporting an unset target that nobody needs.
    if (leaves.empty()) continue;
    if (f.kind == Kind::Clip) {
      std::set<std::string> listed;
      // The list holds paths and the field holds a bare clip name, so the paths are trimmed before
      // comparing: "Audio/click.wav" in the list is matched by "click" in the field.
      for (const Leaf& l : Values(n, c, f.list)) listed.insert(Stem(l.value));
      for (const Leaf& l : leaves)
        if (!listed.count(l.value))
          Problem(t.rel, l.where,
                  "names no clip of " + f.list +
                      " (it has: " + Listing(listed, [](const std::string& s) { return s; }) + ")",
                  "clip");
      continue;
    }
    std::string where = n.path + ":" + c.type;
    Node* obj = Follow(t, n, c, f.at, where, "");
    // Follow gives null both when it leads nowhere and when the rule names a skeleton file
    // directly. Only the second case goes on, with `obj` null.
    if (!obj && f.at.asset.empty()) continue;
    for (const Leaf& l : leaves) CheckPart(t, l.where, f.at, obj, f.kind, l.value, "");
  }
}

void Checker::CheckAnimator(const FileTree& t, Node& n, const Comp& c) {
  const Value& states = (*c.json)["states"];
  std::set<std::string> names;
  // All names are gathered before any state is checked, because `next` may name a state further
  // down the list.
  for (const Value& s : states.items()) names.insert(s["name"].asString());
  for (const Value& s : states.items()) {
    std::string where = n.path + ":Animator.states[" + s["name"].asString() + "]";
    const std::string& next = s["next"].asString();
    if (!next.empty() && !names.count(next))
      Problem(t.rel, where + ".next", "names no state \"" + next + "\"", "state");
    const Value& events = s["events"];
    for (size_t k = 0; k < events.size(); ++k) {
      const std::string& fn = events[k]["function"].asString();
      std::string at = where + ".events[" + std::to_string(k) + "]";
      if (fn.empty()) continue;
      // A method unknown everywhere and one that is merely absent from this object get different
      // messages, and an event yields at most one of them. Events are looked for on the animator's
      // own object, whereas a click is looked for on its target.
      if (!Messages::Known(fn))
        Problem(t.rel, at, "calls \"" + fn + "\", which no component registers", "event");
      else if (!Receives(n, fn))
        Problem(t.rel, at, "calls \"" + fn + "\", which no component of its object has", "event");
    }
    const Value& tracks = s["tracks"];
    for (size_t k = 0; k < tracks.size(); ++k) {
      const std::string& path = tracks[k]["path"].asString();
      // Track paths start at the animator's object, not at the file's roots, hence Find on `n` and
      // not Resolve on the tree.
      if (!path.empty() && !n.Find(path))
        Problem(t.rel, where + ".tracks[" + std::to_string(k) + "]",
                "animates \"" + path + "\", which is no child of it", "object");
    }
  }
}

void Checker::CheckButton(const FileTree& t, Node& n, const Comp& c) {
  const Value& calls = (*c.json)["onClick"];
  for (size_t k = 0; k < calls.size(); ++k) {
    const std::string& method = calls[k]["method"].asString();
    const Value& target = calls[k]["target"];
    // An unknown method or a dangling target is the loader's to report.
    if (method.empty() || !Messages::Known(method) || !target.isString()) continue;
    Node* to = t.Resolve(target.asString());
    if (to && !Receives(*to, method))
      Problem(t.rel, n.path + ":Button.onClick[" + std::to_string(k) + "]",
              "calls \"" + method + "\" on \"" + to->path + "\", which has no component that handles it", "event");
  }
}

bool Checker::Receives(const Node& obj, const std::string& method) {
  for (const Comp& c : obj.comps) {
    // One sample per type is created on first need and kept, since Messages::Handles is asked
    // about an instance. A type that is not registered or has no create function keeps a null
    // sample, so it is not looked up again.
    auto [it, fresh] = samples_.try_emplace(c.type);
    if (fresh)
      if (const TypeInfo* ti = ComponentRegistry::Get().Find(c.type); ti && ti->create) it->second = ti->create();
    if (Messages::Handles(it->second.get(), method)) return true;
  }
  return false;
}

void Checker::CheckOwnerNames(const FileTree& t, Node& n, const Comp& c) {
  const std::string where = n.path + ":" + c.type;
  for (const contract::Name& nm : names_->names()) {
    if (nm.at.owner != c.type) continue;
    switch (nm.kind) {
      case Kind::Object:
        CheckChild(t, n, c, nm);
        break;
      case Kind::Field:
        CheckRequired(t, n, c, nm);
        break;
      case Kind::Clip:
        // Clip names are not compared here, since the bank's lists may be in a file not yet seen.
        // Only the first place of this owner is noted; try_emplace leaves an earlier entry as it
        // is.
        ownerSeen_.try_emplace(c.type, t.rel, where);
        break;
      case Kind::Animation:
      case Kind::Skin:
      case Kind::Slot:
      case Kind::Bone:
      case Kind::State: {
        // This text ends the messages of Follow, which are about the object and not about one
        // name, so it says what kind of thing is looked up there.
        std::string purpose = " (" + nm.by + " looks up " + contract::KindName(nm.kind) + "s on it)";
        Node* obj = Follow(t, n, c, nm.at, where, purpose);
        if (!obj && nm.at.asset.empty()) break;
        CheckPart(t, where + (nm.at.field.empty() ? "" : "." + nm.at.field), nm.at, obj, nm.kind, nm.name, AskedBy(nm),
                  nm.kind == Kind::State ? nm.extra : "");
        break;
      }
      default:
        break;
    }
  }
  // Lists from every object and file that feed the same bank are merged into one set of trimmed
  // names.
  for (const contract::ClipList& l : names_->clipLists())
    if (l.type == c.type)
      for (const Leaf& leaf : Values(n, c, l.field)) bankClips_[l.bank].insert(Stem(leaf.value));
}

void Checker::CheckChild(const FileTree& t, Node& n, const Comp& c, const contract::Name& nm) {
  const std::string where = n.path + ":" + c.type;
  // Steps: a name (a direct child), "*" (every child), "**/X" (every X anywhere below).
  std::vector<std::string> steps;
  for (size_t from = 0; !nm.name.empty() && from <= nm.name.size();) {
    size_t slash = nm.name.find('/', from);
    if (slash == std::string::npos) slash = nm.name.size();
    std::string step = nm.name.substr(from, slash - from);
    from = slash + 1;
    if (!steps.empty() && steps.back() == "**")
      steps.back() += "/" + step;
    else
      steps.push_back(step);
  }
  // The objects reached so far; each step replaces them with the matches found below them.
  std::vector<Node*> at{&n};
  for (const std::string& step : steps) {
    std::vector<Node*> next;
    for (Node* x : at) {
      // The count tells whether this one object added a match, whatever the others before it
      // added.
      size_t before = next.size();
      // An object without children is no fault for "*", so this case skips the report below.
      if (step == "*") {
        for (auto& k : x->children) next.push_back(k.get());
        continue;
      }
      if (step.rfind("**/", 0) == 0) {
        // The search goes on below a match too, so an X nested inside another X is also found.
        auto below = [&](auto& self, Node& p) -> void {
          for (auto& k : p.children) {
            if (k->name == step.substr(3)) next.push_back(k.get());
            self(self, *k);
          }
        };
        below(below, *x);
      } else if (Node* k = x->Find(step)) {
        next.push_back(k);
      }
      if (next.size() > before) continue;
      // The key holds the missing path and not the asker, so "A/B" and "A/C" asked of one owner
      // that has no "A" give a single problem.
      std::string missing = (x == &n ? "" : Relative(n, *x) + "/") + step;
      Problem(t.rel, where, "no child \"" + missing + "\" below it" + AskedBy(nm), "object", "child:" + missing);
    }
    // Objects that lacked the step drop out here, so the steps after it are not reported for them
    // as well.
    at = std::move(next);
  }
  if (nm.extra.empty()) return;
  for (Node* x : at)
    if (!x->HasComponent(nm.extra)) {
      std::string rel = Relative(n, *x);
      Problem(t.rel, where, (rel.empty() ? "its object" : "\"" + rel + "\"") + " has no " + nm.extra + AskedBy(nm),
              "object");
    }
}

void Checker::CheckRequired(const FileTree& t, Node& n, const Comp& c, const contract::Name& nm) {
  const std::string where = n.path + ":" + c.type + "." + nm.name;
  const Value* v = c.json->find(nm.name);
  // An absent field, a null and an empty string all count as unset. The key "unset" keeps it to
  // one report per field however many entries ask.
  if (!v || v->isNull() || (v->isString() && v->asString().empty())) {
    Problem(t.rel, where, "is not set" + AskedBy(nm), "reference", "unset");
    return;
  }
  if (!v->isString() || nm.extra.empty()) return;
  // A path that resolves to nothing gives no report here; only an object that is found is tested
  // for the component.
  Node* x = t.Resolve(v->asString());
  if (x && !x->HasComponent(nm.extra))
    Problem(t.rel, where, "names \"" + x->path + "\", which has no " + nm.extra + AskedBy(nm), "reference");
}

// ---- following the owner to what it asks about ----

Node* Checker::Follow(const FileTree& t, Node& n, const Comp& c, const At& at, const std::string& where,
                      const std::string& purpose) {
  // An entry that names a skeleton file has no object to lead to, so callers must look at
  // `at.asset` to tell this null from a failure.
  if (!at.asset.empty()) return nullptr;
  Node* start = &n;
  // The field is followed first and the child path second: a field naming "Canvas/Shop" with the
  // child "Hero" leads to "Canvas/Shop/Hero". With neither set, the result is the owner's own
  // object.
  if (!at.field.empty()) {
    const Value* v = c.json->find(at.field);
    if (!v || v->isNull() || (v->isString() && v->asString().empty())) {
      Problem(t.rel, where + "." + at.field, "is not set" + purpose, "reference", "unset");
      return nullptr;
    }
    if (!v->isString()) return nullptr;  // the loader reported the wrong kind
    start = t.Resolve(v->asString());
    if (!start) return nullptr;  // the loader reported the dangling path
  }
  if (!at.child.empty()) {
    std::string missing = MissingStep(*start, at.child);
    if (!missing.empty()) {
      std::string below = start == &n ? "it" : "\"" + start->path + "\"";
      Problem(t.rel, where, "no child \"" + missing + "\" below " + below + purpose, "object", "child:" + missing);
      return nullptr;
    }
    // This cannot be null: MissingStep has just found the full path with the same Find.
    start = start->Find(at.child);
  }
  return start;
}

const SkeletonInfo* Checker::SkeletonOn(const FileTree& t, const Node& obj, const std::string& where,
                                        const std::string& purpose, std::string* path) {
  for (const Comp& c : obj.comps)
    for (const contract::AssetField& a : names_->assetFields()) {
      if (a.type != c.type || a.asset != Asset::Skeleton) continue;
      const Value& v = (*c.json)[a.field];
      // An empty field is passed over, so a later skeleton field or component of the object can
      // still supply the path.
      if (!v.isString() || v.asString().empty()) continue;
      *path = v.asString();
      const SkeletonInfo& s = Skeleton(*path);
      return s.data ? &s : nullptr;  // a skeleton that does not load is reported on its object
    }
  // The key names the object only, so many names asked of it from one place give one problem.
  Problem(t.rel, where, "\"" + obj.path + "\" has no skeleton" + purpose, "skeleton", "noskel:" + obj.path);
  return nullptr;
}

void Checker::CheckPart(const FileTree& t, const std::string& where, const At& at, const Node* obj, Kind kind,
                        const std::string& name, const std::string& asked, const std::string& event) {
  // States come from the Animator entry in the content file, so this branch needs an object and no
  // skeleton. For the other kinds `obj` may be null only when `at.asset` is set, which both
  // callers ensure.
  if (kind == Kind::State) {
    if (!obj) return;
    const Comp* anim = obj->Component("Animator");
    if (!anim) {
      Problem(t.rel, where, "\"" + obj->path + "\" has no Animator" + asked, "state", "noanim:" + obj->path);
      return;
    }
    std::set<std::string> states;
    const Value* state = nullptr;
    for (const Value& s : (*anim->json)["states"].items()) {
      states.insert(s["name"].asString());
      // If two states share the name, the first one is the one whose events are examined.
      if (s["name"].asString() == name && !state) state = &s;
    }
    if (state && !event.empty()) {
      bool fires = false;
      for (const Value& e : (*state)["events"].items()) fires |= e["function"].asString() == event;
      if (!fires)
        Problem(t.rel, where,
                "state \"" + name + "\" of the animator of \"" + obj->path + "\" has no event calling \"" + event +
                    "\"" + asked,
                "event");
    }
    if (!state)
      Problem(t.rel, where,
              "the animator of \"" + obj->path + "\" has no state \"" + name +
                  "\" (it has: " + Listing(states, [](const std::string& s) { return s; }) + ")" + asked,
              "state");
    return;
  }
  std::string path = at.asset;
  const SkeletonInfo* s = nullptr;
  if (!at.asset.empty()) {
    s = &Skeleton(at.asset);
    if (!s->data) {
      // The fault is filed under the skeleton's own file, because the registry named that file and
      // nothing in this tree did.
      Problem(at.asset + ".json", "", s->error + asked, "skeleton");
      return;
    }
  } else {
    s = SkeletonOn(t, *obj, where, asked, &path);
    // Nothing is added here: a missing skeleton was reported by SkeletonOn, and one that does not
    // load is reported where its asset field is checked.
    if (!s) return;
  }
  const SkeletonData& d = *s->data;
  bool found = false;
  std::string have;
  // Animations and skins are held by pointer, while slots and bones are plain values, hence the
  // separate getters below.
  auto name_of = [](const auto& p) { return p->name; };
  switch (kind) {
    case Kind::Animation:
      found = d.FindAnimation(name);
      have = Listing(d.animations, name_of);
      break;
    case Kind::Skin:
      found = d.FindSkin(name);
      have = Listing(d.skins, name_of);
      break;
    case Kind::Slot:
      found = d.FindSlot(name);
      have = Listing(d.slots, [](const SlotData& x) { return x.name; });
      break;
    case Kind::Bone:
      found = d.FindBone(name);
      have = Listing(d.bones, [](const BoneData& x) { return x.name; });
      break;
    default:
      return;
  }
  if (!found)
    Problem(t.rel, where,
            "skeleton \"" + path + "\" has no " + contract::KindName(kind) + " \"" + name + "\" (it has: " + have +
                ")" + asked,
            contract::KindName(kind));
}

}  // namespace zs::content_check
