// The contract between code and content: every name the code asks the content for (scenes,
// templates, child objects, animations, skins, slots, bones, animator states, clips), and every
// content field that names an asset or a part of one. tools/content_check proves the content
// keeps it (see check.h); the game itself never reads this registry.
//
// Each game folder registers the names its code asks for in its content_names.cpp, from the
// same constants and enumerations the code uses:
//
//   ZS_CONTENT_NAMES([](zs::contract::Names& n) {
//     using zs::contract::At;
//     for (auto a : zs::EnumTraits<IntroFruitsManager::NameAnim>::names)
//       n.Animation(At::Field("IntroFruitsManager", "m_SpineCtr"), a);
//     n.Clip("IntroFruitsManager", "AudioMN", IntroFruitsManager::ClipVoice);
//   });
//
// A source runs the first time the registry is read (Game()), never during play, so it may use
// any constant of the game without caring for the order of static initialisation.
//
// Owners are component types, matched by their registered name exactly: a name asked by the
// code of a component is checked on every object of the content that carries that component.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zs::contract {

/// What a name names.
enum class Kind {
  Scene,      ///< scenes/<name>.json
  Template,   ///< Resources/<path>.json, one object tree
  Text,       ///< Resources/<path>.json or .txt, read as text
  Object,     ///< an object of a file, or a child of an owner's object
  Field,      ///< a reference field of an owner that must be set
  Animation,  ///< an animation of a skeleton
  Skin,
  Slot,
  Bone,
  State,  ///< an animator state
  Clip,   ///< a clip name in a sound bank's clip lists
};
const char* KindName(Kind k);

/// Kinds of asset file a content field may name.
enum class Asset {
  Skeleton,  ///< "<path>.json" with "<path>.atlas" beside it
  Image,     ///< "<path>" (".png" added when it has no extension)
  Clip,      ///< "<path>.wav" or "<path>.ogg" (or the path as given when it ends so)
};

/// Where, starting from each object that carries the `owner` component, the code finds the
/// object (and its skeleton or animator) it asks about; or a fixed skeleton asset.
struct At {
  std::string owner;  ///< component type whose code asks
  std::string field;  ///< a reference field of the owner naming the object; empty: the owner's object
  std::string child;  ///< a child path below that object ("LoadingState/MainChar"); empty: itself
  std::string asset;  ///< a skeleton asset path instead ("skeletons/title"); then owner may be empty

  static At Self(std::string owner) { return {std::move(owner), "", "", ""}; }
  static At Field(std::string owner, std::string field) { return {std::move(owner), std::move(field), "", ""}; }
  static At Child(std::string owner, std::string path) { return {std::move(owner), "", std::move(path), ""}; }
  static At Asset(std::string path) { return {"", "", "", std::move(path)}; }
  /// "IntroFruitsManager.m_SpineCtr", "CLoadingCharController > Marlowin", "skeletons/title".
  std::string Describe() const;
};

/// One name the code asks for.
struct Name {
  Kind kind = Kind::Object;
  At at;              ///< owner-scoped names; empty for file-level ones (scenes, templates...)
  std::string name;   ///< the name, path or child path asked for
  std::string file;   ///< Object: the file ("scenes/Zestrels_Intro"); Template: a config key's file
  std::string extra;  ///< Object/Child: component the object must carry; Clip: the bank; Template: the root's component
  std::string by;     ///< who asks, for messages ("DataCtr::LoadGameObjCooking")
  std::string origin;  ///< source file of the registration
};

/// A content field whose values are asset paths.
struct AssetField {
  std::string type, field;
  Asset asset;
  std::string origin;
};

/// A content field whose values name parts of something the checker can look up: animations,
/// skins, slots or bones of the skeleton found through `at` (owner = the field's type), animator
/// states, or clips of a clip-list field of the same component (`list`).
/// `field` may go into list items: "p_ListDataBone[].p_NameBone".
struct NameField {
  std::string type, field;
  Kind kind;
  At at;
  std::string list;  ///< Clip: the field of the same component holding the clips
  std::string origin;
};

/// A content field whose clips a sound bank plays by name.
struct ClipList {
  std::string bank, type, field;
  std::string origin;
};

/// Names the code asks for that are not in the content yet, on purpose: the content that
/// answers them is later work. `pattern` matches names of `kind` ('*' matches any run of
/// characters). A pending entry that no missing name matches any more is itself reported, so
/// the list only shrinks as content arrives.
struct Pending {
  Kind kind;
  std::string pattern;
  std::string reason;
  std::string origin;
};

/// The registry: what sources put in, what the checker reads.
class Names {
 public:
  // ---- file-level names ----
  Names& Scene(std::string name, std::string by);
  /// A template; `rootComponent` non-empty: its root object must carry that component.
  Names& Template(std::string path, std::string by, std::string rootComponent = "");
  Names& Text(std::string path, std::string by);
  /// The template named by `key` of the JSON text resource `textPath` (a configuration entry).
  Names& ConfigTemplate(std::string textPath, std::string key, std::string by, std::string rootComponent = "");
  /// An object of a scene or template file ("scenes/Zestrels_Intro", "Resources/UI_Controll"):
  /// a path from a root ("Canvas/BtnPlay") or, without a slash, any object of that name.
  Names& Object(std::string file, std::string path, std::string by, std::string component = "");

  // ---- names asked by the code of a component, checked wherever it is placed ----
  /// A child path below the owner's object ("" the object itself; a '*' step means every
  /// child), optionally carrying `component`.
  Names& Child(std::string owner, std::string path, std::string component = "");
  /// A reference field of the owner that must be set (to an object carrying `component`).
  Names& Required(std::string owner, std::string field, std::string component = "");
  Names& Animation(At at, std::string_view name);
  Names& Skin(At at, std::string_view name);
  Names& Slot(At at, std::string_view name);
  Names& Bone(At at, std::string_view name);
  /// An animator state of the Animator on the object `at` finds.
  Names& State(At at, std::string_view name);
  /// An animator state that has an event calling `method` (the code waits for it).
  Names& StateEvent(At at, std::string_view state, std::string method);
  /// A clip the owner plays by name through `bank` ("AudioMN", "AudioManager"...).
  Names& Clip(std::string owner, std::string bank, std::string_view name);

  // ---- what content fields mean ----
  Names& Assets(std::string type, std::string field, Asset asset);
  Names& FieldNames(std::string type, std::string field, Kind kind, At at);
  /// Values of `field` are names of clips in the clip list `listField` of the same component.
  Names& ClipNames(std::string type, std::string field, std::string listField);
  Names& Clips(std::string bank, std::string type, std::string field);

  Names& NotYet(Kind kind, std::string pattern, std::string reason);

  const std::vector<Name>& names() const { return names_; }
  const std::vector<AssetField>& assetFields() const { return assets_; }
  const std::vector<NameField>& nameFields() const { return parts_; }
  const std::vector<ClipList>& clipLists() const { return clipLists_; }
  const std::vector<Pending>& pending() const { return pending_; }
  /// Every entry of every list.
  size_t size() const;

  /// Source file stamped on the entries added next (set while a source runs).
  void origin(std::string o) { origin_ = std::move(o); }

 private:
  Name& Add(Kind k);
  std::vector<Name> names_;
  std::vector<AssetField> assets_;
  std::vector<NameField> parts_;
  std::vector<ClipList> clipLists_;
  std::vector<Pending> pending_;
  std::string origin_;
};

using Source = void (*)(Names&);
/// Adds a source of names (at static initialisation; see ZS_CONTENT_NAMES). `file` is the
/// source file, kept in messages.
bool Register(const char* file, Source source);
/// Every registered name; the sources run once, on the first call.
const Names& Game();

/// True when `text` matches `pattern`, where '*' matches any run of characters.
bool Matches(std::string_view pattern, std::string_view text);

}  // namespace zs::contract

#define ZS_CONTENT_NAMES_CAT2_(a, b) a##b
#define ZS_CONTENT_NAMES_CAT_(a, b) ZS_CONTENT_NAMES_CAT2_(a, b)
/// Registers a function that adds names to the registry (at global scope in a content_names.cpp).
#define ZS_CONTENT_NAMES(...)                                                             \
  [[maybe_unused]] static const bool ZS_CONTENT_NAMES_CAT_(zs_content_names_, __LINE__) = \
      ::zs::contract::Register(__FILE__, __VA_ARGS__)
