/*
 * Builds the templates and scenes of an assets directory in a temporary world and reports what is
 * wrong with them, along with names the code asks for that the content does not hold. CheckContent
 * feeds each file to one Checker: loader messages first, then the file's node tree, and Finish
 * once all files are in. The trees, parsed texts and loader lines gathered on the way are what
 * later checks look names up in, so the order templates, scenes, Finish matters. Findings pass
 * through Checker::Problem, which drops repeats before they reach the report.
 */
#include "platform/content/check.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/content/check_internal.h"
#include "platform/content/loader.h"

namespace zs {
namespace fs = std::filesystem;
using namespace content_check;
using contract::Kind;

// ---- report ----

std::string ContentProblem::Line() const { return file + ": " + (where.empty() ? "" : where + ": ") + what; }

void ContentReport::Add(ContentProblem p) {
  // The line is made before `p` is moved from. Both lists grow together, so an index means the
  // same problem in each.
  problems.push_back(p.Line());
  items.push_back(std::move(p));
}

std::string ContentReport::Json() const {
  Value list = Value::Array();
  for (const ContentProblem& p : items) {
    Value o = Value::Object();
    o.set("file", p.file);
    o.set("where", p.where);
    o.set("what", p.what);
    o.set("kind", p.kind);
    list.push(std::move(o));
  }
  Value doc = Value::Object();
  doc.set("files", files);
  doc.set("problems", std::move(list));
  return doc.Dump();
}

namespace content_check {

Checker::Checker(std::string assetsDir, const CheckOptions& options, ContentReport& report)
    : dir_(std::move(assetsDir)), opt_(options), rep_(report), names_(options.names) {
  // Names are optional: without them Finish does nothing. The lists gathered here, as "Type.field"
  // under their bank, only serve the wording of clip problems.
  if (!names_) return;
  for (const contract::ClipList& l : names_->clipLists()) bankLists_[l.bank].push_back(l.type + "." + l.field);
}

void Checker::Problem(const std::string& file, const std::string& where, const std::string& what,
                      const std::string& kind, const std::string& key) {
  // A repeat has the same file, place and kind, and the same `key` or, without one, the same text.
  // A key merges problems whose texts differ only in who asked: two requests for one missing scene
  // give one entry, worded for the first.
  if (!seen_.insert(file + "\n" + where + "\n" + kind + "\n" + (key.empty() ? what : key)).second) return;
  rep_.Add({file, where, what, kind});
}

namespace {
bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
bool Has(const std::string& s, const char* p) { return s.find(p) != std::string::npos; }

// The loader's lines are free text; sort them into the report's kinds by their wording.
std::string LoaderKind(const std::string& what) {
  // The first match wins, so order counts: a line starting with "unknown key" that also mentions a
  // template is a "field" problem. These tests depend on the loader's wording; a line that matches
  // none becomes "content".
  if (StartsWith(what, "unknown component type") || StartsWith(what, "a component entry has no")) return "type";
  if (Has(what, "names no object") || Has(what, "has no component of the referenced type")) return "reference";
  if (StartsWith(what, "unknown field") || StartsWith(what, "unknown key") || StartsWith(what, "unknown transform") ||
      StartsWith(what, "unknown rect") || StartsWith(what, "unknown value name") || Has(what, "wrong kind"))
    return "field";
  if (Has(what, "template")) return "template";
  if (StartsWith(what, "click handler")) return "event";
  return "content";
}
}  // namespace

// Splits a loader line into place and text, then reports it unless the same fault was already seen
// in the template the object came from.
void Checker::LoaderMessage(const FileTree& tree, const std::string& file, const std::string& line) {
  const std::string& rel = tree.rel;
  std::string rest = StartsWith(line, (file + ": ").c_str()) ? line.substr(file.size() + 2) : line;
  // A line from inside a placed template names "<file> > Resources/<template>.json: ...".
  if (StartsWith(line, (file + " > ").c_str()))
    if (size_t c = line.find(": ", file.size()); c != std::string::npos) rest = line.substr(c + 2);
  std::string where, what = rest;
  // "<where>: <what>", where a where never quotes (messages quote the names they mention).
  size_t cut = rest.find(": ");
  // For example, `Root/Panel: unknown field "x"` splits at the colon, but `unknown key "a: b"` has
  // a quote before it and stays whole, with no place.
  if (cut != std::string::npos && rest.substr(0, cut).find('"') == std::string::npos) {
    where = rest.substr(0, cut);
    what = rest.substr(cut + 2);
  }
  // Recorded even if it is dropped below, so that a file placing this template in turn can still
  // be matched against it.
  loaderLines_.insert(rel + "\n" + where + "\n" + what);
  // A place can go on after the object's path with a colon, as in "Root/Panel:Image"; only the
  // part before it is looked up in the tree.
  std::string object = where.substr(0, where.find(':'));
  if (const Node* n = where.empty() ? nullptr : tree.AtPath(object); n && n->fromTemplate()) {
    // The same place as seen from the template's own file: the node's path there plus whatever
    // followed the object's path here. With "Menu/Panel:Image" placed from "Panel", this gives
    // "Panel:Image".
    std::string there = n->origin.file + "\n" + n->origin.path + where.substr(object.size()) + "\n" + what;
    if (loaderLines_.count(there)) return;
  }
  Problem(rel, where, what, LoaderKind(what));
}

// A null `parsed` marks a file that exists but could not be read, which CheckFileNames tells apart
// from a file with no entry.
void Checker::Text(const std::string& rel, std::unique_ptr<Value> parsed) { texts_[rel] = std::move(parsed); }

void Checker::Check(FileTree tree) {
  // Copied because `tree` is moved from on the next line. The nodes are then walked in the stored
  // tree, which stays for the name lookups in Finish.
  std::string rel = tree.rel;
  FileTree& t = trees_[rel] = std::move(tree);
  t.ForEach([&](Node& n) { CheckNode(t, n); });
}

// Call once, after the last Check or Text: a file not yet handed over would look like a missing
// one. With `fileNames` off, unused pending entries are not reported either.
void Checker::Finish() {
  if (!names_) return;
  CheckClipNames();
  if (opt_.fileNames) CheckFileNames();
}

// ---- names that do not depend on where a component is placed ----

bool Checker::IsPending(Kind kind, const std::string& name) {
  const auto& p = names_->pending();
  for (size_t i = 0; i < p.size(); ++i)
    if (p[i].kind == kind && contract::Matches(p[i].pattern, name)) {
      // Only the first matching entry is marked. An overlapping later one stays unused unless some
      // other name reaches it, and is then reported as not needed.
      pendingUsed_.insert(i);
      return true;
    }
  return false;
}

namespace {
// The error code overload keeps a failed lookup from throwing; it counts as no file.
bool IsFile(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
}  // namespace

// `path` is relative to Resources and has no extension. `asked` is the finished note on who wants
// it, added to the message. When `n.extra` is set, it names a component that the first root must
// have.
void Checker::CheckTemplateName(const contract::Name& n, const std::string& path, const std::string& asked) {
  std::string rel = "Resources/" + path + ".json";
  auto it = trees_.find(rel);
  if (it == trees_.end()) {
    if (IsPending(Kind::Template, path)) return;
    // A file that exists but did not build is reported where it is; a missing one here.
    if (!IsFile(dir_ + "/" + rel)) Problem(rel, "", "no template \"" + path + "\"" + asked, "template");
    return;
  }
  const FileTree& t = it->second;
  if (!n.extra.empty() && !t.roots.empty() && !t.roots.front()->HasComponent(n.extra))
    Problem(rel, t.roots.front()->path, "the root has no " + n.extra + asked, "template");
}

void Checker::CheckObjectName(const contract::Name& n) {
  std::string rel = n.file + ".json";
  auto it = trees_.find(rel);
  if (it == trees_.end()) {
    bool scene = StartsWith(n.file, "scenes/");
    // "scenes/Main" gives the scene "Main" and "Resources/UI/Panel" the template "UI/Panel", the
    // forms in which pending entries are matched.
    std::string name = n.file.substr(n.file.find('/') + 1);
    if (IsPending(scene ? Kind::Scene : Kind::Template, name)) return;
    if (!IsFile(dir_ + "/" + rel))
      Problem(rel, "", "no such file, so no object \"" + n.name + "\"" + AskedBy(n), "object");
    return;
  }
  const FileTree& t = it->second;
  const Node* found = nullptr;
  // A name with a slash is a path from a root: "Canvas/Panel/Button" looks for "Panel/Button"
  // under each root called "Canvas" until one has it. A plain name matches an object at any depth.
  if (n.name.find('/') != std::string::npos) {
    std::string head = n.name.substr(0, n.name.find('/')), rest = n.name.substr(n.name.find('/') + 1);
    for (auto& r : t.roots)
      if (r->name == head && (found = r->Find(rest))) break;
  } else {
    t.ForEach([&](Node& x) {
      // The walk goes on after a match, so the test on `found` keeps the first one.
      if (!found && x.name == n.name) found = &x;
    });
  }
  if (!found)
    Problem(rel, n.name, "no object \"" + n.name + "\"" + AskedBy(n), "object");
  else if (!n.extra.empty() && !found->HasComponent(n.extra))
    Problem(rel, found->path, "has no " + n.extra + AskedBy(n), "object");
}

void Checker::CheckFileNames() {
  for (const contract::Name& n : names_->names()) {
    // Names tied to an owner are left out here; CheckClipNames handles the clips among them, since
    // they matter only where the owner is placed.
    if (!n.at.owner.empty()) continue;
    switch (n.kind) {
      case Kind::Scene: {
        std::string rel = "scenes/" + n.name + ".json";
        // The file is tested before the pending list: once the scene exists its entry is no longer
        // marked, and the loop at the end asks for its removal.
        if (!IsFile(dir_ + "/" + rel) && !IsPending(Kind::Scene, n.name))
          Problem(rel, "", "no scene \"" + n.name + "\"" + AskedBy(n), "scene", "scene");
        break;
      }
      case Kind::Text: {
        std::string base = dir_ + "/Resources/" + n.name;
        // Either extension will do, but a missing resource is reported under the .json name.
        if (!IsFile(base + ".json") && !IsFile(base + ".txt") && !IsPending(Kind::Text, n.name))
          Problem("Resources/" + n.name + ".json", "", "no text resource \"" + n.name + "\"" + AskedBy(n), "text",
                  "text");
        break;
      }
      case Kind::Template: {
        // Without a file, the name is itself the template's path. With one, it is a key in that
        // configuration, whose value is the path.
        if (n.file.empty()) {
          CheckTemplateName(n, n.name, AskedBy(n));
          break;
        }
        // A configuration entry naming the template.
        std::string rel = "Resources/" + n.file + ".json";
        auto it = texts_.find(rel);
        if (it == texts_.end()) {
          Problem(rel, "", "no configuration \"" + n.file + "\", so no template for " + n.name + AskedBy(n), "text");
          break;
        }
        if (!it->second) break;  // did not parse: reported already
        const Value& v = (*it->second)[n.name];
        if (!v.isString() || v.asString().empty()) {
          Problem(rel, n.name, "is not set to a template path" + AskedBy(n), "template");
          break;
        }
        std::string asked = AskedBy(n);
        // Joins both notes in one pair of brackets. The cut relies on a non-empty AskedBy note
        // opening with a space and a bracket; its own closing bracket then ends the whole.
        asked = " (named by " + n.name + " in " + rel + (asked.empty() ? ")" : ", " + asked.substr(2));
        CheckTemplateName(n, v.asString(), asked);
        break;
      }
      case Kind::Object:
        CheckObjectName(n);
        break;
      default:
        break;
    }
  }
  // This has to follow the lookups above, since they are what marks entries as used.
  const auto& p = names_->pending();
  for (size_t i = 0; i < p.size(); ++i)
    if (!pendingUsed_.count(i))
      Problem(p[i].origin, std::string(contract::KindName(p[i].kind)) + " \"" + p[i].pattern + "\"",
              "nothing missing matches this pending entry (" + p[i].reason + "): remove it", "pending");
}

void Checker::CheckClipNames() {
  for (const contract::Name& n : names_->names()) {
    if (n.kind != Kind::Clip) continue;
    // The problem is reported at the recorded place of the owner, as the clip name itself stands
    // in code and not in a content file.
    auto seen = ownerSeen_.find(n.at.owner);
    if (seen == ownerSeen_.end()) continue;  // placed nowhere: its code never runs
    // A bank with no recorded clips gets an empty set here, so each clip asked of it counts as
    // missing.
    if (bankClips_[n.extra].count(n.name)) continue;
    std::string lists;
    for (const std::string& l : bankLists_[n.extra]) lists += (lists.empty() ? "" : ", ") + l;
    Problem(seen->second.first, seen->second.second,
            "no clip list of " + n.extra + (lists.empty() ? "" : " (" + lists + ")") + " holds \"" + n.name + "\"" +
                AskedBy(n),
            "clip");
  }
}

}  // namespace content_check

// ---- the run ----

namespace {
std::vector<std::string> JsonFiles(const fs::path& dir, bool recursive) {
  std::vector<std::string> out;
  std::error_code ec;
  // A missing directory gives an empty list, so assets without scenes or Resources are no error
  // here.
  if (!fs::is_directory(dir, ec)) return out;
  auto add = [&](const fs::directory_entry& e) {
    if (e.is_regular_file(ec) && e.path().extension() == ".json") out.push_back(e.path().string());
  };
  if (recursive) {
    for (auto& e : fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec)) add(e);
  } else {
    for (auto& e : fs::directory_iterator(dir, ec)) add(e);
  }
  std::sort(out.begin(), out.end());  // stable report order
  return out;
}
}  // namespace

ContentReport CheckContent(const std::string& assetsDir, const CheckOptions& options) {
  ContentReport rep;
  WorldConfig cfg;
  cfg.assetsDir = assetsDir;
  // Kept so that it can be made current again at the end. The inner block ends first, so the
  // temporary world is already gone by then.
  World* previous = World::Current();
  {
    World w(cfg);
    InstallContentHooks(w);
    Checker ck(assetsDir, options, rep);
    TemplateCache templates(assetsDir);
    // Hands on the loader's messages, then destroys what was built so that one file's objects are
    // not left in the world for the next.
    auto built = [&](const BuildResult& r, const std::string& file, const FileTree& tree) {
      for (const std::string& m : r.messages) ck.LoaderMessage(tree, file, m);
      for (GameObject* g : r.roots) w.Destroy(g);
      w.Step(0);
    };
    const fs::path root(assetsDir);
    // Templates first, so that a scene placing one can leave out what its file showed.
    const fs::path res = root / "Resources";
    for (const std::string& f : JsonFiles(res, true)) {
      std::string rel = fs::relative(f, root).generic_string();
      std::string inRes = fs::relative(f, res).generic_string();
      // The slash keeps whole directory names apart: with "config" listed, "config/a.json" is text
      // but "configs/a.json" is a template.
      bool text = std::any_of(options.textResources.begin(), options.textResources.end(),
                              [&](const std::string& d) { return inRes.rfind(d + "/", 0) == 0; });
      // Counted before reading, so files that fail to parse are in the total too.
      ++rep.files;
      std::string err;
      auto tree = ReadJsonFile(f, &err);
      if (!tree) {
        ck.Problem(rel, "", err, "parse");
        // Without this null entry, Finish would report the configuration as missing on top of the
        // parse error.
        if (text) ck.Text(rel, nullptr);
        continue;
      }
      if (text) {
        ck.Text(rel, std::make_unique<Value>(std::move(*tree)));
        continue;
      }
      if (!tree->isObject()) {
        ck.Problem(rel, "", "a template file holds one object", "parse");
        continue;
      }
      FileTree t = MakeTree(rel, *tree, true, templates);
      // `built` reads `t`, so it must run before Check takes the tree by move. The same holds for
      // scenes below.
      built(BuildTree(w, *tree, f, nullptr, /*activate=*/false), f, t);
      ck.Check(std::move(t));
    }
    for (const std::string& f : JsonFiles(root / "scenes", false)) {
      std::string rel = fs::relative(f, root).generic_string();
      ++rep.files;
      std::string err;
      auto doc = ReadJsonFile(f, &err);
      if (!doc) {
        ck.Problem(rel, "", err, "parse");
        continue;
      }
      // The object test comes first, so a file whose top level is a list is turned away before
      // "objects" is looked up.
      if (!doc->isObject() || !(*doc)["objects"].isArray()) {
        ck.Problem(rel, "", "not a scene file (expected {\"scene\": name, \"objects\": [...]})", "parse");
        continue;
      }
      FileTree t = MakeTree(rel, *doc, false, templates);
      built(BuildSceneFile(w, f, /*activate=*/false), f, t);
      ck.Check(std::move(t));
    }
    ck.Finish();
  }
  if (previous) previous->MakeCurrent();
  return rep;
}

}  // namespace zs
