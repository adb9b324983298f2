// Inside the content check: the object tree of one content file as written (templates
// expanded the way the loader expands them), with object paths, and the loaded assets it names.
// Only check*.cpp include this.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/content/check.h"
#include "platform/content/contract.h"
#include "platform/content/value.h"
#include "platform/core/component.h"
#include "platform/skeleton/skeleton_data.h"

namespace zs::content_check {

struct Node {
  struct Comp {
    std::string type;
    const Value* json;  ///< the component entry
  };
  std::string name;
  std::string path;  ///< from the file's roots, root name first ("Canvas/BtnPlay")
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  std::vector<Comp> comps;
  /// Where a template's content placed in this file is checked on its own: faults inside it
  /// are reported there, once, not again in each file that places it.
  struct Origin {
    std::string file;  ///< the template's file ("Resources/UI_Controll.json"); empty: this file
    std::string path;  ///< this object's path in it
  };
  Origin origin;
  bool fromTemplate() const { return !origin.file.empty(); }

  /// Child path with Transform::Find's rules ("A/B": a child A with a child B).
  Node* Find(const std::string& childPath) const;
  const Comp* Component(const std::string& type) const;
  /// True when it carries a component of type `types`, or of one of "A|B".
  bool HasComponent(const std::string& types) const;
};

struct FileTree {
  std::string rel;  ///< "scenes/Logo.json", "Resources/UI_Controll.json"
  bool isTemplate = false;
  std::vector<std::unique_ptr<Node>> roots;
  std::vector<std::unique_ptr<Value>> keep;  ///< merged template entries the nodes point into

  /// An object path as a reference field in this file names it (the loader's rules).
  Node* Resolve(const std::string& path) const;
  void ForEach(const std::function<void(Node&)>& f) const;
  /// The object whose path is `path` exactly.
  Node* AtPath(const std::string& path) const;
};

/// Reads template files once for the whole check.
class TemplateCache {
 public:
  explicit TemplateCache(std::string assetsDir) : dir_(std::move(assetsDir)) {}
  /// The parsed object tree of Resources/<path>.json; null when it is missing or not an object.
  const Value* Get(const std::string& path);

 private:
  std::string dir_;
  std::map<std::string, std::unique_ptr<Value>> cache_;
};

/// " (asked for by X, registered in src/...)", or "" when nothing is known.
std::string AskedBy(const contract::Name& n);

/// Builds the tree of a scene (`doc` has "objects") or a template (`doc` is the object).
FileTree MakeTree(const std::string& rel, const Value& doc, bool isTemplate, TemplateCache& templates);

/// A skeleton asset as the checker found it.
struct SkeletonInfo {
  std::shared_ptr<const SkeletonData> data;  ///< null when it did not load
  std::string error;                         ///< why not
};

}  // namespace zs::content_check

namespace zs::content_check {

/// The checks. Feed it every file's tree (after the loader has built it, see check.cpp), then
/// call Finish for what needs every file.
class Checker {
 public:
  Checker(std::string assetsDir, const CheckOptions& options, ContentReport& report);

  /// One problem; repeated ones (same file, object, kind and `key`, else text) are dropped.
  void Problem(const std::string& file, const std::string& where, const std::string& what, const std::string& kind,
               const std::string& key = "");
  /// A line the loader logged while building `file` (the path it was given) into `tree`. One
  /// about a template's content that the template's own file showed already is dropped.
  void LoaderMessage(const FileTree& tree, const std::string& file, const std::string& line);
  /// A text resource ("Resources/Config/General_Game_Config.json") and its parsed value, if any.
  void Text(const std::string& rel, std::unique_ptr<Value> parsed);
  void Check(FileTree tree);
  void Finish();

 private:
  using Comp = Node::Comp;
  struct Leaf {
    std::string where;  ///< "Obj:Type.field[2]"
    std::string value;
  };

  // Per object (check_names.cpp).
  void CheckNode(const FileTree& t, Node& n);
  void CheckAssets(const FileTree& t, Node& n, const Comp& c);
  void CheckFieldNames(const FileTree& t, Node& n, const Comp& c);
  void CheckAnimator(const FileTree& t, Node& n, const Comp& c);
  void CheckButton(const FileTree& t, Node& n, const Comp& c);
  void CheckOwnerNames(const FileTree& t, Node& n, const Comp& c);
  void CheckChild(const FileTree& t, Node& n, const Comp& c, const contract::Name& name);
  void CheckRequired(const FileTree& t, Node& n, const Comp& c, const contract::Name& name);
  /// Checks that `name` (an animation, skin, slot, bone or state) exists on what `at` or `obj`
  /// names; `asked` is appended to the message. A state must also have an event calling
  /// `event` when that is set.
  void CheckPart(const FileTree& t, const std::string& where, const contract::At& at, const Node* obj,
                 contract::Kind kind, const std::string& name, const std::string& asked, const std::string& event = "");

  /// The object `at` leads to from the owner component `c` on `n`; null when it leads nowhere
  /// (reported, unless the loader reported it already). `where` names the owner.
  Node* Follow(const FileTree& t, Node& n, const Comp& c, const contract::At& at, const std::string& where,
               const std::string& purpose);
  /// The skeleton on `obj` (the first skeleton asset field of its components).
  const SkeletonInfo* SkeletonOn(const FileTree& t, const Node& obj, const std::string& where,
                                 const std::string& purpose, std::string* path);
  const SkeletonInfo& Skeleton(const std::string& path);
  /// Empty when the asset at `path` is there (and loads), else why not.
  std::string AssetProblem(contract::Asset kind, const std::string& path);
  /// True when a component of `obj` handles the message `method` (animation events, clicks).
  bool Receives(const Node& obj, const std::string& method);
  /// Leaves of a field path ("p_ListDataBone[].p_NameBone") of a component entry: every
  /// non-empty string, with where it is.
  std::vector<Leaf> Values(const Node& n, const Comp& c, const std::string& fieldPath) const;

  // File-level names (check.cpp).
  void CheckFileNames();
  bool IsPending(contract::Kind kind, const std::string& name);
  void CheckTemplateName(const contract::Name& n, const std::string& path, const std::string& asked);
  void CheckObjectName(const contract::Name& n);
  void CheckClipNames();

  std::string dir_;
  CheckOptions opt_;
  ContentReport& rep_;
  const contract::Names* names_;
  std::set<std::string> seen_;
  std::set<std::string> loaderLines_;                    // "file\nwhere\nwhat" of each loader line
  std::map<std::string, FileTree> trees_;                // by rel
  std::map<std::string, std::unique_ptr<Value>> texts_;  // by rel; null when it did not parse
  std::map<std::string, SkeletonInfo> skeletons_;
  std::map<std::string, std::string> assets_;                             // "kind:path" -> problem ("" fine)
  std::map<std::string, std::set<std::string>> bankClips_;                // bank -> clip names its lists hold
  std::map<std::string, std::vector<std::string>> bankLists_;             // bank -> "Type.field" of its lists
  std::map<std::string, std::pair<std::string, std::string>> ownerSeen_;  // owner -> first file, where
  std::set<size_t> pendingUsed_;
  std::map<std::string, std::unique_ptr<Component>> samples_;  // one of each type, never attached
};

}  // namespace zs::content_check
