// Resources by path under assets/Resources/ ("C/CApple" -> assets/Resources/C/CApple.json).
// A prefab is a parsed object tree; instantiating it twice gives two independent copies.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/content/value.h"
#include "platform/core/world.h"

namespace zs {

/// A parsed template (object tree) ready to instantiate.
class Prefab {
 public:
  explicit Prefab(std::string path, Value tree) : path_(std::move(path)), tree_(std::move(tree)) {}
  const std::string& path() const { return path_; }
  const Value& tree() const { return tree_; }
  /// Root object's name.
  std::string name() const;

 private:
  std::string path_;
  Value tree_;
};

struct Resources {
  /// Loads a template, cached in the current world's assets; null when no file exists or it
  /// does not parse (logged).
  static std::shared_ptr<Prefab> Load(const std::string& path);
  /// Text resource (e.g. "Config/General_Game_Config" -> .json or .txt); nullopt when missing.
  static std::optional<std::string> LoadText(const std::string& path);
  /// Frees every asset of the world that nothing references any more (templates, textures,
  /// sprites, shapes, skeletons, clips...), now and once more at the end of the frame, after
  /// the objects destroyed in it have let go of theirs.
  static void UnloadUnusedAssets();
  /// Absolute or relative path of an asset file under the assets folder.
  static std::string AssetPath(const std::string& relative);
};

/// Builds a fresh copy of the template under `parent` (null: scene root). Null on failure.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
inline GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr) {
  return prefab ? Instantiate(*prefab, parent) : nullptr;
}

}  // namespace zs
